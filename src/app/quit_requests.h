#pragma once

#include "platform/core/object.h"
#include "platform/runtime.h"
#include "platform/time/duration.h"

namespace varnelt::app {

/// How the app ends when the host asks it to, at logout or on an interrupt: a save under way may finish within the
/// grace; one that has not by then is cancelled, unless it is already putting its files in place, which it may finish
/// within a further grace. Then the run exits with status 0. A second request ends the run at once.
///
/// Closing the window with a picture in the editor first asks whether to drop the work, as leaving the editor does;
/// Exit then ends the run as above, and Cancel leaves everything as it was.
class QuitRequests : public Object {
public:
    static constexpr Duration GRACE = std::chrono::seconds(3);
    static constexpr Duration COMMIT_GRACE = std::chrono::seconds(2);

    explicit QuitRequests(Duration grace = GRACE) : grace_(grace) {}

    /// Makes this the runtime's handler.
    void install();
    void requested(QuitReason reason = QuitReason::Host);

private:
    void quit();
    void check();
    /// Whether closing the window would drop the picture that the user is working on.
    static bool workWouldBeLost();
    void askBeforeClosing();

    Duration grace_;
    Duration deadline_{};
    bool asked_ = false;
    /// Whether the question about closing was put and not yet answered. Another question may have taken its place.
    bool asking_ = false;
    /// The shared dialog's place among the app's boxes, while the question lifts it over the host's screens.
    int dialogPlace_ = 0;
};

}  // namespace varnelt::app
