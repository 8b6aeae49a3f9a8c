#pragma once

#include <memory>

#include "ui/buttons/simple_button.h"
#include "ui/view/view.h"

namespace varnelt::tools {

/// The colour at a hue in degrees, a saturation and a lightness, each channel cut to a whole number.
Color HSLtoRGB(double hue, double saturation, double lightness);

/// What the colour map raises, each with the colour under the picker.
struct ColorMapEvent {
    /// The finger moved over the map while picking.
    static constexpr Event<Color> PICK{"ColorMapPickerEventPick"};
    /// The finger lifted.
    static constexpr Event<Color> PICK_END{"ColorMapPickerEventPickEnd"};
};

/// The disc that marks the picked colour, with a larger loupe over the finger while it is down. It is drawn centred
/// on its own position and takes no touches.
class ColorMapPickerView : public ui::SimpleButton {
public:
    /// dp.
    static constexpr double SIZE = 50;

    void setColor(Color color);
    void showBig();
    void hideBig();
    bool showsBig() const { return big_ && big_->parent(); }

protected:
    void onBuild() override;

private:
    std::shared_ptr<Sprite> small_;
    std::shared_ptr<Sprite> big_;
    std::shared_ptr<Sprite> smallInner_;
    std::shared_ptr<Sprite> bigInner_;
};

/// The editor's colour chooser: fully saturated hues from left to right by lightness from top to bottom, and a grey
/// strip at the right, over which the user drags the picker. The host turns what it raises into a notification.
///
/// Every map of the run shares its pictures: the last hue map made, and the grey strip.
class HSLColorMapView : public ui::PanelView {
public:
    static constexpr std::string_view MAP_ID = "HSLColorMapViewcolorBitmap";
    static constexpr std::string_view STRIP_ID = "HSLColorMapViewgradientBitmap";

    /// In pixels; without a height the map is 206 dp high.
    explicit HSLColorMapView(double width, double height = MEASURED);

    Color color() const { return color_; }
    /// Moves the picker to the colour's place on a drawn map and shows the colour itself there. Raises nothing.
    void setColor(Color color);
    /// Raises `PICK_END` with the colour under the picker.
    void update();

    /// The hue map's and the strip's.
    double getWidth() const override { return mapWidth_ + stripWidth_; }
    double getHeight() const override { return height_; }
    int mapWidth() const { return mapWidth_; }
    int stripWidth() const { return stripWidth_; }
    const std::shared_ptr<ColorMapPickerView>& picker() const { return picker_; }

    /// The colour at a point of the view, computed rather than read off the picture.
    Color colorAt(Point point) const;

protected:
    void onDraw(bool propagate) override;
    void onDestroy() override;

private:
    void press();
    void pickHere();
    void release();

    int mapWidth_ = 0;
    int stripWidth_ = 0;
    int height_ = 0;
    Color color_ = 0;
    std::shared_ptr<Sprite> container_;
    std::shared_ptr<ColorMapPickerView> picker_;
    Scope picking_{scope()};
};

}  // namespace varnelt::tools
