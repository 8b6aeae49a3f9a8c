/*
 * Gives the root of the display tree its logical size and turns it between portrait and landscape.
 */
#include "platform/display/stage.h"

#include "platform/core/arithmetic.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {

Stage::Stage(Size portraitSize) : portraitSize_(portraitSize) {
    // The root has no parent to take this from; its descendants derive theirs from it.
    onStage_ = true;
}

int Stage::stageWidth() const {
    return toInt(orientation_ == Orientation::Portrait ? portraitSize_.width : portraitSize_.height);
}

int Stage::stageHeight() const {
    return toInt(orientation_ == Orientation::Portrait ? portraitSize_.height : portraitSize_.width);
}

void Stage::lockOrientation(Orientation orientation) {
    // Cancelled before the comparison, so that asking for the present orientation revokes a turn
    // still waiting.
    turning_.cancel();
    if (orientation == orientation_) return;
    loop().nextFrame(turning_.pending([this, orientation] {
        orientation_ = orientation;
        ++changes_;
        dispatch(RESIZE);
    }));
}

std::uint64_t Stage::revision() const {
    return changes_ + BitmapData::writeCount();
}

}  // namespace varnelt::inline platform
