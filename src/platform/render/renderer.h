#pragma once

#include <memory>

#include "platform/core/geometry.h"
#include "platform/image/bitmap_data.h"

class QImage;

namespace varnelt::inline platform {

class PictureCache;
class Stage;

/// Paints the stage for a screen. Keep one for as long as the window lives: it holds the pixels of text and vector
/// artwork from one frame to the next. Private to the platform and its driver.
class Renderer {
public:
    /// What shows where the stage has no content.
    static constexpr Color BACKGROUND = 0xFFFFFF;

    Renderer();
    ~Renderer();

    /// Paints the stage's whole rectangle, and leaves the rest of `target` (the bars beside it) as it is.
    /// `target` is `Format_RGB32` or `Format_ARGB32_Premultiplied`; its device pixel ratio plays no part.
    /// `toPixels` scales and shifts stage coordinates to the target's pixels.
    void paint(const Stage& stage, QImage& target, const Matrix& toPixels);

    /// What a screen of `scale` times the stage's size would show.
    Result<BitmapData> snapshot(const Stage& stage, double scale = 1);

private:
    std::unique_ptr<PictureCache> pictures_;
};

}  // namespace varnelt::inline platform
