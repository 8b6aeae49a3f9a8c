#pragma once

#include <optional>

#include "platform/core/geometry.h"

namespace varnelt::inline platform {

/// The window's frame around its content: what the window manager adds on each side, in screen pixels.
struct FrameMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// The largest size of exactly the stage's shape, in whole pixels, that `room` holds: a whole number of the stage's
/// smallest steps (9 × 16 for 540 × 960). A window manager that keeps the aspect takes such a size as it is, where it
/// would move another by a pixel. A stage whose steps are coarse gets its scaled size, rounded.
Size wholeStepsOf(Size stage, Size room);

/// Where a window goes when the stage turns, so that it stays where the user put it. The turned window keeps the
/// stage's scale and its frame's centre, and moves only as far as it must to stay on the screen; where the turned
/// stage would not fit at that scale, it takes the largest that fits. Its size is whole steps of the stage's shape
/// (`wholeStepsOf`), so that a window manager that keeps the aspect leaves it as it is. Turning back, with the window
/// as the turn left it, gives exactly the geometry that it had before. Private to the platform.
class WindowTurns {
public:
    /// The content's geometry for a stage of `turnedStage`, from the window's content at `content` showing a stage of
    /// `stage`. `room` is the screen's area for windows. All in whole screen pixels.
    Rect turn(const Rect& content, const FrameMargins& frame, const Rect& room, Size stage, Size turnedStage);

private:
    struct Turn {
        Rect from;
        Rect to;
    };
    std::optional<Turn> last_;
};

}  // namespace varnelt::inline platform
