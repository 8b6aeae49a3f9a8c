#pragma once

#include <memory>
#include <string>

#include "context/back_key_handler.h"
#include "mvc/actors.h"
#include "ui/dialogs/modal_box.h"

namespace varnelt::inline platform {
class TextField;
}
namespace varnelt::ui {
class SimpleImageButton;
}

namespace varnelt::tools {

/// The question before saving a picture that was opened again: the shared box with a "Save as NEW" checkbox.
/// Unticked, OK overwrites the picture; ticked, it saves a new one. It raises `ModalDialogEvent::BUTTON_CLICK`.
/// A prompt serves one question: after `hide` it is not shown again.
class SavePrompView : public ui::ModalBox {
public:
    static constexpr std::string_view QUESTION = "Save this Zumbo to VaRidevo Gallery.";
    static constexpr std::string_view CHECKBOX_LABEL = "Save as NEW";

    /// The cutout's prompt asks its own question with its own label.
    explicit SavePrompView(std::string_view question = QUESTION, std::string_view checkboxLabel = CHECKBOX_LABEL);

    /// Lays the prompt out, stands it upright inside the editor's turned root, and opens it.
    SavePrompView& show();
    void hide() override;

    bool saveAsNew() const;
    const std::shared_ptr<ui::SimpleImageButton>& checkbox() const { return checkbox_; }

protected:
    double layOutExtras(double bandWidth, double top) override;

private:
    std::shared_ptr<Sprite> group_;
    std::shared_ptr<ui::SimpleImageButton> checkbox_;
    std::shared_ptr<TextField> label_;
    std::string question_;
};

/// Holds the prompt while it asks. Its removal takes the prompt off the editor and hides it; leaving the editor
/// removes it. The back key answers Cancel.
class SavePromptMediator : public mvc::ViewMediator<SavePrompView>, public context::BackKeyHandler {
public:
    static constexpr std::string_view NAME = "SavePromptMediator";
    /// The cutout's prompt goes by a name of its own.
    explicit SavePromptMediator(std::shared_ptr<SavePrompView> view, std::string_view name = NAME)
        : ViewMediator(name, std::move(view)) {}

    void onBackKey() override { view().pressFirstButton(); }

private:
    void onRegister() override;
    void onRemove() override;
};

/// The save's rows: the question on SAVE, the save itself, and the save preview's two that nothing sends.
void registerSave(mvc::Facade& facade);

}  // namespace varnelt::tools
