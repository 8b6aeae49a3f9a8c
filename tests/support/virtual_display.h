#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "support/child_process.h"

namespace varnelt::test {

/// A virtual X server of its own, and xdotool to work the windows on it from outside, as a user does.
class VirtualDisplay {
public:
    /// The program that this machine lacks for it, or empty.
    static std::string missing();

    /// Starts the server, with a screen of `screen` ("WIDTHxHEIGHTxDEPTH"); `environment()` is empty when it did not
    /// start.
    explicit VirtualDisplay(const std::string& screen = "1600x1200x24");

    /// For a program to open its windows here.
    const std::map<std::string, std::string>& environment() const { return environment_; }
    /// Runs xdotool here, and returns what it writes.
    std::string xdotool(std::vector<std::string> arguments) const;
    /// The first visible window whose name matches `pattern`, once it shows within a few seconds; empty if none.
    std::string findWindow(const std::string& pattern) const;
    Size windowSize(const std::string& window) const;
    /// Its place on the screen and its size. Under a window manager, xdotool counts the frame's offset twice in the
    /// place: compare places with each other, and take `framedGeometry` for where the window is on the screen.
    Rect windowGeometry(const std::string& window) const;
    /// Its place and size on the screen with the frame that the window manager gives it, as the manager says.
    Rect framedGeometry(const std::string& window) const;
    /// What the screen shows in `area`, as bytes of red, green and blue, row after row.
    std::string grab(const Rect& area) const;

private:
    std::optional<ChildProcess> server_;
    std::map<std::string, std::string> environment_;
};

}  // namespace varnelt::test
