#pragma once

#include <memory>
#include <string_view>

#include "ui/view/static_view.h"

namespace varnelt::ui {

/// Shows one picture, which it shares and never frees. A bound that is not set at the draw becomes the picture's size.
class ImageView : public StaticView {
public:
    /// One white pixel.
    ImageView();
    /// A picture of the interface.
    explicit ImageView(std::string_view name);
    explicit ImageView(BitmapData pixels);
    explicit ImageView(std::shared_ptr<Bitmap> bitmap) : bitmap_(std::move(bitmap)) {}

    /// Before the draw: stretch the picture to that bound.
    void setFillWidth(bool fill) { fillWidth_ = fill; }
    void setFillHeight(bool fill) { fillHeight_ = fill; }

    /// Centres the picture on the origin, now or at the draw. The bounds stay.
    void centerPivot();
    void centerHorizontal();

    void setSmoothing(bool smoothing) override;

    BitmapData bitmapData() const { return bitmap_->bitmapData(); }
    /// The bounds stay.
    void setBitmapData(BitmapData pixels) { bitmap_->setBitmapData(std::move(pixels)); }

protected:
    void onDraw(bool propagate) override;

private:
    std::shared_ptr<Bitmap> bitmap_;
    bool fillWidth_ = false;
    bool fillHeight_ = false;
    bool centerPivot_ = false;
};

}  // namespace varnelt::ui
