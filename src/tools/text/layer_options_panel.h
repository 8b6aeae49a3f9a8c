#pragma once

#include <memory>
#include <string>

#include "mvc/notification.h"
#include "tools/common/upright_panel.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class ImageView;
class RegularButton;
class SimpleImageButton;
class Slider;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::tools {

/// A plus over a minus on a bar: the line spacing control. It raises `PLUS` and `MINUS`.
class LineSpacingButton : public ui::View {
public:
    static constexpr Event<> PLUS{"LineSpacingButtonPlus"};
    static constexpr Event<> MINUS{"LineSpacingButtonMinus"};

    /// Stretches the bar so that the whole control is about `height` high; 0 gives the bar its own height.
    void changeHeight(double height = 0);

    const std::shared_ptr<ui::SimpleImageButton>& plus() const { return plus_; }
    const std::shared_ptr<ui::SimpleImageButton>& minus() const { return minus_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    void place();

    std::shared_ptr<ui::ImageView> background_;
    std::shared_ptr<ui::SimpleImageButton> plus_;
    std::shared_ptr<ui::SimpleImageButton> minus_;
    double naturalHeight_ = 0;
};

/// The quick settings of the selected text: line spacing, its opacity, outline size and shadow intensity, both flips,
/// COPY and EDIT TEXT, which gives its place to ADD TEXT in the add-only state. The sliders show the text's values and
/// send theirs when the finger lifts; the panel keeps no values of its own. On the turned screen it stands upright:
/// the sliders at the top, and the spacing control, the flips and the buttons in a row at the bottom.
class LayerOptionsPanel : public UprightPanel {
public:
    static constexpr double LABEL_SIZE = 18;        ///< dp
    static constexpr double SLIDER_COLUMN = 280;    ///< dp, on the turned screen
    static constexpr double BELOW_SLIDERS = 5;      ///< dp
    static constexpr double SPACING_GAP = 15;       ///< dp
    static constexpr double BUTTON_GAP = 10;        ///< dp
    static constexpr double FLIP_GAP = 20;          ///< dp
    static constexpr double SLIDERS_TO_RIGHT = 10;  ///< dp

    using UprightPanel::UprightPanel;

    /// In the add-only state every control but ADD TEXT is dimmed and takes no touches.
    void onlyAdd(bool flag);

    const std::shared_ptr<LineSpacingButton>& spacing() const { return spacing_; }
    const std::shared_ptr<ui::Slider>& opacity() const { return opacity_; }
    const std::shared_ptr<ui::Slider>& outline() const { return outline_; }
    const std::shared_ptr<ui::Slider>& shadow() const { return shadow_; }
    const std::shared_ptr<ui::SimpleImageButton>& flipX() const { return flipX_; }
    const std::shared_ptr<ui::SimpleImageButton>& flipY() const { return flipY_; }
    const std::shared_ptr<ui::RegularButton>& copy() const { return copy_; }
    const std::shared_ptr<ui::RegularButton>& add() const { return add_; }
    const std::shared_ptr<ui::RegularButton>& edit() const { return edit_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onPortraitOrientation() override { layOut(); }
    void onLandscapeOrientation() override { layOut(); }

private:
    std::string spacingCaption() const;
    void layOut();
    void layOutPortrait();
    void layOutLandscape();

    std::shared_ptr<ui::TextView> spacingLabel_;
    std::string spacingText_;
    std::shared_ptr<LineSpacingButton> spacing_;
    std::shared_ptr<ui::Slider> opacity_;
    std::shared_ptr<ui::Slider> outline_;
    std::shared_ptr<ui::Slider> shadow_;
    std::shared_ptr<ui::RegularButton> copy_;
    std::shared_ptr<ui::RegularButton> add_;
    std::shared_ptr<ui::RegularButton> edit_;
    std::shared_ptr<ui::TextView> flipLabel_;
    std::shared_ptr<ui::SimpleImageButton> flipX_;
    std::shared_ptr<ui::SimpleImageButton> flipY_;
};

}  // namespace varnelt::tools
