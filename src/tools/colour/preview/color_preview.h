#pragma once

#include <memory>

#include "document/style/fill.h"
#include "ui/buttons/simple_button.h"

namespace varnelt::tools {

/// The small button that shows a fill, cut to the shape of the preview mask: a colour, a gradient or a pattern's
/// icon. It only paints and reports taps (`SELECT` in a group, `CLICK` out of one); it never changes a fill. Being
/// selected changes nothing in its look.
class ColorPreview : public ui::IIGroupable {
public:
    /// Paints the fill as that kind, whatever its own: a pattern's icon is loaded if need be. A pattern id that names
    /// no pattern paints nothing.
    void fillType(const document::Fill& fill, document::FillType type);
    /// Paints the fill as its own kind. A pattern is painted only once its movie is loaded.
    void setFill(const document::Fill& fill);
    /// White to black along the fill's gradient, or black to white for an inverted radial one.
    void fillMonoGradient(const document::Fill& fill);
    void setFillAlpha(double alpha);

    /// What the picture shows now, for whoever checks it.
    enum class Shows { NOTHING, COLOR, GRADIENT, PATTERN };
    Shows shows() const { return shows_; }

protected:
    void onDraw(bool propagate) override;

private:
    void paintGradient(GradientType type, std::vector<GradientStop> stops, double angle);
    void paintPattern(const BitmapData& icon);
    Size size() const;

    std::shared_ptr<Sprite> picture_;
    std::shared_ptr<Bitmap> pattern_;
    std::shared_ptr<DisplayObject> mask_;
    Shows shows_ = Shows::NOTHING;
    /// The icon that a pattern waits for; a later paint cancels it.
    Scope iconLoad_{scope()};
};

}  // namespace varnelt::tools
