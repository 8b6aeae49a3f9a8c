#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tools/save/save_command.h"
#include "ui/view/holding_mediator.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class SimpleImageButton;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::tools {

/// A full-screen look at a picture before it is saved: the picture shrunk to fit the stage and centred and, upright,
/// a grey strip along the bottom with a tip and a close button. A tap on the picture shows or hides the strip and
/// sends `SAVE_DIALOG_PREVIEW_IMAGE_TAP`; the close button takes the strip away for good. The save asks in a dialog
/// instead, so nothing opens this preview.
class SaveDialogPreview : public ui::View {
public:
    // The save preview's names. Only the save request is sent, by the save question.
    static constexpr const mvc::Notification<SaveRequest>& SAVE = SAVE_DIALOG_PREVIEW_SAVE;
    static constexpr const mvc::Notification<>& CANCEL = SAVE_DIALOG_PREVIEW_CANCEL;
    static constexpr const mvc::Notification<>& IMAGE_TAP = SAVE_DIALOG_PREVIEW_IMAGE_TAP;

    static constexpr std::string_view TIP = "Tap the picture to show or hide the menu bar.";
    static constexpr double STRIP_HEIGHT = 200;

    /// `preview` is the picture's view, which this one takes; `gid` is the picture's id.
    SaveDialogPreview(std::shared_ptr<ui::View> preview, std::string gid);

    const std::string& gid() const { return gid_; }
    /// Whether the strip, its tip and its close button show.
    bool stripShown() const;

protected:
    void onDraw(bool propagate) override;

private:
    void addStrip();
    void toggleStrip();
    void removeStrip();

    std::shared_ptr<ui::View> preview_;
    std::string gid_;
    std::shared_ptr<DisplayObject> strip_;
    std::shared_ptr<ui::TextView> tip_;
    std::shared_ptr<ui::SimpleImageButton> close_;
};

/// Holds the save's own screen, which nothing opens; its removal destroys the view.
class SaveMediator : public ui::HoldingMediator<ui::View> {
public:
    static constexpr std::string_view NAME = "SaveMediator";
    explicit SaveMediator(std::shared_ptr<ui::View> view) : HoldingMediator(NAME, std::move(view), nullptr, true) {}
};

/// Holds a `SaveDialogPreview`, which nothing opens; its removal only takes the view off its parent.
class SavePreviewMediator : public ui::HoldingMediator<ui::View> {
public:
    static constexpr std::string_view NAME = "SavePreviewMediator";
    explicit SavePreviewMediator(std::shared_ptr<ui::View> view) : HoldingMediator(NAME, std::move(view)) {}
};

}  // namespace varnelt::tools
