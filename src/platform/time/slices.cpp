#include "platform/time/slices.h"

#include <memory>

#include "platform/runtime.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

struct Slicing {
    std::function<bool()> step;
    Callback<> done;
    Duration slice;
};

void next(const std::shared_ptr<Slicing>& work);

void runSlice(const std::shared_ptr<Slicing>& work) {
    const Duration end = loop().workTime() + work->slice;
    do {
        if (!work->done.active()) return;
        if (!work->step()) return work->done();
    } while (loop().workTime() < end);
    next(work);
}

void next(const std::shared_ptr<Slicing>& work) {
    // The run's own scope, so that a step is never called once its caller has given up: `done` tells that first.
    loop().nextFrame(runtime().scope().pending([work] { runSlice(work); }));
}

}  // namespace

void inSlices(std::function<bool()> step, Callback<> done, Duration slice) {
    next(std::make_shared<Slicing>(Slicing{std::move(step), std::move(done), slice}));
}

}  // namespace varnelt::inline platform
