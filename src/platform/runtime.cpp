/*
 * Builds and tears down the one running platform, and lets free functions such as loop() and
 * files() reach it through two raw pointers. Constructing a Runtime sets these; before that, and
 * once it is destroyed, the accessors throw std::logic_error. Class-wide objects are listed in the
 * order in which they were made, found by type and dropped from the back. Teardown has a fixed
 * order: the scope, the stage, the class-wide objects, then the loop and the files.
 */
#include "platform/runtime.h"

#include <malloc.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "platform/display/stage.h"
#include "platform/host/qt_application.h"

namespace varnelt::inline platform {

struct Runtime::State {
    struct Instance {
        const std::type_info* type;
        std::shared_ptr<void> value;
    };

    explicit State(RuntimeOptions given)
        : options(std::move(given)),
          random(options.randomSeed ? *options.randomSeed : std::random_device{}()),
          files(options.ioFaults),
          loop(options.clock),
          stage(std::make_shared<Stage>(options.device.screen)) {}

    RuntimeOptions options;
    std::mt19937_64 random;
    FileSystem files;
    EventLoop loop;  // After `files`, which its last jobs still use.
    std::shared_ptr<Stage> stage;
    std::vector<Instance> instances;
    std::optional<int> exitStatus;
    Callback<QuitReason> quitHandler;
    Scope scope;
};

namespace {

Runtime* current = nullptr;
Runtime::State* currentState = nullptr;

Runtime::State& state() {
    if (!currentState) throw std::logic_error("No runtime is running");
    return *currentState;
}

}  // namespace

Runtime::Runtime(RuntimeOptions options) {
    if (current) throw std::logic_error("A runtime is running already");
    startQt(Display::Offscreen);
    state_ = std::make_unique<State>(std::move(options));
    // Set only once the state is complete: if its construction throws, both pointers are still
    // null and another Runtime can be made.
    current = this;
    currentState = state_.get();
}

Runtime::~Runtime() {
    state_->scope.end();
    // Nothing hears of being taken off the stage now: what it would answer with is already gone.
    const auto silence = [](const auto& self, DisplayObject& object) -> void {
        object.scope().end();
        object.removeAllEventListeners();
        if (const auto* container = dynamic_cast<const Sprite*>(&object)) {
            // Walks a copy of the list, so that a child leaving its container meanwhile cannot
            // invalidate the loop.
            for (const auto& child : std::vector(container->displayChildren())) self(self, *child);
        }
    };
    silence(silence, *state_->stage);
    state_->stage->removeChildren();

    while (!state_->instances.empty()) {
        // Out of the list before it is destroyed: a destructor that calls instanceOf finds the
        // list intact, and what it adds is dropped by a later turn.
        const auto last = std::move(state_->instances.back().value);
        state_->instances.pop_back();
    }
    // The pointers are cleared only afterwards, so that code run while the members are destroyed
    // can still call files().
    state_.reset();
    current = nullptr;
    currentState = nullptr;
}

Scope& Runtime::scope() {
    return state_->scope;
}

double Runtime::random() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. A draw
    // of 2^63 gives 2^52 and so 0.5; the largest draw gives 1 - 2^-53.
    return static_cast<double>(state_->random() >> 11) * 0x1p-53;
}

void Runtime::reclaimMemory() {
    malloc_trim(0);
}

void Runtime::exit(int status) {
    // The first status stands: after exit(3), exit(0) still wakes the loop but leaves 3.
    if (!state_->exitStatus) state_->exitStatus = status;
    state_->loop.post(state_->scope.pending([] {}));  // Wakes whoever turns the loop.
}

void Runtime::requestQuit(QuitReason reason) {
    if (state_->quitHandler.active()) return state_->quitHandler(reason);
    exit(0);
}

void Runtime::onQuitRequest(Callback<QuitReason> handler) {
    state_->quitHandler = std::move(handler);
}

std::optional<int> Runtime::exitStatus() const {
    return state_->exitStatus;
}

void* Runtime::find(const std::type_info& type) const {
    for (const State::Instance& instance : state_->instances) {
        if (*instance.type == type) return instance.value.get();
    }
    return nullptr;
}

void Runtime::keep(const std::type_info& type, std::shared_ptr<void> instance) {
    state_->instances.push_back({&type, std::move(instance)});
}

Runtime& runtime() {
    state();
    return *current;
}

EventLoop& loop() {
    return state().loop;
}

Stage& stage() {
    return *state().stage;
}

FileSystem& files() {
    return state().files;
}

const DeviceProfile& device() {
    return state().options.device;
}

const Folders& folders() {
    return state().options.folders;
}

const HostServices& host() {
    return state().options.services;
}

}  // namespace varnelt::inline platform
