#include "platform/host/window_turns.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace varnelt::inline platform {
namespace {

double scaleToFit(Size stage, Size room) {
    return std::min(room.width / stage.width, room.height / stage.height);
}

/// The first place from `start` at which `length` lies within `from` to `to`, or `from` when it is longer.
double within(double start, double length, double from, double to) {
    return std::max(from, std::min(start, to - length));
}

/// Coarser steps than this share of the stage would change the scale too much.
constexpr double FINEST_SHARE = 8;

}  // namespace

Size wholeStepsOf(Size stage, Size room) {
    const double scale = scaleToFit(stage, room);
    const Size rounded{std::max(1.0, std::round(stage.width * scale)), std::max(1.0, std::round(stage.height * scale))};
    const auto common = std::gcd(static_cast<long>(stage.width), static_cast<long>(stage.height));
    if (common <= 0 || stage.width != std::floor(stage.width) || stage.height != std::floor(stage.height)) {
        return rounded;
    }
    const Size step{stage.width / double(common), stage.height / double(common)};
    if (step.width * FINEST_SHARE > stage.width) return rounded;
    const double steps = std::floor(std::min(room.width / step.width, room.height / step.height));
    if (steps < 1) return rounded;
    return {step.width * steps, step.height * steps};
}

Rect WindowTurns::turn(const Rect& content, const FrameMargins& frame, const Rect& room, Size stage, Size turnedStage) {
    if (last_ && last_->to == content) {
        // Back again, unmoved since the last turn.
        std::swap(last_->from, last_->to);
        return last_->to;
    }
    const double extraWidth = frame.left + frame.right;
    const double extraHeight = frame.top + frame.bottom;
    const Size roomForContent{std::max(1.0, room.width - extraWidth), std::max(1.0, room.height - extraHeight)};
    const double scale = std::min(scaleToFit(stage, content.size()), scaleToFit(turnedStage, roomForContent));
    // The fraction of a pixel that the rounding of the scaled size may add, so that a size of whole steps keeps them.
    const Size size = wholeStepsOf(turnedStage, {turnedStage.width * scale + 0.5, turnedStage.height * scale + 0.5});

    // About the frame's centre, rounded towards the top left as the frame's own centre is.
    const Point centre{content.x - frame.left + std::floor((content.width + extraWidth) / 2),
                       content.y - frame.top + std::floor((content.height + extraHeight) / 2)};
    const double frameWidth = size.width + extraWidth;
    const double frameHeight = size.height + extraHeight;
    const double left = within(centre.x - std::floor(frameWidth / 2), frameWidth, room.x, room.right());
    const double top = within(centre.y - std::floor(frameHeight / 2), frameHeight, room.y, room.bottom());
    const Rect turned{left + frame.left, top + frame.top, size.width, size.height};
    last_ = Turn{content, turned};
    return turned;
}

}  // namespace varnelt::inline platform
