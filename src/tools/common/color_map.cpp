/*
 * Shows a map of hues across and lightness down, with a strip of greys at its right, and lets the
 * user drag a picker over both. The two pictures are generated once and kept in the shared
 * resources, where later views find them. `colorAt` turns a position into a colour and `setColor`
 * goes the other way, so they have to use the same geometry. A press starts the drag and its
 * listeners, moves report `PICK`, and the release reports `PICK_END` and ends them.
 */
#include "tools/common/color_map.h"

#include <algorithm>
#include <cmath>

#include "context/drawing/color_utils.h"
#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/display/stage.h"
#include "platform/input/touch.h"

namespace varnelt::tools {
namespace {

using context::ColorUtils;

/// dp.
constexpr double STRIP_WIDTH = 40;
constexpr double DEFAULT_HEIGHT = 206;
constexpr double LOUPE_RADIUS = 50;
// 1.2 × 50 + 50 = 110: how far the loupe is raised, so that the finger does not hide it.
constexpr double LOUPE_LIFT = 1.2 * 50 + 50;
/// Pixels, whatever the scale.
constexpr double RIM = 4;

/// Twice the nearest whole number to the half, halves going up.
int nearestEven(double value) {
    // 205 gives 206, as 102.5 goes up to 103, while 204 stays 204. Even sizes leave no odd row or
    // column beside the blocks of two pixels.
    return 2 * roundHalfUp(value / 2);
}

/// Hue in degrees, and lightness 0..1, of a colour that is not grey.
struct HueAndLightness {
    double hue;
    double lightness;
};

HueAndLightness RGBtoHSL(Color color) {
    const double r = ColorUtils::extractRed(color) / 255.0;
    const double g = ColorUtils::extractGreen(color) / 255.0;
    const double b = ColorUtils::extractBlue(color) / 255.0;
    const auto [min, max] = std::minmax({r, g, b});
    const double d = max - min;
    // Stays 0 when all channels are equal, where the divisions below would be by zero.
    double hue = 0;
    if (d > 0) {
        if (max == r) {
            double sector = std::fmod((g - b) / d, 6);
            // `fmod` keeps the sign of its first argument. For 0xFF0080 the sector is -0.5, which
            // becomes 5.5 and so a hue of about 330 degrees.
            if (sector < 0) sector += 6;
            hue = 60 * sector;
        } else if (max == g) {
            hue = 60 * ((b - r) / d + 2);
        } else {
            // Pure blue: (0 - 0) / 1 + 4 = 4 sectors, so 240 degrees, with a lightness of 0.5.
            hue = 60 * ((r - g) / d + 4);
        }
    }
    return {hue, (max + min) / 2};
}

/// Opaque; one fill for each block of 2 × 2 pixels.
BitmapData generateMap(int width, int height) {
    auto made = BitmapData::opaque(width, height, 0xFFFFFF);
    if (!made) return {};
    BitmapData map = *made;
    const int rows = height / 2;
    const int columns = width / 2;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // A map 320 wide has 160 columns of 2.25 degrees each. The top row is white; the
            // bottom one has lightness 1 / rows, so it is not quite black.
            const Color color = HSLtoRGB(c * 360.0 / columns, 1, 1 - double(r) / rows);
            map.fillRect({2.0 * c, 2.0 * r, 2, 2}, opaqueArgb(color));
        }
    }
    return map;
}

BitmapData generateStrip(int width, int height) {
    auto made = BitmapData::opaque(width, height, 0xFFFFFF);
    if (!made) return {};
    BitmapData strip = *made;
    const int rows = height / 2;
    for (int r = 0; r < rows; ++r) {
        // With saturation 0 the hue has no effect, and each row is a plain grey.
        strip.fillRect({0, 2.0 * r, double(width), 2}, opaqueArgb(HSLtoRGB(1, 0, 1 - double(r) / rows)));
    }
    return strip;
}

/// The stored picture when `usable` says it fits, else a new one, which is stored in its place.
std::shared_ptr<Bitmap> sharedPicture(std::string_view id, int width, int height,
                                      bool (*usable)(const BitmapData&, int), BitmapData (*generate)(int, int)) {
    auto& resources = context::Resources::instance();
    if (resources.hasStoredBitmap(id)) {
        const BitmapData stored = resources.getStoredBitmapData(id);
        // An empty stored bitmap counts as unfit and is made again.
        if (stored && usable(stored, width)) {
            auto bitmap = std::make_shared<Bitmap>(stored, false);
            // A stored picture made for another height is stretched to this one, as the checks
            // look at the width at most.
            bitmap->setSize(width, height);
            return bitmap;
        }
    }
    const BitmapData made = generate(width, height);
    // The store gets its own copy, apart from the pixels that the returned bitmap shows.
    resources.storeBitmapData(id, made.clone());
    return std::make_shared<Bitmap>(made, false);
}

}  // namespace

Color HSLtoRGB(double hue, double saturation, double lightness) {
    saturation = std::clamp(saturation, 0.0, 1.0);
    lightness = std::clamp(lightness, 0.0, 1.0);
    // The hue wraps round, so -30 becomes 330 and 360 becomes 0, while saturation and lightness
    // are clamped.
    hue = std::fmod(hue, 360);
    if (hue < 0) hue += 360;
    const double h = hue / 60;
    // For hue 240, saturation 1 and lightness 0.5: c = 1, x = 0 and m = 0. With h = 4 the branch
    // below 5 applies and the result is 0x0000FF.
    const double c = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double x = c * (1 - std::abs(std::fmod(h, 2) - 1));
    const double m = lightness - c / 2;
    const double cc = (c + m) * 255;
    const double xx = (x + m) * 255;
    const double mm = m * 255;
    // These starting values are already right for the last sector, h from 5 up to 6, which is why
    // it has no branch.
    double red = cc, green = mm, blue = xx;
    if (h < 1) {
        red = cc, green = xx, blue = mm;
    } else if (h < 2) {
        red = xx, green = cc, blue = mm;
    } else if (h < 3) {
        red = mm, green = cc, blue = xx;
    } else if (h < 4) {
        red = mm, green = xx, blue = cc;
    } else if (h < 5) {
        red = xx, green = mm, blue = cc;
    }
    // Clamped so that no channel can spill into its neighbour when they are shifted together.
    const auto channel = [](double value) { return Color(std::clamp(toInt(value), 0, 255)); };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

void ColorMapPickerView::onBuild() {
    SimpleButton::onBuild();
    const double radius = dp(SIZE) / 2;
    small_ = addChild(std::make_shared<Sprite>());
    context::DrawSprite::redrawCircle(*small_, radius, 0xFFFFFF);
    smallInner_ = small_->addChild(context::DrawSprite::drawCircle(radius - RIM, 0xFFFFFF));
    // The loupe is built here but joins the display only in `showBig()`.
    big_ = std::make_shared<Sprite>();
    big_->setY(-dp(LOUPE_LIFT));
    context::DrawSprite::redrawCircle(*big_, dp(LOUPE_RADIUS), 0xFFFFFF);
    bigInner_ = big_->addChild(context::DrawSprite::drawCircle(dp(LOUPE_RADIUS) - RIM, 0xFFFFFF));
    // The picker lies over the map, so it lets touches through; a press on it then reaches the map
    // below.
    setTouchEnabled(false);
    setTouchChildren(false);
}

void ColorMapPickerView::setColor(Color color) {
    // The loupe is tinted even while hidden, so it has the right colour as soon as it appears. The
    // white outer circles stay as rims.
    for (const auto& inner : {smallInner_, bigInner_}) inner->setColorTransform(ColorTransform::tint(color));
}

void ColorMapPickerView::showBig() {
    if (!big_->parent()) addChild(big_);
}

void ColorMapPickerView::hideBig() {
    if (big_->parent()) big_->removeFromParent();
}

HSLColorMapView::HSLColorMapView(double width, double height)
    : PanelView(width, height == MEASURED ? dp(DEFAULT_HEIGHT) : height) {
    const int boundsW = toInt(width);
    const int boundsH = toInt(height == MEASURED ? dp(DEFAULT_HEIGHT) : height);
    // With one pixel to the dp, a width of 360 gives a map of 320 and a strip of 40.
    mapWidth_ = nearestEven(boundsW - dp(STRIP_WIDTH));
    height_ = nearestEven(boundsH);
    stripWidth_ = nearestEven(dp(STRIP_WIDTH));
}

void HSLColorMapView::onDraw(bool propagate) {
    container_ = addChild(std::make_shared<Sprite>());
    container_->addChild(sharedPicture(
        MAP_ID, mapWidth_, height_, [](const BitmapData& stored, int width) { return stored.width() == width; },
        generateMap));
    // Any stored strip will do, whatever its width: each row is one grey throughout, so stretching
    // it sideways changes nothing.
    const auto strip = container_->addChild(sharedPicture(
        STRIP_ID, stripWidth_, height_, [](const BitmapData&, int) { return true; }, generateStrip));
    strip->setX(mapWidth_);
    listen(*container_, PRESS, [this] { press(); });
    picker_ = addView(ui::make<ColorMapPickerView>());
    PanelView::onDraw(propagate);
}

Color HSLColorMapView::colorAt(Point point) const {
    const int x = toInt(point.x);
    const int y = toInt(point.y);
    // The map's right edge itself still belongs to the map: there the hue is 360, which wraps to
    // red. At y equal to the height the lightness is 0, so black can be reached.
    if (x > mapWidth_) return HSLtoRGB(1, 0, 1 - double(y) / height_);
    return HSLtoRGB(double(x) / mapWidth_ * 360, 1, 1 - double(y) / height_);
}

void HSLColorMapView::setColor(Color color) {
    color_ = color;
    if (!picker_) return;
    if (ColorUtils::isMonochrome(color)) {
        // A grey has equal channels, so blue alone gives the lightness. 0x808080 goes to the
        // middle of the strip's width, about halfway down.
        picker_->setPosition(mapWidth_ + (stripWidth_ >> 1), (1 - ColorUtils::extractBlue(color) / 255.0) * height_);
    } else {
        // The map has no place for saturation, so a dull colour lands where the full one of its
        // hue and lightness lies: 0x804040 sits at about 0xC00000. The picker still wears the
        // colour that was given.
        const auto [hue, lightness] = RGBtoHSL(color);
        picker_->setPosition(hue / 360 * mapWidth_, (1 - lightness) * height_);
    }
    picker_->setColor(color);
}

// Reports the colour under the picker, which may differ from the one last set, and leaves `color_`
// alone. The view must have been drawn.
void HSLColorMapView::update() {
    dispatch(ColorMapEvent::PICK_END, colorAt(picker_->position()));
}

void HSLColorMapView::press() {
    // Drops the listeners of an earlier drag whose release never came, so that moves are not
    // reported twice.
    picking_.cancel();
    const Point at = pointer();
    picker_->setPosition(std::clamp(at.x, 0.0, getWidth()), std::clamp(at.y, 0.0, getHeight()));
    pickHere();
    startDrag(*picker_, Rect{0, 0, getWidth(), getHeight()});
    picker_->showBig();
    // Listens on the stage, so that a finger lifted outside the view also ends the drag. Both
    // listeners belong to `picking_`, and one cancel removes them.
    stage().addEventListener(RELEASE, picking_.pending([this] { release(); }));
    addEventListener(MOVE, picking_.pending([this] {
        pickHere();
        // The press itself reports nothing; a tap without a move gives only the `PICK_END` of its
        // release.
        dispatch(ColorMapEvent::PICK, color_);
    }));
}

void HSLColorMapView::onDestroy() {
    // The view may go in the middle of a drag, so the picker is let go before the base class
    // clears up. An undrawn view has no picker.
    if (picker_) stopDrag(*picker_);
    PanelView::onDestroy();
}

void HSLColorMapView::pickHere() {
    color_ = colorAt(picker_->position());
    picker_->setColor(color_);
}

void HSLColorMapView::release() {
    picking_.cancel();
    // Reads the position once more, so that the final colour is the one where the picker came to
    // rest, even if no move was reported for it.
    pickHere();
    stopDrag(*picker_);
    picker_->hideBig();
    dispatch(ColorMapEvent::PICK_END, color_);
}

}  // namespace varnelt::tools
