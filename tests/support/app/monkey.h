#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "platform/host/device.h"
#include "support/driver.h"

namespace varnelt::test {

/// Random fingers and keys on whatever is on screen: taps, double taps, holds, drags, pinches, typing, the back key,
/// answers to file dialogs, and stretches in which it does not wait for loads and tweens to end. The same seed makes
/// the same actions on the same screens.
class Monkey {
public:
    /// `photo` is what it picks when a file dialog, library or camera asks for a picture.
    Monkey(TestRuntime& run, Driver& driver, std::uint64_t seed, Path photo);

    /// One action. What the driver cannot do (a target that went away, typing without an input) is passed over;
    /// anything else that is thrown, such as an exception that reached the loop, goes on to the caller.
    void act();

    /// How many of each kind of action it made.
    const std::map<std::string, int>& counts() const { return counts_; }
    /// The last actions, oldest first, one a line, as the driver's commands spell them.
    std::string recent() const;

private:
    double uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    /// Somewhere inside a random thing that a finger can reach, or anywhere on the stage.
    Point somewhere();
    Point anywhere();
    void note(std::string action);

    TestRuntime& run_;
    Driver& driver_;
    std::mt19937_64 random_;
    Path photo_;
    bool waiting_ = true;
    std::map<std::string, int> counts_;
    std::deque<std::string> recent_;
};

struct MonkeyRun {
    DeviceProfile device = PHONE;
    std::uint64_t seed = 1;
    int actions = 100;
    /// Told of every restart, and every `progressEvery` actions, for long runs.
    std::function<void(const std::string&)> progress;
    int progressEvery = 1000;
};

struct MonkeyOutcome {
    std::map<std::string, int> counts;
    /// Runs that the monkey itself ended by leaving the app, after which it started the app again.
    int restarts = 0;
    /// Still pictures that were saved, and opened in the editor again at the end.
    int reopened = 0;
    /// The screens that it came to, by their view's class, and after how many actions each came first.
    std::map<std::string, int> reached;
};

/// A monkey in a fresh home, with the online gallery on a test server of this machine, restarting the app whenever it
/// is left. At the end the back key or a visible button
/// must lead to the create screen, and every still picture that was saved must open in the editor again.
/// Throws, with the seed and the last actions, when anything fails.
MonkeyOutcome runMonkey(const MonkeyRun& run);

/// Whether the create screen shows and takes touches.
bool onCreateScreen(const Driver& driver);
/// With the back key, and with the buttons that close what covers the screen. False when the create screen stays out
/// of reach.
bool returnToCreate(Driver& driver);

}  // namespace varnelt::test
