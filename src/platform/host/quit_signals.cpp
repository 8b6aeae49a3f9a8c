#include "platform/host/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>

#include "platform/core/trace.h"
#include "platform/runtime.h"

namespace varnelt::inline platform {
namespace {

constexpr std::array SIGNALS{SIGTERM, SIGINT};

/// The end that the handler writes to. A signal handler may do little more than this.
int writeEnd = -1;
/// How many have come. Lock-free, so that the handler may count.
std::atomic<int> received = 0;
static_assert(std::atomic<int>::is_always_lock_free);

void onSignal(int number) {
    // The second ends the process here and now, whatever the app's thread is doing: as a kill would, which leaves
    // every file whole.
    if (received.fetch_add(1) > 0) ::_exit(0);
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

struct QuitSignals::State {
    std::array<int, 2> ends{-1, -1};
    std::array<struct sigaction, SIGNALS.size()> before{};
    std::unique_ptr<QSocketNotifier> notifier;
};

QuitSignals::QuitSignals() : state_(std::make_unique<State>()) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, state_->ends.data()) != 0) {
        trace("Signals end the app at once: no socket pair");
        return;
    }
    writeEnd = state_->ends[0];
    received = 0;
    state_->notifier = std::make_unique<QSocketNotifier>(state_->ends[1], QSocketNotifier::Read);
    QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(state_->ends[1], bytes, sizeof bytes) > 0) {
        }
        trace("Asked to end");
        loop().guard([] { runtime().requestQuit(); });
        // Whatever the app set going meanwhile is due on the loop's next turn.
        loop().post(runtime().scope().pending([] {}));
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < SIGNALS.size(); ++index)
        sigaction(SIGNALS[index], &action, &state_->before[index]);
}

QuitSignals::~QuitSignals() {
    if (state_->ends[0] < 0) return;
    for (std::size_t index = 0; index < SIGNALS.size(); ++index)
        sigaction(SIGNALS[index], &state_->before[index], nullptr);
    state_->notifier.reset();
    writeEnd = -1;
    for (const int end : state_->ends) ::close(end);
}

}  // namespace varnelt::inline platform
