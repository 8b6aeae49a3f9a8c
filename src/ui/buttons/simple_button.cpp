#include "ui/buttons/simple_button.h"

#include "context/drawing/draw.h"

namespace varnelt::ui {

SimpleButton::SimpleButton() {
    setTouchChildren(false);
    listen(*this, PRESS, [this](const TouchEvent& touch) { onPress(touch); });
    listen(*this, CLICK, [this] { onClick(); });
}

void SimpleButton::select(bool selected) {
    if (std::exchange(selected_, selected) != selected) onSelect();
}

void SimpleButton::onPress(const TouchEvent&) {
    pressed_.cancel();
    stage().addEventListener(RELEASE, pressed_.pending([this](const TouchEvent& touch) {
        pressed_.cancel();
        onRelease(touch);
    }));
    raise(InteractiveViewEvent::TOUCH_DOWN);
}

void SimpleButton::onRelease(const TouchEvent&) {
    if (onStage()) raise(InteractiveViewEvent::TOUCH_UP);
}

void SimpleButton::onClick() {
    raise(InteractiveViewEvent::CLICK);
}

void SimpleButton::onAdded() {
    preventFromScrolling();
    View::onAdded();
}

void SimpleButton::extendHitArea(double w, double h, double offsetX, double offsetY) {
    if (dummyButton_) dummyButton_->removeFromParent();
    const Rect own{offsetX, offsetY, getWidth(), getHeight()};
    dummyButton_ = addChild(context::DrawSprite::drawRect(own.inflated(own.width * w / 2, own.height * h / 2)));
}

void SimpleButton::fitDummy() {
    extendHitArea(0, 0);
}

void TwoStateButton::onDraw(bool propagate) {
    IIGroupable::onDraw(propagate);
    showActive(isSelected());
}

void TwoStateButton::onPress(const TouchEvent& touch) {
    IIGroupable::onPress(touch);
    showActive(true);
}

void TwoStateButton::onRelease(const TouchEvent& touch) {
    IIGroupable::onRelease(touch);
    // After a tap the owner decides anew. A finger that slid off has changed nothing, so a ticked box stays ticked;
    // nor does a tap on the selected member of a group, which keeps its selection.
    showActive(isSelected() && (touch.target.get() != this || inGroup()));
}

void TwoStateButton::onSelect() {
    if (isDrawn()) showActive(isSelected());
    if (inGroup()) isSelected() ? disable() : enable();
}

}  // namespace varnelt::ui
