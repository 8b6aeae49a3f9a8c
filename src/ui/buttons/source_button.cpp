/*
 * Builds a square photo-source button in two steps. The constructor only looks up the icon and the
 * label, drawing creates the views, and being added to a parent places them from their measured
 * sizes. Placing uses the views that drawing made, so drawing has to come first. The backdrop is
 * kept in the app's resources under one key, not in the button.
 */
#include "ui/buttons/source_button.h"

#include <cctype>

#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

constexpr std::string_view BACKGROUND_ID = "sourceButtonBackground";
constexpr double BACKGROUND_ALPHA = 0.6;
constexpr double BACKGROUND_RADIUS = 8;
constexpr double SOURCE_LABEL_SIZE = 24;
/// The label and the icon share the height left over, the label's margin counted two and a half times.
constexpr double SOURCE_MARGIN_SHARES = 2.5;

struct Face {
    std::string_view icon;
    std::string_view label;
};
Face faceOf(PhotoSource source) {
    switch (source) {
        case PhotoSource::CAMERA: return {"gallery/take-shot-icon", "TAKE\nA SHOT"};
        case PhotoSource::LIBRARY: return {"gallery/gallery-icon", "MY PHOTO\nGALLERY"};
        case PhotoSource::INSTAGRAM: return {"gallery/instagram-icon", "INSTAGRAM\nPICTURES"};
        case PhotoSource::FACEBOOK: return {"gallery/facebook-icon", "FACEBOOK\nALBUMS"};
    }
    // All four sources return above, so only a value outside the enumerators gets here.
    return {};
}

/// Drawn by the first button of a run, and shared by all.
BitmapData sharedBackground(int size) {
    auto& resources = context::Resources::instance();
    // The key holds no size, so the backdrop keeps the size that the first button asked for.
    if (resources.hasStoredBitmap(BACKGROUND_ID)) return resources.getStoredBitmapData(BACKGROUND_ID);
    BitmapData pixels = BitmapData::transparent(size, size).orEmpty();
    if (pixels) {
        // Painted fully opaque: the see-through look comes from the alpha that each button sets on
        // its own view of these pixels.
        pixels.draw(
            *context::DrawShape::drawRoundRect({0, 0, double(size), double(size)}, dp(BACKGROUND_RADIUS), 0x000000, 1));
    }
    resources.storeBitmapData(BACKGROUND_ID, pixels);
    return resources.getStoredBitmapData(BACKGROUND_ID);
}

std::string upperCase(std::string text) {
    // The cast matters because toupper is undefined for a negative char, which a byte of a
    // non-ASCII letter can be.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

SourceButton::SourceButton(PhotoSource source, int size)
    : icon_(faceOf(source).icon), label_(faceOf(source).label), size_(size) {}

void SourceButton::onDraw(bool propagate) {
    auto background = addView(make<ImageView>(sharedBackground(size_)));
    background->setAlpha(BACKGROUND_ALPHA);
    iconView_ = addView(make<ImageView>(icon_));
    labelView_ = addView(
        make<TextView>(upperCase(label_), TextStyle{.size = dp(SOURCE_LABEL_SIZE), .bold = false, .center = true}));
    labelView_->rasterize();
    SimpleButton::onDraw(propagate);
    setBounds(size_, size_);
}

void SourceButton::onAdded() {
    SimpleButton::onAdded();
    iconView_->setX(halve(size_ - iconView_->width()));
    labelView_->setX(halve(size_ - labelView_->width()));
    // With a size of 203, an icon 80 high and a label 60 high, 63 is left and the margin is 25.2.
    // The icon then ends at 105.2 and the label starts at 117.8, before rounding, so the gap
    // between them is half a margin.
    const double margin = (size_ - iconView_->height() - labelView_->height()) / SOURCE_MARGIN_SHARES;
    iconView_->setY(toInt(margin));
    labelView_->setY(toInt(size_ - labelView_->height() - margin));
    // The touch area is measured from the bounds that drawing has set, and it replaces the one
    // from an earlier adding.
    fitDummy();
}

}  // namespace varnelt::ui
