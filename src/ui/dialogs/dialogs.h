#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "mvc/actors.h"
#include "ui/dialogs/modal_box.h"

namespace varnelt::ui {

class Spinner;

/// The box for questions and notices. `ask` is the short way to use it:
///
///     ui::dialog().ask("Delete it?", {"Cancel", "OK"}, pending([this](const std::string& button) { ... }));
class ModalDialogView : public ModalBox {
public:
    /// Shows the box, and hides it again before it answers with the label that was tapped. The back key answers as
    /// the first button does. A question that was still open is dropped, and never answered.
    void ask(std::string info, const ButtonSpecs& buttons, Callback<const std::string&> answer = {});

    /// Shows the box and leaves the rest to the caller. `back` is called for the back key, and then has to hide the
    /// box; without it, the key just hides it.
    ModalDialogView& show(std::string info, const ButtonSpecs& buttons = {}, Callback<> back = {});
    void hide() override;

    /// Does what the back key does to the open box.
    void back();

private:
    Callback<> back_;
};

/// The box for long operations, with a spinner. The back key answers as its Cancel does; without a button, nothing
/// closes it.
class ModalLoadingView : public ModalBox {
public:
    ModalLoadingView();

    /// Does what the back key does to the open box.
    void back() { pressFirstButton(); }

    /// Shown again without buttons while it is open, it keeps those that it has.
    ModalLoadingView& show(std::string info = "Loading...", const ButtonSpecs& buttons = {});
    /// For progress: the band keeps its height.
    void setText(std::string text) { setInfo(std::move(text)); }
    void hide() override;

protected:
    double layOutExtras(double bandWidth, double top) override;
    void onSettled() override;

private:
    std::shared_ptr<Spinner> spinner_;
};

class ModalDialogMediator : public mvc::ViewMediator<ModalDialogView> {
public:
    static constexpr std::string_view NAME = "ModalDialogMediator";
    explicit ModalDialogMediator(std::shared_ptr<ModalDialogView> view) : ViewMediator(NAME, std::move(view)) {}

protected:
    void onRemove() override { view().removeFromParent(); }
};

class ModalLoadingMediator : public mvc::ViewMediator<ModalLoadingView> {
public:
    static constexpr std::string_view NAME = "ModalLoadingMediator";
    explicit ModalLoadingMediator(std::shared_ptr<ModalLoadingView> view) : ViewMediator(NAME, std::move(view)) {}

protected:
    void onRemove() override { view().removeFromParent(); }
};

/// The two boxes that the whole app shares. They are there from start-up on.
ModalDialogView& dialog();
ModalLoadingView& loadingBox();

}  // namespace varnelt::ui
