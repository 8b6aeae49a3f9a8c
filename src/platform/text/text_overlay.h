#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"

class QWidget;

namespace varnelt::inline platform {

class TextBox;
class TextInput;

/// The text inputs that lie over the stage, and which of them has the focus. For the window and the driver.
class TextOverlay {
public:
    void add(const std::shared_ptr<TextBox>& box);
    /// Puts the inputs, and later ones, into a window. A null one takes them off screen again.
    void setWindow(QWidget* window, const Matrix& stageToWindow);
    /// From the bottom up.
    std::vector<TextInput*> showing() const;

    /// Null leaves none with the focus.
    void focus(TextBox* box);
    bool hasFocus() const;
    /// Where a key belongs: in the input that has the focus, or else in the topmost, which thereby gets it.
    /// Null when none shows.
    QWidget* widgetForKeys();

    // Off screen there is no window to bring the mouse and the keys. Both return whether an input took them.

    /// Places the cursor. A tap beside all inputs takes the focus away.
    bool tap(Point stagePosition);
    /// "\n" is Enter and "\b" is Backspace.
    bool type(std::string_view character);

private:
    std::vector<std::shared_ptr<TextBox>> boxes() const;

    std::vector<std::weak_ptr<TextBox>> boxes_;
    QWidget* window_ = nullptr;
    Matrix stageToWindow_;
};

/// The running app's.
TextOverlay& textOverlay();

}  // namespace varnelt::inline platform
