#pragma once

#include <memory>

#include "editor/panels/secondary_menu_view.h"
#include "mvc/notification.h"
#include "platform/image/filters.h"
#include "tools/common/layer_popups.h"
#include "ui/buttons/interactive_group.h"
#include "ui/buttons/simple_button.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class ImageView;
class RegularButton;
class Slider;
class SmallIconButton;
}  // namespace varnelt::ui

namespace varnelt::tools {

class SingleColorPanel;

/// A colour that the brush takes.
struct BrushColor {
    Color color = 0;
};

// What the brush panel sends; each command changes the brush of the cutout on the canvas.
inline constexpr mvc::Notification<> CUTOUT_PANEL_ERASE{"CutoutPanelErase"};
inline constexpr mvc::Notification<> CUTOUT_PANEL_REVEAL{"CutoutPanelPaint"};
inline constexpr mvc::Notification<double> CUTOUT_PANEL_BRUSH_SIZE{"CutoutPanelBrushSize"};
inline constexpr mvc::Notification<double> CUTOUT_PANEL_BRUSH_FEATHER{"CutoutPanelBrushFeather"};
inline constexpr mvc::Notification<BrushColor> CUTOUT_COLOR_PANEL_COLOR_CHANGE{"CutoutColorPanelCOLOR_CHANGE"};
// Panel 13's, which nobody hears.
inline constexpr mvc::Notification<BrushColor> CUTOUT_EDIT_COLOR_CHANGE{"CutoutEditColorColorChange"};
inline constexpr mvc::Notification<> CUTOUT_EDIT_COLOR_CLOSE{"CutoutEditColorClose"};

/// The brush as it will rub: a disc of its colour on a checkered square, with its soft edge. Its radius runs from
/// 5 to 40 dp and its blur up to 30 dp, whatever the canvas brush does with the same fractions.
class BrushPreviewView : public ui::SimpleButton {
public:
    /// Fractions from 0 to 1.
    void setSize(double fraction);
    void setFeather(double fraction);
    /// Recolours the disc in place; the blur stays.
    void setColor(Color color);

    int radius() const { return radius_; }
    double blur() const { return blur_.blurX; }
    const BitmapData& brush() const { return brush_; }

protected:
    void onDraw(bool propagate) override;
    void onDestroy() override;

private:
    void drawCircle();
    void applyBlur();

    std::shared_ptr<ui::ImageView> background_;
    std::shared_ptr<Bitmap> shown_;
    BitmapData circle_;
    BitmapData brush_;
    Color color_ = 0x000000;
    int radius_ = 0;
    BlurFilter blur_{0, 0, 1};
};

/// The brush's colour, picked on a colour map. Each pick that ends is sent at once; a tap outside closes it.
class CutoutColorPanel : public StampColorPanel {
public:
    explicit CutoutColorPanel(Color color) : StampColorPanel(color) {}

protected:
    void picked(Color color) override { sendNotification(CUTOUT_COLOR_PANEL_COLOR_CHANGE, {color}); }
};

/// Bottom panel 5, while a cutout is rubbed out: ERASE and RESTORE, the brush's preview, which opens its colour, and
/// FEATHER and BRUSH SIZE. It is built afresh each time it shows, from the brush of the cutout on the canvas, with
/// ERASE chosen, as the canvas starts every edit. The sliders change the brush when they are let go.
class CutoutPanel : public ui::PanelView, public editor::ICutoutErase {
public:
    using PanelView::PanelView;

    void selectErase() override;

    const std::shared_ptr<ui::SmallIconButton>& eraseButton() const { return erase_; }
    const std::shared_ptr<ui::SmallIconButton>& restoreButton() const { return restore_; }
    const std::shared_ptr<BrushPreviewView>& preview() const { return preview_; }
    const std::shared_ptr<ui::Slider>& featherSlider() const { return feather_; }
    const std::shared_ptr<ui::Slider>& sizeSlider() const { return size_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    void layOut();
    void openColors();
    void closeColors();

    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::SmallIconButton> erase_;
    std::shared_ptr<ui::SmallIconButton> restore_;
    ui::InteractiveGroup group_;
    std::shared_ptr<BrushPreviewView> preview_;
    std::shared_ptr<ui::Slider> feather_;
    std::shared_ptr<ui::Slider> size_;
    std::shared_ptr<CutoutColorPanel> colors_;
};

/// Panel 13: a colour map and CLOSE. Nothing shows it.
class CutoutEditColor : public ui::PanelView {
public:
    using PanelView::PanelView;

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    std::shared_ptr<ui::RegularButton> close_;
    std::shared_ptr<SingleColorPanel> colors_;
};

/// The brush commands, and panels 5 and 13.
void registerBrush(mvc::Facade& facade);

}  // namespace varnelt::tools
