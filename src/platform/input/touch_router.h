#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/input/gesture_recogniser.h"
#include "platform/time/timer.h"

namespace varnelt::inline platform {

class DisplayObject;

/// Where the window and the driver hand in what the fingers do. The first finger down raises the events of `touch.h`
/// and moves the pointer; every finger counts for gestures, which hear of a change before the listeners do.
class TouchRouter {
public:
    static constexpr Duration DOUBLE_CLICK_TIME = 400ms;
    /// How long after its last notch the wheel's gesture ends.
    static constexpr Duration WHEEL_PAUSE = 250ms;

    void press(const TouchPoint& touch);
    /// Fingers that moved together are handed in together. Those that are not down are ignored, here and below.
    void move(const std::vector<TouchPoint>& touches);
    void release(const TouchPoint& touch);
    /// The host took the fingers away: they lift where they are, without a click.
    void cancel();
    /// The wheel at a point: `WHEEL` offers `drag` to what lies there, and if nothing takes it, it pinches and twists
    /// the gestures there without touching anything. Does nothing while a finger is down.
    void turnWheel(Point center, Point drag, double scale, double radians);

    // Behind `startDrag`, `stopDrag` and `TransformGesture`.

    void startDrag(DisplayObject& object, std::optional<Rect> limits);
    void stopDrag(const DisplayObject& object);
    void addGesture(const std::shared_ptr<GestureBinding>& binding) { gestures_.add(binding); }

private:
    struct Drag {
        std::weak_ptr<DisplayObject> object;
        Point offset;
        std::optional<Rect> limits;
    };
    struct Click {
        std::weak_ptr<InteractiveObject> target;
        Point position;
        Duration time;
    };

    Finger* find(int id);
    void lift(int id, bool mayClick);
    void click(const std::shared_ptr<InteractiveObject>& target, Point position);
    void followPointer();
    void endWheelGesture();

    std::vector<Finger> fingers_;
    /// None from when that finger lifts until a new stroke starts.
    std::optional<int> firstFinger_;
    std::optional<Drag> drag_;
    std::optional<Click> lastClick_;
    GestureRecogniser gestures_;
    Scope scope_;
    Timer wheelPause_{WHEEL_PAUSE, 1};
};

/// The running app's.
TouchRouter& touchRouter();

}  // namespace varnelt::inline platform
