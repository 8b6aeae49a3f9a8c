#pragma once

#include "platform/time/tween.h"

namespace varnelt::context {

/// Starts the tweens of the views' openings and closings, on the target's next frame like every tween, with one
/// waiting per target: a tween started here before the last one for the same target has had its first frame replaces
/// that one, which then never plays, whichever properties either moves. Tweens started elsewhere are left alone.
struct STween {
    static void go(DisplayObject& target, Duration duration, const TweenValues& values, TweenOptions options = {});
    /// From `values` to where the target is when the tween starts.
    static void goFrom(DisplayObject& target, Duration duration, const TweenValues& values, TweenOptions options = {});
};

}  // namespace varnelt::context
