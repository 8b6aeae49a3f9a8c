#pragma once

#include <cstddef>
#include <optional>

#include "platform/core/scope.h"
#include "platform/time/duration.h"

namespace varnelt::inline platform {

class DisplayObject;
class Object;

enum class Ease { Linear, QuadOut, QuadInOut, SineOut, QuintOut };

/// How far a movement has come when `progress` (0..1) of its time has passed.
double ease(Ease curve, double progress);

struct TweenValues {
    std::optional<double> x, y, width, height, scaleX, scaleY, rotation, alpha;
    /// Alpha that also drives visibility: the object is hidden exactly while it is 0.
    std::optional<double> autoAlpha;
};

struct TweenOptions {
    Ease ease = Ease::QuadOut;
    Duration delay{};
    /// Runs after the first; `Tween::FOREVER` never ends.
    int repeat = 0;
    /// Every second run goes backwards.
    bool yoyo = false;
    Callback<> onStep;
    Callback<> onComplete;
};

/// One tween, to stop it alone. Copies share it; an empty one stands for none.
class TweenHandle {
public:
    TweenHandle() = default;
    /// Stops the tween where it is; one that has not started changes nothing.
    void cancel() const { frame_.cancel(); }
    bool active() const { return frame_.active(); }

private:
    friend class Tween;
    explicit TweenHandle(Callback<> frame) : frame_(std::move(frame)) {}
    Callback<> frame_;
};

/// Animation of display properties.
///
///     Tween::to(*panel, 0.4s, {.y = 0, .alpha = 1}, {.onComplete = pending([this] { opened(); })});
///
/// A tween changes nothing until the next frame, and ends on the exact value. It takes its properties from earlier
/// tweens of the same object; one that is left with none is cancelled. It does not keep its target alive, and ends
/// with the target's scope. A cancelled tween never calls back.
class Tween {
public:
    static constexpr int FOREVER = -1;

    static TweenHandle to(DisplayObject& target, Duration duration, const TweenValues& values,
                          TweenOptions options = {});
    /// From `values` to where the object is when the tween starts.
    static TweenHandle from(DisplayObject& target, Duration duration, const TweenValues& values,
                            TweenOptions options = {});
    /// Animates any other number, handing each step to `apply`. It replaces `owner`'s earlier tween of this kind.
    static void number(Object& owner, Duration duration, double from, double to, Callback<double> apply,
                       TweenOptions options = {});

    /// Stops every tween of `target` where it is, also one that has not started.
    static void cancel(const Object& target);
    static bool isTweening(const Object& target);
    static std::size_t liveCount();
};

}  // namespace varnelt::inline platform
