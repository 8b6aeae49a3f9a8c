/*
 * Starts an Xvfb server, learns from it which display it took, and runs command line tools against
 * that display. The environment filled in by the constructor is handed to each tool that works on
 * the display, so a failed start shows as an empty map. Window queries parse the text that the
 * tools print, and windows are named by the id that `findWindow` returns.
 */
#include "support/virtual_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace varnelt::test {

std::string VirtualDisplay::missing() {
    for (const char* program : {"Xvfb", "xdotool", "import"}) {
        if (!installed(program)) return program;
    }
    return {};
}

VirtualDisplay::VirtualDisplay(const std::string& screen) {
    int numbers[2];
    if (pipe2(numbers, O_CLOEXEC) != 0) return;
    // Xvfb picks a free display itself and writes its number to descriptor 3, the write end of the
    // pipe.
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"},
                    ChildProcess::Options{.descriptor3 = numbers[1]});
    // With our copy of the write end closed, the read below ends when the server exits without an
    // answer; otherwise it would wait forever.
    close(numbers[1]);
    std::string display;
    for (char letter; read(numbers[0], &letter, 1) == 1 && letter != '\n';) display += letter;
    close(numbers[0]);
    if (display.empty()) return;
    environment_ = {{"DISPLAY", ":" + display}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}};
}

std::string VirtualDisplay::xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    return ChildProcess::run(arguments, {.environment = environment_}).output;
}

std::string VirtualDisplay::findWindow(const std::string& pattern) const {
    // A program built with the sanitizers, on a busy machine, can take many seconds to show its first window.
    std::string window;
    // The sleeps alone add up to 30 seconds before the search gives up.
    for (int tries = 0; window.empty() && tries < 300; ++tries) {
        std::this_thread::sleep_for(100ms);
        window = xdotool({"search", "--onlyvisible", "--name", pattern});
        // Several windows can match, one id to a line; without a line break, `find` gives npos and
        // the whole text stays.
        window = window.substr(0, window.find('\n'));
    }
    return window;
}

Size VirtualDisplay::windowSize(const std::string& window) const {
    return windowGeometry(window).size();
}

std::string VirtualDisplay::grab(const Rect& area) const {
    // Fractions are cut off: a width of 10.7 asks for 10 pixels.
    const std::string crop = std::to_string(int(area.width)) + "x" + std::to_string(int(area.height)) + "+" +
                             std::to_string(int(area.x)) + "+" + std::to_string(int(area.y));
    return ChildProcess::run({"import", "-window", "root", "-crop", crop, "-depth", "8", "rgb:-"},
                             {.environment = environment_})
        .output;
}

Rect VirtualDisplay::windowGeometry(const std::string& window) const {
    std::map<std::string, double> values;
    std::istringstream lines(xdotool({"getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = std::atof(line.c_str() + equals + 1);
    }
    // A key that was not printed reads as 0, because the map's operator[] creates it.
    return {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
}

Rect VirtualDisplay::framedGeometry(const std::string& window) const {
    std::map<std::string, double> values;
    std::istringstream lines(ChildProcess::run({"xwininfo", "-id", window}, {.environment = environment_}).output);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const auto name = line.find_first_not_of(' ');
        values[line.substr(name, colon - name)] = std::atof(line.c_str() + colon + 1);
    }
    // "_NET_FRAME_EXTENTS = left, right, top, bottom"
    const std::string extents =
        ChildProcess::run({"xprop", "-id", window, "-notype", "_NET_FRAME_EXTENTS"}, {.environment = environment_})
            .output;
    // These stay 0 when the window has no such property, since the output then has no equals sign.
    double left = 0, right = 0, top = 0, bottom = 0;
    if (const auto equals = extents.find('='); equals != std::string::npos) {
        std::sscanf(extents.c_str() + equals + 1, "%lf, %lf, %lf, %lf", &left, &right, &top, &bottom);
    }
    // A window of 800x600 at (100, 100) with extents 4, 4, 24, 4 gives (96, 76) and 808x628.
    return {values["Absolute upper-left X"] - left, values["Absolute upper-left Y"] - top,
            values["Width"] + left + right, values["Height"] + top + bottom};
}

}  // namespace varnelt::test
