/*
 * Turns a picture about its centre by 9 degrees on each frame tick, one way or the other, until it
 * is stopped.
 */
#include "ui/dialogs/spinner.h"

#include "context/resources/resources.h"

namespace varnelt::ui {
namespace {

constexpr double DEGREES_PER_FRAME = 9;

}  // namespace

Spinner::Spinner(std::string_view picture, Direction direction)
    : step_(direction == Direction::Clockwise ? DEGREES_PER_FRAME : -DEGREES_PER_FRAME) {
    const auto bitmap = addChild(std::make_shared<Bitmap>(context::Resources::instance().getBitmapData(picture), true));
    // Puts the bitmap's centre on the origin, about which the sprite turns; otherwise it would
    // swing round a corner.
    bitmap->setPosition(-bitmap->width() / 2, -bitmap->height() / 2);
    diameter_ = bitmap->height();
}

void Spinner::start() {
    ticker_.start(pending([this] { setRotation(rotation() + step_); }));
}

}  // namespace varnelt::ui
