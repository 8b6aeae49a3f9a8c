#pragma once

#include <memory>

namespace varnelt::inline platform {

/// Turns SIGTERM (as at logout) and SIGINT (an interrupt at the terminal) into `Runtime::requestQuit` on the app's
/// thread, so that the app can end as it would be closed, rather than at once. Make it after the `Window`; while it
/// lives, the first of the two signals no longer ends the process by itself. A second one ends it at once with status
/// 0, even while the app's thread is busy, as a kill would: what it was writing is left as a kill leaves it.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace varnelt::inline platform
