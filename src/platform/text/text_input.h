#pragma once

#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/image/bitmap_data.h"
#include "platform/text/text_field.h"

namespace varnelt::inline platform {

struct TextInputStyle {
    TextFormat format;
    int maxChars = 0;     ///< In UTF-16 units; 0 is no limit. It binds the user, not `setText`.
    std::string allowed;  ///< The characters that the user may enter; empty allows all.
    bool editable = true;
    bool password = false;
    /// Shown in `hintColor` while the box is empty; never part of the text, whatever the user does.
    std::string hint;
    Color hintColor = 0x999999;

    // Hints for the input method.
    enum class Keyboard { Default, Number, Email, Url };
    Keyboard keyboard = Keyboard::Default;
    enum class ReturnKey { Default, Done, Go, Next, Search };
    ReturnKey returnKey = ReturnKey::Default;
    bool autoCapitalize = false;
    bool autoCorrect = false;
    std::string locale;
};

enum class Key { Enter, Other };

/// The host's own text box, with its selection, clipboard and input methods. It lies over the stage, above everything
/// in the display list, and has no background. Escape stays the back key while it has the focus. A key typed while
/// no input has the focus gives it to the topmost one. Events come on the loop's next turn.
class TextInput : public Object {
public:
    /// The user changed the text; `setText` does not raise it.
    static constexpr Event<> CHANGE{"change"};
    static constexpr Event<> FOCUS_IN{"focusIn"};
    static constexpr Event<> FOCUS_OUT{"focusOut"};
    static constexpr Event<Key> KEY_DOWN{"keyDown"};
    static constexpr Event<Key> KEY_UP{"keyUp"};
    static constexpr Event<> SOFT_KEYBOARD_ACTIVATING{"softKeyboardActivating"};
    static constexpr Event<> SOFT_KEYBOARD_ACTIVATE{"softKeyboardActivate"};
    static constexpr Event<> SOFT_KEYBOARD_DEACTIVATE{"softKeyboardDeactivate"};

    explicit TextInput(bool multiline);
    ~TextInput() override;

    bool multiline() const;
    /// Lines end in "\n".
    std::string text() const;
    void setText(const std::string& text);
    const TextInputStyle& style() const;
    void setStyle(TextInputStyle style);

    /// In stage coordinates. The box shows while it is attached and visible and its viewport is not empty.
    Rect viewport() const;
    void setViewport(const Rect& viewport);
    void setAttached(bool attached);
    bool visible() const;
    void setVisible(bool visible);

    void assignFocus();
    void selectRange(int anchorIndex, int activeIndex);
    int selectionAnchorIndex() const;
    int selectionActiveIndex() const;

    /// What the viewport shows.
    Result<BitmapData> snapshot() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace varnelt::inline platform
