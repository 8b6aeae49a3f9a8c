#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/text_entry.h"
#include "mvc/actors.h"
#include "ui/buttons/interactive_group.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class NativeText;
class SimpleImageButton;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::tools {

/// The screen on which the user types the words of a text or of a callout, below the menu bar's EDIT TEXT, with the
/// canvas hidden. It only collects them: DONE and CANCEL of the menu bar read and close it.
///
/// The host's text box lies above all app content, so the screen hides it while a dialog or the help pages show
/// over it, and shows it again however they close.
class TextInputComponent : public ui::View {
public:
    static constexpr int MAX_CHARS = 150;
    static constexpr std::string_view COUNTER = "symbols left: ";
    static constexpr std::string_view AUTOFILL_NOTE = "NOTE: Uncheck AUTOFILL if you want to add your own line breaks.";

    struct Options {
        std::string text;
        /// None selects no alignment button.
        std::optional<TextAlign> align = TextAlign::Left;
        /// Shows TEXT AUTOFILL, ticked as `autofill` says.
        bool hasAutofill = false;
        bool autofill = false;
    };

    explicit TextInputComponent(Options options);

    /// As typed.
    std::string text() const;
    /// Centre while no button is selected.
    TextAlign align() const;
    bool fromEdit() const { return !options_.text.empty(); }
    bool autofill() const;

    /// For a dialog over the screen.
    void freeze();
    void unfreeze();
    /// For the help pages: hides the box until `restoreNativeInput`.
    void hideForHelp();
    void restoreNativeInput();

    const std::shared_ptr<ui::NativeText>& field() const { return field_; }
    const std::shared_ptr<ui::TextView>& counter() const { return counter_; }
    /// The white behind the box; null until the screen is laid out.
    const std::shared_ptr<Sprite>& backing() const { return backing_; }

protected:
    void onBuild() override;
    void onAdded() override;
    void onDestroy() override;

private:
    void layOut();
    void showCount();
    /// The box shows unless a dialog or the help covers it.
    void showField();

    Options options_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::TextView> counter_;
    std::shared_ptr<ui::NativeText> field_;
    std::shared_ptr<Sprite> backing_;
    std::shared_ptr<ui::TextView> alignTitle_;
    std::shared_ptr<ui::SimpleImageButton> left_;
    std::shared_ptr<ui::SimpleImageButton> right_;
    std::shared_ptr<ui::SimpleImageButton> center_;
    ui::InteractiveGroup group_;
    std::shared_ptr<ui::TextView> autofillTitle_;
    std::shared_ptr<ui::SimpleImageButton> checkbox_;
    std::shared_ptr<ui::TextView> note_;
    std::shared_ptr<ui::SimpleImageButton> help_;
    bool laidOut_ = false;
    bool frozen_ = false;
    bool helpOpen_ = false;
    bool fieldFrozen_ = false;
};

/// The screen exists while this is registered; its removal takes it off and destroys it.
class TextInputMediator : public mvc::ViewMediator<TextInputComponent>, public editor::TextEntry {
public:
    static constexpr std::string_view NAME = editor::TextEntry::MEDIATOR;
    explicit TextInputMediator(std::shared_ptr<TextInputComponent> view) : ViewMediator(NAME, std::move(view)) {}

    std::string text() const override { return view().text(); }
    TextAlign align() const override { return view().align(); }
    bool fromEdit() const override { return view().fromEdit(); }
    bool autofill() const override { return view().autofill(); }

    /// The open screen, or null.
    static std::shared_ptr<TextInputMediator> of(const mvc::Facade& facade);

private:
    void onRegister() override;
    void onRemove() override;
};

/// Where an opener puts the screen.
enum class TextEntryHost { EDITOR, OVERLAY };

/// Adds the screen to its host and registers its mediator. Does nothing while a screen is open.
void openTextEntry(mvc::Facade& facade, TextInputComponent::Options options,
                   TextEntryHost host = TextEntryHost::EDITOR);

/// How many characters the box counts in `text`: UTF-16 units.
int utf16Length(std::string_view text);

/// Offers menu type 12, EDIT TEXT, with CANCEL and DONE.
void registerTextInput(mvc::Facade& facade);

}  // namespace varnelt::tools
