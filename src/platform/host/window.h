#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// Connects to the user's display; call it before the `Runtime` is made. Qt cannot go on without a display, so with
/// none this writes `complaint` to standard error and ends the process with status 1.
void connectToDisplay(std::string_view complaint);

/// Shows the stage, scaled in with its shape kept, hands it the mouse, the fingers and the keys, and turns the loop on
/// the real clock. Make it after the `Runtime` and destroy it before.
class Window {
public:
    /// An icon that cannot be read leaves the desktop's default one.
    Window(const std::string& title, const Path& icon);
    ~Window();

    /// Runs until the user closes the window or the app exits, and returns the status for the process.
    int run();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace varnelt::inline platform
