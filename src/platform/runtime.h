#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>

#include "platform/core/scope.h"
#include "platform/host/device.h"
#include "platform/host/services.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {

/// Why the host asks the app to end.
enum class QuitReason {
    /// A logout or an interrupt: the app ends, whatever it shows.
    Host,
    /// The user closed the window, and may still be asked about work that would be lost.
    WindowClosed,
};

/// All that differs between the real host and a test.
struct RuntimeOptions {
    DeviceProfile device = DESKTOP;
    Folders folders;
    std::shared_ptr<Clock> clock = makeSystemClock();
    /// None draws a seed from the host.
    std::optional<std::uint64_t> randomSeed;
    IoFaultInjector ioFaults;
    HostServices services;
};

/// One run of the platform. While it lives, `loop()`, `stage()`, `files()`, `device()`, `folders()` and `host()` answer
/// for it; there is one at a time. When it ends, it cancels what is pending, finishes the writes that were asked for
/// and drops all class-wide state, so that a test can start the app again in the same process.
///
/// It needs no display: text and artwork draw off screen unless a window was prepared first.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();

    /// The longest scope there is.
    Scope& scope();

    /// From 0 up to, but not including, 1. Not for secrets.
    double random();

    /// Hands the memory that the app has let go of back to the host at once, as a change of screen should.
    /// Whatever is still held stays as it is.
    void reclaimMemory();

    /// Asks whoever turns the loop to stop, and the process to end with `status`.
    void exit(int status = 0);
    std::optional<int> exitStatus() const;

    /// Asks the app to end, as the host does at logout or on an interrupt, or the user by closing the window. The
    /// app's handler decides whether and when, and then calls `exit`; without one, the run exits at once with status
    /// 0. On the app's thread.
    void requestQuit(QuitReason reason = QuitReason::Host);
    /// Replaces the handler.
    void onQuitRequest(Callback<QuitReason> handler);

    /// This run's one `T`, made on first use: the place for class-wide state. The last one made is the first dropped.
    template <class T>
    T& instanceOf() {
        if (void* instance = find(typeid(T))) return *static_cast<T*>(instance);
        const auto instance = std::make_shared<T>();
        keep(typeid(T), instance);
        return *instance;
    }

    struct State;

private:
    void* find(const std::type_info& type) const;
    void keep(const std::type_info& type, std::shared_ptr<void> instance);

    std::unique_ptr<State> state_;
};

/// The one that is running.
Runtime& runtime();

}  // namespace varnelt::inline platform
