#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mvc/actors.h"
#include "ui/tabs/swipe_pager.h"

namespace varnelt::ui {
class SimpleImageButton;
class SpriteView;
}  // namespace varnelt::ui

namespace varnelt::editor {

class EditorView;

// Help buttons elsewhere in the editor, which open pages of their own.
inline constexpr mvc::Notification<> LAYERS_PANEL_HELP_TAP{"LayersPanelViewHelpTap"};
inline constexpr mvc::Notification<> TEXT_INPUT_HELP_TAP{"TextInputComponentHelpTap"};
inline constexpr mvc::Notification<> CUTOUT_SOURCE_HELP_TAP{"CutoutSourceViewHelpTap"};
/// The text input shows its own field again, which its help hid.
inline constexpr mvc::Notification<> TEXT_INPUT_RESTORE_NATIVE{"TextInputMediatorRestoreNative"};

/// The editor's help button, in a corner of the screen. Its view is the button itself, which other commands show and
/// hide. A tap opens the help of the editor's mode, which the menu type on show tells.
class CanvasHelpMediator : public mvc::ViewMediator<ui::SimpleImageButton> {
public:
    static constexpr std::string_view NAME = "CanvasHelpMediator";

    static constexpr mvc::Notification<> SHOW{"CanvasHelpMediatorShow"};
    static constexpr mvc::Notification<> HIDE{"CanvasHelpMediatorHide"};
    static constexpr mvc::Notification<> RESET_POSITION{"CanvasHelpMediatorResetPosition"};
    static constexpr mvc::Notification<> CUTOUT_POSITION{"CanvasHelpMediatorCutoutPosition"};
    // What a tap sends.
    static constexpr mvc::Notification<> CANVAS_HELP{"CanvasHelpMediatorCanvasHelp"};
    static constexpr mvc::Notification<> MASK_HELP{"CanvasHelpMediatorMaskHelp"};
    static constexpr mvc::Notification<> CUTOUT_HELP{"CanvasHelpMediatorCutoutHelp"};

    /// Puts the button on the editor's root, in its corner.
    explicit CanvasHelpMediator(EditorView& editorView);

private:
    void onRegister() override;
    void onTap();
    /// Bottom right, 10 dp from both edges.
    void resetPosition();
    /// Top right, below the menu bar.
    void cutoutPosition();
};

/// Full-screen help pages over the editor, turned by swiping, with a dot for each page and a close button. It opens
/// and closes by animating a picture of itself. It is laid out in the editor root's axes and is not turned upright.
class ContextHelpView : public ui::SwipePager {
public:
    enum Type : int { MASK_TYPE = 0, CANVAS_TYPE = 1, LAYERPANEL_TYPE = 2, TEXT_TYPE = 4, CUTOUT_TYPE = 5 };

    /// Its close button was tapped.
    static constexpr Event<> CLOSE{"close"};
    static constexpr Duration OPEN_TIME = std::chrono::milliseconds(200);

    explicit ContextHelpView(int type);

    int type() const { return type_; }
    /// Plays the closing animation, and then raises `COMPLETE`.
    void hide();

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onReleased(int previous, ui::Swipe swipe) override;

private:
    static std::vector<std::string> pagesOf(int type);
    void drawDot(int index, bool current);

    int type_;
    std::vector<std::shared_ptr<Shape>> dots_;
};

/// Registered while one help is open. The back key or the close button removes it, and the help then closes.
class ContextHelpMediator : public mvc::ViewMediator<ContextHelpView> {
public:
    static constexpr std::string_view NAME = "ContextHelpMediator";
    explicit ContextHelpMediator(std::shared_ptr<ContextHelpView> view) : ViewMediator(NAME, std::move(view)) {}

private:
    void onRegister() override;
    void onRemove() override;
};

/// The help commands: which notification opens which pages.
void registerContextHelp(mvc::Facade& facade);

}  // namespace varnelt::editor
