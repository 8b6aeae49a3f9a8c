/*
 * Puts handles around a frame and turns the travel of a held handle into the frame's new size and
 * position. A press records the frame's box and the pointer; the frame loop and the release then
 * work from that record, not from the previous step. The two axes are computed apart as spans,
 * `fit` of the subclass settles the final size, and `update` brings the handles back to the frame.
 */
#include "canvas/decorators/constraint_decorators.h"

#include <algorithm>
#include <limits>

#include "context/context.h"
#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "platform/input/touch.h"
#include "platform/time/event_loop.h"

namespace varnelt::canvas {
namespace {

/// Half the side of a handle's touch square.
constexpr double OFFSET = 30;

constexpr std::string_view CORNER_IMAGE = "editor/uniform-scale-point";
constexpr std::string_view LEFT_EDGE_IMAGE = "editor/freeform-horizontal-point";
constexpr std::string_view TOP_EDGE_IMAGE = "editor/freeform-vertical-point";

/// One axis of a frame, of which one end is held by a handle.
struct Span {
    // -1 when the handle holds the start, 1 when it holds the end, 0 when it leaves this axis
    // alone. Start and length are those at the press.
    int side;
    double start;
    double length;
    // The far side of the area, whose near side is 0. Empty when the frame is unconstrained.
    std::optional<double> limit;

    // The greatest length with the other end fixed. From 50, 100 long, in an area of 400: a handle
    // on the start has room for 150, one on the end for 350.
    double room() const {
        if (side == 0) return length;
        if (!limit) return std::numeric_limits<double>::infinity();
        return side < 0 ? start + length : *limit - start;
    }
    /// Where the picture is too small for the shortest length, staying inside it comes first.
    double lengthAfter(double travel, double shortest) const {
        // Multiplying by the side turns travel into growth: the left handle moved by -20 makes a
        // length of 100 into 120.
        return side == 0 ? length : std::min(std::max(length + side * travel, shortest), room());
    }
    // Holding the start keeps the far end still: 50 and 100 shortened to 80 gives a start of 70.
    double startFor(double newLength) const { return side < 0 ? start + length - newLength : start; }
};

}  // namespace

ConstraintDecorator::ConstraintDecorator(Sprite& handleContainer, std::initializer_list<HandleLook> handles)
    : handleContainer_(handleContainer.weak<Sprite>()) {
    for (const HandleLook& look : handles) {
        const auto view = std::make_shared<Sprite>();
        // Centred on the view's origin, so that `follow` can put that origin right on the edge or
        // corner.
        view->addChild(context::DrawShape::drawRect(Rect{}.inflated(dp(OFFSET), dp(OFFSET))));
        const BitmapData image = context::Resources::instance().getBitmapData(look.image);
        const auto picture = view->addChild(std::make_shared<Bitmap>(image, true));
        picture->setScale(look.scale.x, look.scale.y);
        // A mirrored picture extends to the negative side of its position, so the shift takes the
        // sign of the scale: 20 wide at -1, it is put at 10 and covers 10 down to -10.
        picture->setPosition(-look.scale.x * image.width() / 2, -look.scale.y * image.height() / 2);
        handles_.push_back({look.side, view});
    }
}

void ConstraintDecorator::decorate(Sprite& frame) {
    setDecorated(frame);
    if (const auto container = handleContainer_.lock()) {
        for (const Handle& handle : handles_) container->addChild(handle.view);
    }
    follow();
    enable();
}

void ConstraintDecorator::enable() {
    enabled_.cancel();
    for (const Handle& handle : handles_) {
        // The listener refers to the element inside `handles_`, so that vector must not change
        // after the constructor has filled it.
        handle.view->addEventListener(PRESS, enabled_.pending([this, &handle] { handlePointPress(handle); }));
    }
}

void ConstraintDecorator::disable() {
    enabled_.cancel();
    // This also drops a resize in progress, without a `DECORATE_END`.
    pressed_.cancel();
}

void ConstraintDecorator::destroy() {
    // This calls `disable` and forgets the frame; the views still hang in the handle container and
    // are taken out below.
    IDecorator::destroy();
    for (const Handle& handle : handles_) handle.view->removeFromParent();
}

void ConstraintDecorator::follow() {
    const auto frame = decorated();
    if (!frame) return;
    const Rect box = frame->boundsInParent();
    for (const auto& [side, view] : handles_) {
        // Side {1, 0} on a box from 0 to 100 gives x = 50 + 50 = 100, and y at the middle.
        view->setPosition(box.center() + Point{side.x * box.width / 2, side.y * box.height / 2});
    }
}

void ConstraintDecorator::handlePointPress(const Handle& handle) {
    const auto frame = decorated();
    const auto container = handleContainer_.lock();
    if (!frame || !container) return;

    // The box and pointer at the press are copied. As travel is counted from there, a finger that
    // overshoots a limit and comes back finds the edge under it again.
    const auto followFinger = [this, &handle, atPress = frame->boundsInParent(), origin = container->pointer()] {
        if (const auto space = handleContainer_.lock()) resize(handle, atPress, space->pointer() - origin);
    };
    pressed_.cancel();
    loop().everyFrame(pressed_.pending([this, followFinger] {
        followFinger();
        dispatch(DecoratorEvent::SCALE, {});
    }));
    // Listened for on the stage, since the finger may be off the handle when it lifts.
    stage().addEventListener(RELEASE, pressed_.pending([this, followFinger] {
        pressed_.cancel();
        // The finger may have moved since the last frame.
        followFinger();
        dispatch(DecoratorEvent::DECORATE_END, {});
    }));
}

void ConstraintDecorator::resize(const Handle& handle, const Rect& atPress, Point travel) {
    const auto frame = decorated();
    // An empty box has no shape to keep: the uniform `fit` divides by its height.
    if (!frame || atPress.empty()) return;

    const auto& area = constraints();
    const Span across{handle.side.x, atPress.x, atPress.width, area ? std::optional(area->width) : std::nullopt};
    const Span down{handle.side.y, atPress.y, atPress.height, area ? std::optional(area->height) : std::nullopt};
    // The width of the handle's view is the lower bound on both axes.
    const double shortest = handle.view->width();
    const Size wanted{across.lengthAfter(travel.x, shortest), down.lengthAfter(travel.y, shortest)};
    const Size size = fit(wanted, atPress.size(), {across.room(), down.room()});

    frame->setSize(size.width, size.height);
    frame->setPosition(across.startFor(size.width), down.startFor(size.height));
    // Moves the handles of this decorator and the inner ones. Outer ones follow when the event
    // that comes next reaches them.
    update();
}

UniformConstraintDecorator::UniformConstraintDecorator(Sprite& handleContainer)
    : ConstraintDecorator(
          handleContainer,
          {{{-1, -1}, CORNER_IMAGE}, {{-1, 1}, CORNER_IMAGE}, {{1, -1}, CORNER_IMAGE}, {{1, 1}, CORNER_IMAGE}}) {}

// The wanted width is ignored. A 200 by 100 frame pulled to a height of 150 asks for a width of
// 300; with room for 240 it becomes 240 by 120. The second case only lowers the height, so it
// stays within its own room too.
Size UniformConstraintDecorator::fit(Size wanted, Size atPress, Size room) const {
    // The finger's height decides, until the width that follows from it meets the side of the area.
    const double ratio = atPress.width / atPress.height;
    const double width = wanted.height * ratio;
    return width <= room.width ? Size{width, wanted.height} : Size{room.width, room.width / ratio};
}

// The right and bottom handles reuse the pictures of the left and top ones, mirrored by a scale of
// -1.
NonUniformConstraintDecorator::NonUniformConstraintDecorator(Sprite& handleContainer)
    : ConstraintDecorator(handleContainer, {{{-1, 0}, LEFT_EDGE_IMAGE},
                                            {{1, 0}, LEFT_EDGE_IMAGE, {-1, 1}},
                                            {{0, -1}, TOP_EDGE_IMAGE},
                                            {{0, 1}, TOP_EDGE_IMAGE, {1, -1}}}) {}

}  // namespace varnelt::canvas
