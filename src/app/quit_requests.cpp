#include "app/quit_requests.h"

#include "app/editor_to_gallery.h"
#include "context/context.h"
#include "editor/editor_view.h"
#include "editor/routing/select_menu.h"
#include "platform/core/trace.h"
#include "platform/display/stage.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::app {
namespace {

/// How often a save under way is looked at.
constexpr Duration CHECK_PERIOD = std::chrono::milliseconds(50);

}  // namespace

void QuitRequests::install() {
    runtime().onQuitRequest(pending([this](QuitReason reason) { requested(reason); }));
}

void QuitRequests::requested(QuitReason reason) {
    if (reason == QuitReason::WindowClosed && !asked_ && workWouldBeLost()) return askBeforeClosing();
    quit();
}

void QuitRequests::quit() {
    if (std::exchange(asked_, true)) return runtime().exit(0);
    deadline_ = loop().now() + grace_;
    check();
}

bool QuitRequests::workWouldBeLost() {
    // A save under way keeps the work: the run ends once it is done, as it does at logout.
    if (tools::SaveCommand::underWay() || editorIsBeingLeft()) return false;
    return context::Context::instance().facade().hasMediator(editor::EditorMediator::NAME);
}

void QuitRequests::askBeforeClosing() {
    // A second close while the question is open asks nothing more.
    if (asking_ && ui::dialog().visible() && ui::dialog().info() == editor::LEAVE_QUESTION) return;
    asking_ = true;
    // Over everything, the host's own screens too (a camera's viewfinder, the notice of a login), which lie over the
    // app: a question that nobody could see would keep the window from closing. Answered, the box goes back to its
    // place among the app's boxes.
    ui::ModalDialogView& box = ui::dialog();
    Sprite& overlay = context::Context::instance().overlay();
    // Where it lay before it was first lifted: a question put in its place since leaves it up here.
    if (const auto place = overlay.childIndex(box)) dialogPlace_ = *place;
    stage().addChild(box.shared<DisplayObject>());
    box.ask(editor::LEAVE_QUESTION, {"Cancel", "Exit:b"}, pending([this](const std::string& button) {
                asking_ = false;
                ui::ModalDialogView& answered = ui::dialog();
                context::Context::instance().overlay().addChildAt(answered.shared<DisplayObject>(), dialogPlace_);
                if (button == "Exit") quit();
            }));
}

void QuitRequests::check() {
    const auto save = tools::SaveCommand::underWay();
    if (!save) return runtime().exit(0);
    if (loop().now() >= deadline_ + COMMIT_GRACE) {
        trace("Ending with a save that does not finish");
        return runtime().exit(0);
    }
    if (loop().now() >= deadline_ && !save->committing()) {
        trace("Cancelling the save under way, to end");
        save->cancelNow();
        return runtime().exit(0);
    }
    loop().after(CHECK_PERIOD, pending([this] { check(); }));
}

}  // namespace varnelt::app
