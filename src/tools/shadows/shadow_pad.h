#pragma once

#include <memory>
#include <string_view>

#include "platform/core/geometry.h"
#include "ui/view/view.h"

namespace varnelt::tools {

/// What a shadow pad raises: the shadow's offset from the middle of its preview. `percent` is always 0.
struct ShadowPreviewEvent {
    struct Body {
        double percent = 0;
        double x = 0;
        double y = 0;
    };
    static constexpr Event<Body> POSITION{"ShadowPreviewEvent.Position"};
    // Declared, and never raised.
    static constexpr Event<Body> BLUR{"ShadowPreviewEvent.Blur"};
    static constexpr Event<Body> SPEAD{"ShadowPreviewEvent.Spred"};
};

/// The pad of a shadow editor: a sample (a stamp or a letter) over a backdrop, with its black shadow, which the user
/// drags or nudges with four arrows, at most 40 dp from the middle; a double tap on the sample puts it back. The
/// setters show the layer's values and raise nothing; the user's moves raise `POSITION`. The stamp's pad and the
/// text's differ only in their sample and in the reach of their arrows.
class ShadowPad : public ui::View {
public:
    static constexpr double MAX_OFFSET = 40;  ///< dp, in whole pixels.
    static constexpr double MAX_BLUR = 20;    ///< Pixels.
    static constexpr double MAX_SPREAD = 0.3;
    static constexpr double MARGIN = 20;       ///< dp
    static constexpr double ARROW_SHIFT = 12;  ///< dp

    struct Style {
        std::string_view sample;
        /// The arrows' touch areas, in widths and heights of the arrow.
        double reachX;
        double reachY;
    };
    static constexpr Style STAMPS{"editor/shadow-stamp", 4, 5};
    static constexpr Style TEXTS{"editor/shadow-letter", 3, 4};

    explicit ShadowPad(Style style) : style_(style) {}

    /// The offset from the middle. Not held to the circle.
    void setOffset(Point offset);
    void setBlur(double blur);
    void setSpread(double spread);
    void setShadowAlpha(double alpha);

    Point offset() const;
    /// The side of the square.
    double side() const { return side_; }
    double getWidth() const override { return side_; }
    double getHeight() const override { return side_; }

    /// For whoever checks the pad: the preview, the shadow in it and the arrows, right, down, up, left.
    const std::shared_ptr<Sprite>& preview() const { return preview_; }
    const std::shared_ptr<Bitmap>& shadow() const { return shadow_; }
    const std::shared_ptr<Sprite>& sample() const { return sample_; }
    const std::vector<std::shared_ptr<ui::View>>& arrows() const { return arrows_; }
    /// The blur of the shadow picture, in whole pixels.
    int blurRadius() const { return blurRadius_; }

protected:
    void onBuild() override;
    void onDraw(bool propagate) override;
    void onModelAvailable() override;
    void onDestroy() override;

private:
    Point middle() const;
    /// Held to the circle.
    void moveTo(Point point);
    void report();
    void makeShadow();
    void placeShadow();
    void startDragging();

    Style style_;
    double side_ = 0;
    BitmapData silhouette_;
    std::shared_ptr<Sprite> preview_;
    std::shared_ptr<Sprite> sample_;
    std::shared_ptr<Bitmap> shadow_;
    std::vector<std::shared_ptr<ui::View>> arrows_;
    Point point_;
    int blurRadius_ = 0;
    double spread_ = 0;
    double alpha_ = 1;
    Scope dragging_{scope()};
};

}  // namespace varnelt::tools
