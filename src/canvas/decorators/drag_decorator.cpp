/*
 * Turns a press on the container into a drag and reports it by events. A press starts a check on
 * every frame and a release listener, both in `pressed_`; the check measures travel until the drag
 * starts, and after that only reports.
 */
#include "canvas/decorators/drag_decorator.h"

#include <algorithm>

#include "context/context.h"
#include "platform/input/touch.h"
#include "platform/time/event_loop.h"

namespace varnelt::canvas {
namespace {

constexpr double DRAG_THRESHOLD = 10;

}  // namespace

void DragDecorator::decorate(Sprite& container) {
    setDecorated(container);
    enable();
}

void DragDecorator::enable() {
    enabled_.cancel();
    if (const auto container = decorated()) {
        container->addEventListener(PRESS, enabled_.pending([this] { handlePress(); }));
    }
}

void DragDecorator::disable() {
    enabled_.cancel();
    stopDragging();
}

void DragDecorator::handlePress() {
    stopDragging();
    pressOrigin_ = stage().pointerPosition();
    loop().everyFrame(pressed_.pending([this] { handleEnterFrame(); }));
    stage().addEventListener(RELEASE, pressed_.pending([this] {
        stopDragging();
        dispatch(DecoratorEvent::DECORATE_END, {.redraw = false});
    }));
}

void DragDecorator::handleEnterFrame() {
    const auto container = decorated();
    if (!container) return stopDragging();
    if (dragging_) return dispatch(DecoratorEvent::TRANSLATE, {.redraw = false});

    const Point travel = stage().pointerPosition() - pressOrigin_;
    // The larger axis counts, so the dead zone is a square around the press.
    if (std::max(std::abs(travel.x), std::abs(travel.y)) <= dp(DRAG_THRESHOLD)) return;
    std::optional<Rect> limits;
    if (const auto& area = constraints()) {
        // The limits apply to the container's position: 300 wide in an area of 400, its x runs
        // from 0 to 100. One larger than the area gets 0 and stays at the origin.
        limits = {0, 0, std::max(area->width - container->width(), 0.0),
                  std::max(area->height - container->height(), 0.0)};
    }
    dragging_ = true;
    startDrag(*container, limits);
    dispatch(DecoratorEvent::DECORATE_BEGIN, {});
}

void DragDecorator::stopDragging() {
    pressed_.cancel();
    const auto container = decorated();
    // `stopDrag` runs only for a drag that was started, and the flag clears even when the
    // container is gone.
    if (std::exchange(dragging_, false) && container) stopDrag(*container);
}

}  // namespace varnelt::canvas
