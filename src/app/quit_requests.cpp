#include "app/quit_requests.h"

#include "platform/core/trace.h"
#include "platform/runtime.h"
#include "tools/save/save_command.h"

namespace varnelt::app {
namespace {

/// How often a save under way is looked at.
constexpr Duration CHECK_PERIOD = std::chrono::milliseconds(50);

}  // namespace

void QuitRequests::install() {
    runtime().onQuitRequest(pending([this] { requested(); }));
}

void QuitRequests::requested() {
    if (std::exchange(asked_, true)) return runtime().exit(0);
    deadline_ = loop().now() + grace_;
    check();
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
