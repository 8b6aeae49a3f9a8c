#pragma once

#include <string_view>

#include "platform/display/sprite.h"
#include "platform/time/timer.h"

namespace varnelt::ui {

/// A picture of the interface that turns about its centre, which lies on the origin.
class Spinner : public Sprite {
public:
    enum class Direction { Clockwise, Anticlockwise };

    Spinner(std::string_view picture, Direction direction);

    void start();
    void stop() { ticker_.stop(); }
    /// Of the upright picture.
    double diameter() const { return diameter_; }

private:
    double step_;
    double diameter_;
    FrameTicker ticker_;
};

}  // namespace varnelt::ui
