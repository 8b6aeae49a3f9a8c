#pragma once

#include "platform/core/object.h"
#include "platform/time/duration.h"

namespace varnelt::app {

/// How the app ends when the host asks it to, at logout or on an interrupt: a save under way may finish within the
/// grace; one that has not by then is cancelled, unless it is already putting its files in place, which it may finish
/// within a further grace. Then the run exits with status 0. A second request ends the run at once.
class QuitRequests : public Object {
public:
    static constexpr Duration GRACE = std::chrono::seconds(3);
    static constexpr Duration COMMIT_GRACE = std::chrono::seconds(2);

    explicit QuitRequests(Duration grace = GRACE) : grace_(grace) {}

    /// Makes this the runtime's handler.
    void install();
    void requested();

private:
    void check();

    Duration grace_;
    Duration deadline_{};
    bool asked_ = false;
};

}  // namespace varnelt::app
