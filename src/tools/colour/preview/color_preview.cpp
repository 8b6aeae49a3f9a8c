/*
 * Paints a fill into one sprite that is cut out by the preview mask. The public calls make sure
 * that the sprite exists, drop any icon load still waiting, and then paint a plain colour, a
 * gradient or a pattern's icon. Each paint clears what the last one drew and records its kind in
 * `shows_`. A pattern whose icon is not there yet is painted later, from the load's callback.
 */
#include "tools/colour/preview/color_preview.h"

#include <numbers>

#include "catalog/lists/list_proxies.h"
#include "context/context.h"
#include "context/resources/resources.h"
#include "platform/display/bitmap.h"

namespace varnelt::tools {
namespace {

constexpr std::string_view MASK = "editor/color-preview-mask";

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

Size ColorPreview::size() const {
    // The mask's picture sets the size, so every paint fills exactly what the mask can show.
    return context::Resources::instance().getBitmapData(MASK).size();
}

void ColorPreview::onDraw(bool propagate) {
    const Size side = size();
    setBounds(side.width, side.height);
    picture_ = addChild(std::make_shared<Sprite>());
    // Black until the first paint; `shows_` still says `NOTHING` then.
    picture_->graphics().drawRect({0, 0, side.width, side.height}, SolidPaint{0x000000});
    mask_ = addChild(std::make_shared<Bitmap>(context::Resources::instance().getBitmapData(MASK)));
    picture_->setMask(mask_);
    IIGroupable::onDraw(propagate);
    fitDummy();
}

void ColorPreview::fillType(const document::Fill& fill, document::FillType type) {
    // A fill may be given before the first draw, and the painting below needs the sprite.
    if (!picture_) draw();
    // Comes before any painting: an icon that arrived late would otherwise cover the newer fill.
    iconLoad_.cancel();
    switch (type) {
        case document::FillType::COLOR: {
            // An earlier pattern's icon is a child of the sprite, which clearing the graphics
            // alone would leave in place.
            picture_->removeChildren();
            picture_->graphics().clear();
            const Size side = size();
            picture_->graphics().drawRect({0, 0, side.width, side.height}, SolidPaint{fill.color});
            shows_ = Shows::COLOR;
            return;
        }
        case document::FillType::GRADIENT: return paintGradient(fill.gradientType, fill.stops(), fill.angle());
        case document::FillType::PATTERN: {
            const auto patterns = context::Context::instance().facade().retrieveProxy<catalog::PatternListProxy>();
            const auto model = patterns && fill.patternId ? patterns->getById(*fill.patternId) : nullptr;
            // With no list, no id or an unknown id, the earlier picture stays.
            if (!model) return;
            if (model->loaded() && model->icon()) return paintPattern(model->icon().clone());
            // A failed icon leaves the picture as it was.
            model->load(iconLoad_.pending([this](const Result<BitmapData>& icon) {
                // Both the load and the bitmap have to be good: a successful load with an empty
                // bitmap paints nothing.
                if (icon && *icon) paintPattern(*icon);
            }));
            return;
        }
    }
}

void ColorPreview::setFill(const document::Fill& fill) {
    // Returns before `fillType` is reached, so neither the picture nor an icon load under way is
    // touched.
    if (fill.type == document::FillType::PATTERN && !fill.pattern) return;
    fillType(fill, fill.type);
}

void ColorPreview::fillMonoGradient(const document::Fill& fill) {
    if (!picture_) draw();
    iconLoad_.cancel();
    // Only a radial gradient swaps its two ends here. Any other type keeps white first and takes
    // its direction from the fill's angle.
    const bool reversed = fill.inverted && fill.gradientType == GradientType::Radial;
    const Color first = reversed ? 0x000000 : 0xFFFFFF;
    const Color last = reversed ? 0xFFFFFF : 0x000000;
    paintGradient(fill.gradientType, {{first, 1, 0}, {last, 1, 255}}, fill.angle());
}

// Expects the sprite to exist and the waiting icon load to be cancelled, as both callers see to.
// The stops are taken by value because they are moved into the paint.
void ColorPreview::paintGradient(GradientType type, std::vector<GradientStop> stops, double angle) {
    // A gradient without colours shows the default one.
    if (stops.empty()) stops = document::Fill{}.stops();
    const Size side = size();
    const Rect box{0, 0, side.width, side.height};
    picture_->removeChildren();
    picture_->graphics().clear();
    picture_->graphics().drawRect(box, GradientPaint{type, std::move(stops), box, radians(angle)});
    shows_ = Shows::GRADIENT;
}

void ColorPreview::paintPattern(const BitmapData& icon) {
    const Size side = size();
    picture_->removeChildren();
    picture_->graphics().clear();
    // White ground, which shows through wherever the icon is transparent.
    picture_->graphics().drawRect({0, 0, side.width, side.height}, SolidPaint{0xFFFFFF});
    pattern_ = picture_->addChild(std::make_shared<Bitmap>(icon, true));
    // Stretched to the preview's size, whatever the icon's own proportions.
    pattern_->setSize(side.width, side.height);
    shows_ = Shows::PATTERN;
}

void ColorPreview::setFillAlpha(double alpha) {
    // Before the first draw this does nothing, and the value is not kept for later.
    if (picture_) picture_->setAlpha(alpha);
}

}  // namespace varnelt::tools
