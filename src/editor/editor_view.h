#pragma once

#include "mvc/actors.h"
#include "platform/time/timer.h"
#include "ui/view/view.h"

namespace varnelt::editor {

/// The editor's extent in its own coordinates: the screen's in portrait; in landscape the root is turned, so its
/// width is the stage's height and its height the stage's width.
double editorWidth();
double editorHeight();

/// Waits, a frame at a time, until the stage stands as the context's orientation says, and then calls back once. The
/// stage turns on the next frame; a host that does not follow is not waited for beyond `MOST_FRAMES`, so that the
/// editor opens and closes in any case.
class StageTurn {
public:
    static constexpr int MOST_FRAMES = 30;
    /// The wait ends with `owner`.
    void start(Scope& owner, const Callback<>& turned);

private:
    FrameTicker ticker_;
    int frames_ = 0;
};

/// The editor's root view, to which every piece of the editor is added. In landscape it is turned by -90 degrees and
/// moved down by the stage's height, so that its top edge is the screen's left edge. Behind everything it lies on the
/// dark grey of the editor's panels, which shows around the canvas; touches pass through that.
class EditorView : public ui::View {
public:
    static constexpr Color BACKDROP = 0x333333;

protected:
    void onDraw(bool propagate) override;
    void onPortraitOrientation() override;
    void onLandscapeOrientation() override;

private:
    /// Covers the editor's extent for the present orientation.
    void paintBackdrop();

    std::shared_ptr<Sprite> backdrop_;
};

/// Others reach the editor's root through it, to lay views over the editor. Its removal takes the root off the
/// screen without destroying it: the pieces that have mediators of their own go with those.
class EditorMediator : public mvc::ViewMediator<EditorView> {
public:
    static constexpr std::string_view NAME = "EditorMediator";
    explicit EditorMediator(std::shared_ptr<EditorView> view) : ViewMediator(NAME, std::move(view)) {}

private:
    void onRemove() override;
};

}  // namespace varnelt::editor
