#include "context/drawing/stween.h"

#include <map>

#include "platform/core/object.h"
#include "platform/runtime.h"
#include "platform/time/event_loop.h"

namespace varnelt::context {
namespace {

/// The tweens that have not had their first frame yet, by target. Each entry goes on the next frame, so a target that
/// is gone leaves nothing behind; the key is never followed.
class Waiting : public Object {
public:
    void hold(const DisplayObject& target, TweenHandle tween) {
        const auto [entry, fresh] = tweens_.try_emplace(&target);
        entry->second = std::move(tween);
        if (fresh) loop().nextFrame(pending([this, key = &target] { tweens_.erase(key); }));
    }

    void cancel(const DisplayObject& target) {
        if (const auto entry = tweens_.find(&target); entry != tweens_.end()) entry->second.cancel();
    }

private:
    std::map<const DisplayObject*, TweenHandle> tweens_;
};

Waiting& waiting() {
    return runtime().instanceOf<Waiting>();
}

}  // namespace

void STween::go(DisplayObject& target, Duration duration, const TweenValues& values, TweenOptions options) {
    waiting().cancel(target);
    waiting().hold(target, Tween::to(target, duration, values, std::move(options)));
}

void STween::goFrom(DisplayObject& target, Duration duration, const TweenValues& values, TweenOptions options) {
    waiting().cancel(target);
    waiting().hold(target, Tween::from(target, duration, values, std::move(options)));
}

}  // namespace varnelt::context
