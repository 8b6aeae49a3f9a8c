// The desktop's keyring against a real secret service: a private session bus with its own keyring daemon, so that
// the user's own keyring is never touched.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "platform/host/services.h"
#include "platform/storage/key_value_store.h"
#include "support/child_process.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

std::optional<std::string> lookup(Keyring& keyring) {
    auto found = keyring.lookup("gallery token");
    EXPECT_TRUE(found) << found.error().message;
    return found ? *found : std::nullopt;
}

class RealKeyring : public testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"dbus-daemon", "gnome-keyring-daemon"}) {
            if (!installed(program)) GTEST_SKIP() << program << " is missing; scripts/setup installs it";
        }
        bus_.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address"});
        address_ = bus_->lineStartingWith("unix:");
        ASSERT_FALSE(address_.empty()) << "the session bus did not start";
        const std::string home = home_.path().string();
        const ChildProcess::Options options{.environment = {{"DBUS_SESSION_BUS_ADDRESS", address_},
                                                            {"HOME", home},
                                                            {"XDG_DATA_HOME", home + "/data"},
                                                            {"XDG_RUNTIME_DIR", home}}};
        // The daemon makes the default keyring, unlocked, with the password that it reads. It outlives the bus, so
        // the test asks the bus for it, to end it.
        const auto daemon = ChildProcess::run(
            {"sh", "-c", "printf test | gnome-keyring-daemon --daemonize --unlock --components=secrets"}, options);
        ASSERT_EQ(daemon.status, 0) << daemon.errors;
        // It takes the service's name on the bus a moment later.
        std::string owner;
        for (int tries = 0; tries < 100 && owner.find_first_of("0123456789") == std::string::npos; ++tries) {
            if (tries > 0) std::this_thread::sleep_for(50ms);
            owner = ChildProcess::run({"dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
                                       "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                                       "string:org.freedesktop.secrets"},
                                      options)
                        .output;
        }
        const auto number = owner.find_first_of("0123456789");
        ASSERT_NE(number, std::string::npos) << "the keyring did not come up";
        daemon_ = std::stoi(owner.substr(number));
        // The keyring's library finds the bus through this process's environment.
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }

    void TearDown() override {
        if (daemon_ > 0) kill(daemon_, SIGTERM);
    }

    TemporaryFolder home_;
    std::optional<ChildProcess> bus_;
    pid_t daemon_ = 0;
    std::string address_;
};

TEST_F(RealKeyring, KeepsChangesAndForgetsASecretAndTheSettingsFileNeverHoldsIt) {
    const auto keyring = makeDesktopKeyring();
    EXPECT_EQ(lookup(*keyring), std::nullopt);
    ASSERT_TRUE(keyring->store("gallery token", "first"));
    ASSERT_TRUE(keyring->store("gallery token", "second"));
    EXPECT_EQ(lookup(*keyring), "second");

    // Through the app's settings, over a restart.
    const TemporaryFolder appHome;
    {
        TestRuntime run(TestOptions{.home = appHome.path(), .services = {.keyring = keyring}});
        EXPECT_TRUE(KeyValueStore("settings").putSecret("token", "hunter2"));
    }
    {
        TestRuntime run(TestOptions{.home = appHome.path(), .services = {.keyring = makeDesktopKeyring()}});
        EXPECT_EQ(KeyValueStore("settings").getSecret("token"), "hunter2");
        std::ifstream file((folders().storage / "settings.json").string());
        const std::string written((std::istreambuf_iterator<char>(file)), {});
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written.find("hunter2"), std::string::npos) << written;
    }

    ASSERT_TRUE(keyring->erase("gallery token"));
    EXPECT_EQ(lookup(*keyring), std::nullopt);
}

}  // namespace
}  // namespace varnelt::test
