/*
 * Fills in the two shared boxes on top of the modal box, and finds them through their mediators. A
 * question sends taps and the back key through one closure, which closes the box and then answers.
 * The loading box adds a spinner below the message: it stands still while the band slides in and
 * turns once the box has settled.
 */
#include "ui/dialogs/dialogs.h"

#include "context/context.h"
#include "platform/core/account.h"
#include "ui/dialogs/spinner.h"

namespace varnelt::ui {
namespace {

constexpr double DIALOG_BUTTON_GAP = 38;
constexpr double LOADING_BUTTON_GAP_PIXELS = 5;
constexpr double SPINNER_MARGIN = 30;

}  // namespace

void ModalDialogView::ask(std::string info, const ButtonSpecs& buttons, Callback<const std::string&> answer) {
    // A message is no part of the picture whose work it may tell of, nor is what its buttons do.
    const Charging uncharged(nullptr);
    // Clears the listener and back handler of an earlier question before new ones are set, as the
    // box accepts just one listener per event.
    hide();
    // The listeners are the box's own, so it closes even when whoever asked is gone.
    const auto close = [this, answer = std::move(answer)](const std::string& button) {
        // Hiding comes first: an answer may open the next question in this same box, and hiding
        // afterwards would close that one.
        hide();
        answer(button);
    };
    // For {"Cancel", "OK:b"} the back key answers "Cancel"; without buttons it answers with an
    // empty label.
    const std::string first = buttons.empty() ? "" : labelOf(buttons.front());
    show(std::move(info), buttons, pending([close, first] { close(first); }));
    listen(*this, ModalDialogEvent::BUTTON_CLICK, close);
}

ModalDialogView& ModalDialogView::show(std::string info, const ButtonSpecs& buttons, Callback<> back) {
    const Charging uncharged(nullptr);
    back_ = std::move(back);
    setButtons(buttons, dp(DIALOG_BUTTON_GAP), true);
    open(std::move(info));
    return *this;
}

void ModalDialogView::hide() {
    back_ = {};
    setInfo({});
    ModalBox::hide();
}

void ModalDialogView::back() {
    // A copy, because the handler normally hides the box, which clears the member while the
    // handler is still running.
    const Callback<> handler = back_;
    handler.active() ? handler() : hide();
}

ModalLoadingView::ModalLoadingView()
    : spinner_(band().addChild(std::make_shared<Spinner>("general-preloader-big", Spinner::Direction::Anticlockwise))) {
}

ModalLoadingView& ModalLoadingView::show(std::string info, const ButtonSpecs& buttons) {
    if (!buttons.empty()) setButtons(buttons, LOADING_BUTTON_GAP_PIXELS, false);
    spinner_->stop();
    open(std::move(info));
    return *this;
}

void ModalLoadingView::hide() {
    spinner_->stop();
    ModalBox::hide();
}

double ModalLoadingView::layOutExtras(double bandWidth, double top) {
    // The spinner is placed by its centre. With a diameter of 80 and a top of 200 it sits at 240,
    // and the 80 plus the margin are reported as taken.
    spinner_->setPosition(bandWidth / 2, top + spinner_->diameter() / 2);
    return spinner_->diameter() + dp(SPINNER_MARGIN);
}

void ModalLoadingView::onSettled() {
    spinner_->start();
}

ModalDialogView& dialog() {
    return context::Context::instance().facade().retrieveMediator<ModalDialogMediator>()->view();
}

ModalLoadingView& loadingBox() {
    return context::Context::instance().facade().retrieveMediator<ModalLoadingMediator>()->view();
}

}  // namespace varnelt::ui
