#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/sprite.h"

namespace varnelt::inline platform {
class Bitmap;
class TextField;
}  // namespace varnelt::inline platform

namespace varnelt::ui {

class RegularButton;

struct ModalDialogEvent {
    /// Carries the label of the button that was tapped.
    static constexpr Event<std::string> BUTTON_CLICK{"ButtonClick"};
};

/// Each is a label, and then perhaps ":" and a suffix, which is not shown: {"Cancel", "OK:b"}.
using ButtonSpecs = std::vector<std::string>;

/// A dark band across the screen, with a message and a row of buttons, over a dim cover that swallows every touch.
///
/// A box never hides itself. It accepts one listener per event, and drops its listeners when it is hidden, so a
/// caller listens after every `show` and hides the box in its listener.
class ModalBox : public Sprite {
public:
    /// The id of the description that both boxes are named by. Nothing reads the descriptions, so it is not looked up.
    static constexpr std::string_view VIEW_ID = "modal-loading";

    /// May be called at any time, also during the intro and from a listener.
    virtual void hide();
    const std::string& info() const;
    /// Answers as a tap on the first button does, which is what the back key does to most boxes. Says whether there
    /// was one.
    bool pressFirstButton();

protected:
    ModalBox();

    static std::string labelOf(const std::string& spec) { return spec.substr(0, spec.find(':')); }

    /// Lays the box out and slides it in. Its buttons take taps once it has settled.
    void open(std::string info);
    /// Centres the new message, and leaves the band as it is.
    void setInfo(std::string info);
    /// Replaces the buttons. A suffix equal to "g" makes a grey one, where `allowGrey` is set.
    void setButtons(const ButtonSpecs& specs, double gap, bool allowGrey);
    /// What slides in.
    Sprite& band() const { return *band_; }
    /// In pixels.
    void setMessageSize(double size);
    /// Of the row, once the buttons are set.
    double buttonHeight() const;

    /// Places what the box shows between message and buttons, from `top` on, and returns the height that it takes.
    virtual double layOutExtras(double /*bandWidth*/, double /*top*/) { return 0; }
    virtual void onSettled() {}

private:
    void layOut();
    void startIntro();
    void endIntro();
    void settle();

    std::shared_ptr<Sprite> band_;
    std::shared_ptr<TextField> message_;
    std::shared_ptr<Sprite> buttonRow_;
    std::vector<std::shared_ptr<RegularButton>> buttons_;
    std::vector<std::string> labels_;
    std::shared_ptr<Bitmap> snapshot_;
};

}  // namespace varnelt::ui
