/*
 * Keeps the gesture's state in a shared binding that the touch router is given once it has a
 * target; destruction disables it and clears its back pointer.
 */
#include "platform/input/transform_gesture.h"

#include "platform/display/display_object.h"
#include "platform/input/touch_router.h"

namespace varnelt::inline platform {

TransformGesture::TransformGesture(InteractiveObject& target) : binding_(std::make_shared<GestureBinding>()) {
    binding_->gesture = this;
    setTarget(target);
    touchRouter().addGesture(binding_);
}

TransformGesture::~TransformGesture() {
    setEnabled(false);
    binding_->gesture = nullptr;
}

void TransformGesture::setTarget(InteractiveObject& target) {
    binding_->target = &target;
    // The new life replaces the former target's, so that only the current target's scope can end
    // it.
    binding_->targetLife.emplace().endWith(target.scope());
    binding_->underWay = false;
}

bool TransformGesture::enabled() const {
    return binding_->enabled;
}

void TransformGesture::setEnabled(bool enabled) {
    binding_->enabled = enabled;
    if (!enabled) binding_->underWay = false;
}

}  // namespace varnelt::inline platform
