#include "platform/host/window_turns.h"

#include <algorithm>
#include <cmath>

namespace varnelt::inline platform {
namespace {

double scaleToFit(Size stage, Size room) {
    return std::min(room.width / stage.width, room.height / stage.height);
}

/// The first place from `start` at which `length` lies within `from` to `to`, or `from` when it is longer.
double within(double start, double length, double from, double to) {
    return std::max(from, std::min(start, to - length));
}

}  // namespace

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
    const Size size{std::max(1.0, std::round(turnedStage.width * scale)),
                    std::max(1.0, std::round(turnedStage.height * scale))};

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
