#pragma once

#include <string>

#include "mvc/notification.h"
#include "platform/text/text_field.h"

namespace varnelt::editor {

/// The words of a new or edited text, as DONE found them in the text entry screen: untrimmed.
struct TextInput {
    std::string text;
    TextAlign align = TextAlign::Left;
    /// The screen was opened on words that were there already.
    bool fromEdit = false;
};

/// The words of a callout's text, as DONE found them.
struct CalloutTextInput {
    std::string text;
    TextAlign align = TextAlign::Left;
    bool autofill = true;
};

inline constexpr mvc::Notification<TextInput> TEXT_INPUT_EXEC{"TextInputCommandExec"};
inline constexpr mvc::Notification<CalloutTextInput> CALLOUT_TEXT_INPUT_EXEC{"CalloutTextInputCommandExec"};

/// What the editor's menu routing needs of the open text entry screen, which the text tool registers as
/// "TextInputMediator".
class TextEntry {
public:
    static constexpr std::string_view MEDIATOR = "TextInputMediator";

    virtual std::string text() const = 0;
    virtual TextAlign align() const = 0;
    virtual bool fromEdit() const = 0;
    virtual bool autofill() const = 0;

    /// While the words that DONE took are on their way into the document, DONE and CANCEL do nothing, so that they
    /// are taken once and not lost.
    bool busy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

protected:
    ~TextEntry() = default;

private:
    bool busy_ = false;
};

}  // namespace varnelt::editor
