#pragma once

#include <cstdint>

#include "platform/display/sprite.h"

namespace varnelt::inline platform {

enum class Orientation { Portrait, Landscape };
enum class RenderQuality { Low, Medium, High };

/// The root of the display list. It is logical: its size is the device profile's, whatever the window's is.
/// Switching its `touchChildren` off blocks touches for the whole app.
class Stage : public Sprite {
public:
    static constexpr Event<> RESIZE{"resize"};
    /// The back key; Escape on a keyboard.
    static constexpr Event<> BACK_KEY{"backKey"};
    /// The app came to the front, or left it.
    static constexpr Event<> ACTIVATE{"activate"};
    static constexpr Event<> DEACTIVATE{"deactivate"};

    explicit Stage(Size portraitSize);

    int stageWidth() const;
    int stageHeight() const;

    Orientation orientation() const { return orientation_; }
    /// When that is a turn, the stage swaps its sides on the next frame and raises `RESIZE`.
    void lockOrientation(Orientation orientation);

    RenderQuality quality() const { return quality_; }
    void setQuality(RenderQuality quality) { quality_ = quality; }

    /// Where the first finger is, or last was. Input keeps it up to date.
    Point pointerPosition() const { return pointer_; }
    void setPointerPosition(Point position) { pointer_ = position; }

    /// Changes whenever the stage may look different. While it stands still, there is nothing to repaint.
    std::uint64_t revision() const;

private:
    friend class DisplayObject;

    Size portraitSize_;
    Orientation orientation_ = Orientation::Portrait;
    RenderQuality quality_ = RenderQuality::Medium;
    Point pointer_;
    std::uint64_t changes_ = 0;
    Scope turning_{scope()};
};

/// The running app's stage.
Stage& stage();

}  // namespace varnelt::inline platform
