// The real program in real windows on a virtual X server: two copies on one home, where the second start hands over to
// the first, whose window comes forward, and the lock goes with the first copy however it ends, even when its file
// cannot be opened; and the signals with which a logout or an interrupt ends it.

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/storage/file_lock.h"
#include "support/child_process.h"
#include "support/test_runtime.h"
#include "support/virtual_display.h"

namespace varnelt::test {
namespace {

class RealWindowLifetime : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string program = installed("xwininfo") ? VirtualDisplay::missing() : "xwininfo";
            !program.empty()) {
            GTEST_SKIP() << program << " is missing; scripts/setup installs it";
        }
        display_.emplace();
        ASSERT_FALSE(display_->environment().empty()) << "Xvfb did not start";
    }

    ChildProcess::Options on(const TemporaryFolder& home) const {
        auto environment = display_->environment();
        environment["HOME"] = home.path().string();
        environment["XDG_DATA_HOME"] = "";
        environment["XDG_CACHE_HOME"] = "";
        return {.environment = environment};
    }

    std::unique_ptr<ChildProcess> start(const TemporaryFolder& home, std::vector<std::string> as = {}) const {
        as.insert(as.end(), {VARNELT_PROGRAM, "--trace"});
        return std::make_unique<ChildProcess>(as, on(home));
    }

    /// How many windows of the app the screen shows.
    int windowsShown() const {
        const std::string found = display_->xdotool({"search", "--all", "--onlyvisible", "--name", "^Varnelt"});
        return int(std::count(found.begin(), found.end(), '\n'));
    }

    /// The window of one copy, once it shows.
    std::string windowOf(const ChildProcess& copy) const {
        std::string window;
        for (int tries = 0; window.empty() && tries < 100; ++tries) {
            std::this_thread::sleep_for(100ms);
            window = display_->xdotool(
                {"search", "--all", "--onlyvisible", "--pid", std::to_string(copy.pid()), "--name", "^Varnelt"});
            window = window.substr(0, window.find('\n'));
        }
        return window;
    }

    /// The topmost of the screen's windows that are shown, by their ids as xdotool gives them.
    std::string topmost() const {
        const std::string tree =
            ChildProcess::run({"xwininfo", "-root", "-children"}, {.environment = display_->environment()}).output;
        std::istringstream lines(tree);
        // The query lists them from the top down.
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find("0x");
            if (at == std::string::npos || line.find("\"Varnelt") == std::string::npos) continue;
            return std::to_string(std::stoul(line.substr(at), nullptr, 16));
        }
        return {};
    }

    /// Whether `window` lies on top within a few seconds.
    bool comesOnTop(const std::string& window) const {
        for (int tries = 0; tries < 50; ++tries) {
            if (topmost() == window) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    TemporaryFolder home_;
    TemporaryFolder otherHome_;
    std::optional<VirtualDisplay> display_;
};

TEST_F(RealWindowLifetime, HandsOverToTheFirstWhoseWindowComesForward) {
    const auto first = start(home_);
    const std::string firstWindow = windowOf(*first);
    ASSERT_FALSE(firstWindow.empty()) << first->seen();
    // A copy on another home runs beside it, and lies over it.
    const auto other = start(otherHome_);
    const std::string otherWindow = windowOf(*other);
    ASSERT_FALSE(otherWindow.empty());
    display_->xdotool({"windowraise", otherWindow});
    ASSERT_TRUE(comesOnTop(otherWindow));

    const auto second = ChildProcess::run({"timeout", "20", VARNELT_PROGRAM}, on(home_));
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_NE(second.output.find("Varnelt is already running"), std::string::npos) << second.output;
    EXPECT_TRUE(comesOnTop(firstWindow));
    EXPECT_EQ(::kill(first->pid(), 0), 0) << "the first copy has gone";

    // A kill lets go of the lock: the next start runs.
    ::kill(first->pid(), SIGKILL);
    first->finish();
    const auto next = start(home_);
    EXPECT_FALSE(windowOf(*next).empty()) << next->seen();
}

TEST_F(RealWindowLifetime, SaysSoWhenTheCopyThatHoldsTheFolderDoesNotAnswer) {
    const Path storage = home_.path() / ".local/share/varnelt";
    std::filesystem::create_directories(storage);
    // Held as a copy would hold it that hangs before it listens.
    const auto held = FileLock::take(storage / ".lock");
    ASSERT_TRUE(held);

    const auto second = ChildProcess::run({"timeout", "20", VARNELT_PROGRAM}, on(home_));
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.errors.find("Varnelt is already running"), std::string::npos) << second.errors;
}

/// Makes a file unchangeable, even for root, for as long as it lives.
class Immutable {
public:
    explicit Immutable(Path file) : file_(std::move(file)) {
        made_ = installed("chattr") && ChildProcess::run({"chattr", "+i", file_.string()}).status == 0;
    }
    ~Immutable() {
        if (made_) ChildProcess::run({"chattr", "-i", file_.string()});
    }
    bool made() const { return made_; }

private:
    Path file_;
    bool made_ = false;
};

TEST_F(RealWindowLifetime, ALockFileThatCannotBeOpenedOrReplacedLetsNoSecondCopyRun) {
    const Path storage = home_.path() / ".local/share/varnelt";
    std::filesystem::create_directories(storage);
    const Path lockFile = storage / ".lock";
    {
        std::ofstream{lockFile};
        const Immutable fixed(lockFile);
        if (!fixed.made())
            GTEST_SKIP()
                << "no file can be made immutable here (chattr needs root, and a file system that has the flag)";
        // Nobody runs, and nobody can tell: every start says why, and none opens a window.
        for (int tries = 0; tries < 2; ++tries) {
            const auto refused = ChildProcess::run({"timeout", "20", VARNELT_PROGRAM}, on(home_));
            EXPECT_EQ(refused.status, 1) << refused.output;
            EXPECT_NE(refused.errors.find("cannot lock " + lockFile.string()), std::string::npos) << refused.errors;
        }
        EXPECT_EQ(windowsShown(), 0);
    }

    // A copy that holds the lock goes on listening when the file goes wrong under it.
    std::filesystem::remove(lockFile);
    const auto first = start(home_);
    const std::string firstWindow = windowOf(*first);
    ASSERT_FALSE(firstWindow.empty()) << first->seen();
    const Immutable fixed(lockFile);
    ASSERT_TRUE(fixed.made());
    const auto later = ChildProcess::run({"timeout", "20", VARNELT_PROGRAM}, on(home_));
    EXPECT_EQ(later.status, 0) << later.errors;
    EXPECT_NE(later.output.find("Varnelt is already running"), std::string::npos) << later.output;
    EXPECT_EQ(windowsShown(), 1);
    EXPECT_EQ(::kill(first->pid(), 0), 0) << "the first copy has gone";
}

TEST_F(RealWindowLifetime, ALockFileThatTheUserCannotOpenIsReplaced) {
    const Path storage = home_.path() / ".local/share/varnelt";
    std::filesystem::create_directories(storage);
    const Path lockFile = storage / ".lock";
    std::ofstream{lockFile};
    // As a start under another user leaves it: here, root's, which the copies cannot open as nobody.
    std::vector<std::string> user;
    if (::geteuid() == 0) {
        if (!installed("setpriv")) GTEST_SKIP() << "setpriv is missing";
        std::filesystem::permissions(lockFile,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        ChildProcess::run({"chown", "-R", "nobody:nogroup", home_.path().string()});
        ::chown(lockFile.c_str(), 0, 0);
        user = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    } else {
        std::filesystem::permissions(lockFile, std::filesystem::perms::none);
    }

    const auto first = start(home_, user);
    ASSERT_FALSE(windowOf(*first).empty()) << first->seen();
    // Put right: a file of the copy's own.
    struct stat status {};
    ASSERT_EQ(::stat(lockFile.c_str(), &status), 0);
    const passwd* nobody = ::getpwnam("nobody");
    EXPECT_EQ(status.st_uid, user.empty() ? ::geteuid() : nobody ? nobody->pw_uid : 65534);
    std::vector<std::string> later = user;
    later.insert(later.begin(), {"timeout", "20"});
    later.push_back(VARNELT_PROGRAM);
    const auto second = ChildProcess::run(later, on(home_));
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_NE(second.output.find("Varnelt is already running"), std::string::npos) << second.output;
    EXPECT_EQ(windowsShown(), 1);
}

TEST_F(RealWindowLifetime, TheSignalsOfALogoutOrAnInterruptEndItWithStatusZero) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const auto copy = start(home_);
        ASSERT_FALSE(windowOf(*copy).empty()) << copy->seen();
        ::kill(copy->pid(), signal);
        const auto outcome = copy->finish();
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_NE(outcome.errors.find("Asked to end"), std::string::npos) << outcome.errors;
    }
}

TEST_F(RealWindowLifetime, UnderASmallAddressLimitItStartsWithItsIconAndEndsWhenAsked) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves far more address space than these limits";
#endif
    // Once it hung at such limits without a window, its one thread waiting for work that no thread would ever do; at
    // the smallest, a conversion waited for a thread of Qt's that never started, and the icon, made inside Qt without
    // memory, crashed the window as it was made.
    for (const std::string limit : {"300000000", "600000000", "1200000000"}) {
        SCOPED_TRACE(limit);
        const TemporaryFolder home;
        // A copy that hangs is ended all the same, and fails the test by its status.
        ChildProcess copy({"timeout", "-s", "KILL", "40", "prlimit", "--as=" + limit, VARNELT_PROGRAM, "--trace"},
                          on(home));
        for (int tries = 0; windowsShown() == 0 && tries < 200; ++tries) std::this_thread::sleep_for(100ms);
        ASSERT_EQ(windowsShown(), 1) << copy.seen();
        const std::string window = display_->xdotool({"search", "--all", "--onlyvisible", "--name", "^Varnelt"});
        const std::string icon =
            ChildProcess::run({"xprop", "-id", window.substr(0, window.find('\n')), "_NET_WM_ICON"},
                              {.environment = display_->environment()})
                .output;
        EXPECT_NE(icon.find("Icon (128 x 128)"), std::string::npos) << icon.substr(0, 200);
        // A copy whose one thread waits for ever hears the request to end and never ends. It is asked itself, not
        // through the watch that ends it at last.
        std::ifstream children("/proc/" + std::to_string(copy.pid()) + "/task/" + std::to_string(copy.pid()) +
                               "/children");
        pid_t program = 0;
        children >> program;
        ASSERT_GT(program, 0);
        ::kill(program, SIGTERM);
        const auto outcome = copy.finish();
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
    }
}

}  // namespace
}  // namespace varnelt::test
