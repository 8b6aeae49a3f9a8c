#pragma once

#include <memory>

#include "platform/core/geometry.h"
#include "platform/core/object.h"

namespace varnelt::inline platform {

class InteractiveObject;
struct GestureBinding;

/// What the fingers did since the last report.
struct TransformStep {
    Point pan;  ///< In stage pixels.
    double scale = 1;
    double rotation = 0;  ///< Radians, clockwise.
    Point center;         ///< Of the fingers, on the stage.
};

/// Recognises one finger panning, and two panning, pinching and twisting, on its target or anything inside it.
/// One finger begins it only past a threshold, so a tap yields nothing, and it never swallows a press, release or
/// click. It places no listener on its target, and does not keep it alive. Where several could begin, only one does:
/// the one with the innermost target, and of those the newest.
class TransformGesture : public Object {
public:
    /// The travel up to the threshold is not lost: it comes as the first `CHANGED`. During `BEGAN` the
    /// pointer still reads where that travel started.
    static constexpr Event<TransformStep> BEGAN{"gestureBegan"};
    static constexpr Event<TransformStep> CHANGED{"gestureChanged"};
    static constexpr Event<> ENDED{"gestureEnded"};

    explicit TransformGesture(InteractiveObject& target);
    ~TransformGesture() override;

    /// Retargeting and switching off drop a gesture that is under way, without `ENDED`.
    void setTarget(InteractiveObject& target);
    bool enabled() const;
    void setEnabled(bool enabled);

private:
    std::shared_ptr<GestureBinding> binding_;
};

}  // namespace varnelt::inline platform
