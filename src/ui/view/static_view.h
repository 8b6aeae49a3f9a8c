#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "ui/view/view.h"

namespace varnelt::ui {

/// A view whose content is fixed once it is drawn, and which can therefore be flattened into one picture.
class StaticView : public View {
public:
    using Filter = std::variant<BlurFilter, GlowFilter>;

    /// Replaces the content, child views included, with a picture of it: at the stage's quality, or with `highQuality`
    /// at the best there is, where an edge is as grey as the share of each pixel that it covers. Before the first draw
    /// it waits for the end of that draw. The picture keeps the content's label.
    void rasterize(bool highQuality = false);
    /// Flattens a drawn view through `filters`, in order. The picture reaches as far beyond the content as they do.
    void setFilters(const std::vector<Filter>& filters);
    /// Takes the flat picture off the view.
    void clear();

    bool smoothing() const { return smoothing_; }
    virtual void setSmoothing(bool smoothing);

protected:
    void onDraw(bool propagate) override;
    void onDestroy() override;
    /// The picture is ready. The base removes everything else and shows it.
    virtual void onRasterize();

private:
    void flatten(const std::vector<Filter>& filters, bool highQuality = false);

    std::shared_ptr<Bitmap> filteredBitmap_;
    bool rasterizeOnDraw_ = false;
    bool highQualityRaster_ = false;
    bool smoothing_ = false;
};

/// Shows a ready-drawn figure: a background, a touch area, a swatch. It takes the figure's size as its bounds.
class SpriteView : public StaticView {
public:
    explicit SpriteView(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}

    Sprite& sprite() const { return *sprite_; }
    /// Moves the figure's centre to the origin.
    void centerPivot();

protected:
    void afterBuild() override;

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace varnelt::ui
