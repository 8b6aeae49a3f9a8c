#pragma once

#include "platform/display/display_object.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::inline platform {

/// Shows pixels, which it shares with whoever else holds them. It keeps its size when they are disposed.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapData pixels = {}, bool smoothing = false);

    BitmapData bitmapData() const { return pixels_; }
    void setBitmapData(BitmapData pixels);

    /// Whether the pixels are filtered when they are scaled or turned.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smoothing);

    void paint(Painter& painter) const override;

protected:
    std::optional<Rect> measure() const override;

private:
    BitmapData pixels_;
    Rect rect_;
    bool smoothing_;
};

/// A picture that takes any size without scaling its corners: the edges stretch along their length, and the middle
/// both ways. Writing its width or height changes that size, not its scale, and never below the corners' own.
class NineSliceBitmap : public DisplayObject {
public:
    /// `grid` is the middle slice, in the picture's pixels.
    NineSliceBitmap(BitmapData pixels, const Rect& grid);

    BitmapData bitmapData() const { return pixels_; }

    void setWidth(double width) override;
    void setHeight(double height) override;

    void paint(Painter& painter) const override;

protected:
    std::optional<Rect> measure() const override { return Rect{0, 0, size_.width, size_.height}; }

private:
    BitmapData pixels_;
    Rect grid_;
    Size size_;
};

}  // namespace varnelt::inline platform
