// A real window on a virtual X server, worked from outside as a user would: the real mouse, wheel and keyboard.
// The probe program writes what reached its stage; see tests/drive/window_probe.cpp.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/core/geometry.h"
#include "platform/time/duration.h"

extern char** environ;

namespace varnelt {
namespace {

bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// A program that this test started. It ends with the test.
class Child {
public:
    /// Its standard output comes through a pipe; `extraFd`, when given, is handed to it as descriptor 3.
    Child(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
          int extraFd = -1) {
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);

        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            if (!environment.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
        }
        for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
        const auto pointers = [](std::vector<std::string>& strings) {
            std::vector<char*> list;
            for (std::string& string : strings) list.push_back(string.data());
            list.push_back(nullptr);
            return list;
        };
        std::vector<std::string> arguments = command;
        const int failed = posix_spawnp(&pid_, arguments.front().c_str(), &actions, nullptr, pointers(arguments).data(),
                                        pointers(variables).data());
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        output_ = output[0];
        if (failed != 0) throw std::runtime_error("cannot start " + command.front());
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(output_);
    }

    pid_t pid() const { return pid_; }

    /// The next line of output that starts with `prefix`; lines before it are passed over. Empty if none comes.
    std::string lineStartingWith(std::string_view prefix, Duration timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (std::size_t end; (end = buffered_.find('\n')) != std::string::npos;) {
                const std::string line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                seen_ += line + "\n";
                if (line.starts_with(prefix)) return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{output_, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) return "";
            char chunk[4096];
            const auto count = read(output_, chunk, sizeof chunk);
            if (count <= 0) return "";
            buffered_.append(chunk, std::size_t(count));
        }
    }

    /// Everything that it has written so far, for a failure's message.
    const std::string& seen() const { return seen_; }

    /// Waits for it to end by itself, and returns its output.
    std::string finish() {
        std::string all;
        char chunk[4096];
        for (ssize_t count; (count = read(output_, chunk, sizeof chunk)) > 0;) all.append(chunk, std::size_t(count));
        waitpid(std::exchange(pid_, 0), nullptr, 0);
        return all;
    }

private:
    pid_t pid_ = 0;
    int output_ = -1;
    std::string buffered_;
    std::string seen_;
};

/// Processor time that a process has used.
Duration cpuTimeOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) system = std::stol(field);
    }
    return Duration(1000.0 * double(user + system) / double(sysconf(_SC_CLK_TCK)));
}

class RealWindow : public testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"Xvfb", "xdotool"}) {
            if (!installed(program)) GTEST_SKIP() << program << " is missing; scripts/setup installs it";
        }
        int numbers[2];
        ASSERT_EQ(pipe2(numbers, O_CLOEXEC), 0);
        server_.emplace(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"},
            std::map<std::string, std::string>{}, numbers[1]);
        close(numbers[1]);
        std::string display;
        for (char letter; read(numbers[0], &letter, 1) == 1 && letter != '\n';) display += letter;
        close(numbers[0]);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        environment_ = {{"DISPLAY", ":" + display}};
        environment_["QT_QPA_PLATFORM"] = "xcb";

        probe_.emplace(std::vector<std::string>{WINDOW_PROBE}, environment_);
        ASSERT_EQ(probe_->lineStartingWith("ready"), "ready");
        for (int tries = 0; window_.empty() && tries < 100; ++tries) {
            std::this_thread::sleep_for(100ms);
            window_ = xdotool({"search", "--onlyvisible", "--name", "^Varnelt probe$"});
            window_ = window_.substr(0, window_.find('\n'));
        }
        ASSERT_FALSE(window_.empty()) << "the probe shows no window";
        xdotool({"windowfocus", "--sync", window_});
    }

    /// Runs xdotool on the virtual display, and returns what it writes.
    std::string xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        Child tool(arguments, environment_);
        return tool.finish();
    }

    void clickAt(int x, int y) {
        xdotool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
    }

    /// Presses at a point of the window until the probe reports `expected`, or a few seconds have passed. Where the
    /// press lands never changes, but the screen shows a change of size only once the window has painted again.
    std::string pressAt(int x, int y, const std::string& expected) {
        std::string line;
        for (int tries = 0; tries < 20 && line != expected; ++tries) {
            if (tries > 0) std::this_thread::sleep_for(200ms);
            clickAt(x, y);
            line = next("press");
        }
        return line;
    }

    /// Once it has become `expected`, or after a few seconds.
    Size windowSize(Size expected) {
        Size size;
        for (int tries = 0; tries < 30 && (size = windowSize()) != expected; ++tries)
            std::this_thread::sleep_for(100ms);
        return size;
    }

    Size windowSize() {
        std::map<std::string, double> values;
        std::istringstream lines(xdotool({"getwindowgeometry", "--shell", window_}));
        for (std::string line; std::getline(lines, line);) {
            const auto equals = line.find('=');
            if (equals != std::string::npos) values[line.substr(0, equals)] = std::atof(line.c_str() + equals + 1);
        }
        return {values["WIDTH"], values["HEIGHT"]};
    }

    /// The probe's next line that starts with `prefix`.
    std::string next(std::string_view prefix) {
        const std::string line = probe_->lineStartingWith(prefix);
        if (line.empty())
            ADD_FAILURE() << "no line starting with \"" << prefix << "\" came; the probe wrote:\n" << probe_->seen();
        return line;
    }

    std::map<std::string, std::string> environment_;
    std::optional<Child> server_;
    std::optional<Child> probe_;
    std::string window_;
};

TEST_F(RealWindow, AnIdleStageUsesNoProcessorTime) {
    std::this_thread::sleep_for(1s);  // for the first frame
    const Duration before = cpuTimeOf(probe_->pid());
    std::this_thread::sleep_for(2s);
    EXPECT_LE(cpuTimeOf(probe_->pid()) - before, 40ms);
}

TEST_F(RealWindow, TakesTheMouseTheWheelAndTheKeys) {
    EXPECT_EQ(windowSize({540, 960}), (Size{540, 960}));

    EXPECT_EQ(pressAt(150, 350, "press 150.00 350.00 square ff0000"), "press 150.00 350.00 square ff0000");
    EXPECT_EQ(next("release"), "release 150.00 350.00 square");
    EXPECT_EQ(next("click"), "click 150.00 350.00 square");
    clickAt(400, 800);
    EXPECT_EQ(next("press"), "press 400.00 800.00 root 808080");

    xdotool({"mousemove", "--window", window_, "270", "480", "click", "4"});
    EXPECT_EQ(next("gesture"), "gesture began");
    EXPECT_EQ(next("gesture"), "gesture scale 1.10 degrees 0.00 at 270.00 480.00");
    EXPECT_EQ(next("gesture"), "gesture ended");
    xdotool({"keydown", "shift", "click", "5", "keyup", "shift"});
    EXPECT_EQ(next("gesture"), "gesture began");
    EXPECT_EQ(next("gesture"), "gesture scale 1.00 degrees -5.00 at 270.00 480.00");
    EXPECT_EQ(next("gesture"), "gesture ended");

    clickAt(170, 40);
    xdotool({"type", "--delay", "20", "Hi there"});
    EXPECT_EQ(next("text Hi there"), "text Hi there");
    xdotool({"key", "Escape"});
    EXPECT_EQ(next("back"), "back");
}

TEST_F(RealWindow, ScalesWithTheWindowAndTurnsWithTheAspectLock) {
    const std::string square = "press 150.00 350.00 square ff0000";
    xdotool({"windowsize", window_, "270", "480"});
    EXPECT_EQ(pressAt(75, 175, square), square);

    // The window follows the turn at the scale that the user chose. Under the turned root, the square is drawn where
    // portrait (150, 350) lands: at (350, 390).
    xdotool({"key", "Escape"});
    EXPECT_EQ(next("resize"), "resize 960 540");
    EXPECT_EQ(windowSize({480, 270}), (Size{480, 270}));
    const std::string turnedSquare = "press 350.00 390.00 square ff0000";
    EXPECT_EQ(pressAt(175, 195, turnedSquare), turnedSquare);

    // A window of another shape shows the stage between bars.
    xdotool({"windowsize", window_, "600", "270"});
    EXPECT_EQ(pressAt(235, 195, turnedSquare), turnedSquare);
    const std::string bar = "press -60.00 270.00 stage 000000";
    EXPECT_EQ(pressAt(30, 135, bar), bar);
}

}  // namespace
}  // namespace varnelt
