/*
 * Shows errors in a dialog box separate from the shared one, kept by the runtime and put on the
 * overlay for as long as it is up.
 */
#include "ui/dialogs/error_display.h"

#include "context/context.h"
#include "platform/core/account.h"
#include "platform/runtime.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::ui {
namespace {

const std::shared_ptr<ModalDialogView>& popup() {
    struct Holder {
        std::shared_ptr<ModalDialogView> box = std::make_shared<ModalDialogView>();
    };
    return runtime().instanceOf<Holder>().box;
}

}  // namespace

void ErrorDisplay::showMisc(std::string text) {
    const Charging uncharged(nullptr);
    context::Context::instance().overlay().addChild(popup());
    // The box has already hidden itself when this answer runs; what remains is to take it off the
    // overlay.
    popup()->ask(std::move(text), {"Close"}, popup()->pending([] { hide(); }));
}

void ErrorDisplay::hide() {
    popup()->removeFromParent();
    popup()->hide();
}

bool ErrorDisplay::visible() {
    return popup()->onStage() && popup()->visible();
}

}  // namespace varnelt::ui
