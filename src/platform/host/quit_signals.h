#pragma once

#include <memory>

namespace varnelt::inline platform {

/// Turns SIGTERM (as at logout) and SIGINT (an interrupt at the terminal) into `Runtime::requestQuit` on the app's
/// thread, so that the app can end as it would be closed, rather than at once. Make it after the `Window`; while it
/// lives, the two signals no longer end the process by themselves.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace varnelt::inline platform
