#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/display/graphics.h"
#include "ui/buttons/interactive_group.h"
#include "ui/buttons/simple_button.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class SimpleImageButton;
}

namespace varnelt::tools {

/// A choice of the gradient type strip. `angle` is always the plain one, 0, 45, 90 or 135, and 0 for a radial gradient;
/// `colors` are as the chosen icon shows them, so reversed for an inverted radial one.
struct GradientTypeChoice {
    GradientType gradientType = GradientType::Linear;
    double angle = 0;
    std::vector<Color> colors;
    bool inverted = false;
};

struct GradientTypeEvent {
    static constexpr Event<GradientTypeChoice> CHANGE{"GradientTypeEventChange"};
};

/// One preview of the strip: the edited gradient drawn in the icon's type and direction, with a frame while it is
/// chosen. An inverted linear icon shows its gradient turned by 180 degrees; an inverted radial one reverses its
/// colours. A tap raises `SELECT` and then `CLICK`, also on the chosen icon.
class GradientTypeIcon : public ui::IIGroupable {
public:
    static constexpr Color FRAME_COLOR = 0x3FA9F5;
    static constexpr double FRAME = 3;  ///< Pixels.

    GradientTypeIcon(GradientType type, int angle = 0) : type_(type), workingAngle_(angle) {}

    /// Keeps the ratios and alphas and a copy of the colours, then redraws.
    void update(const std::vector<Color>& colors, const std::vector<double>& ratios, const std::vector<double>& alphas,
                bool inverted = false);
    void redraw();

    GradientType type() const { return type_; }
    /// The plain angle: less the 180 degrees of an inverted linear icon.
    double angle() const { return inversed_ && type_ == GradientType::Linear ? workingAngle_ - 180 : workingAngle_; }
    void setAngle(double angle);
    /// As the icon shows them.
    const std::vector<Color>& colors() const { return colors_; }
    bool inversed() const { return inversed_; }
    /// The gradient's direction as drawn, in degrees.
    double shownAngle() const { return workingAngle_; }

protected:
    void onDraw(bool propagate) override;
    void onSelect() override;
    void onClick() override;

private:
    GradientType type_;
    double workingAngle_;
    std::vector<Color> colors_;
    std::vector<double> ratios_;
    std::vector<double> alphas_;
    bool inversed_ = false;
    bool painted_ = false;
    std::shared_ptr<Shape> frame_;
    std::shared_ptr<Shape> preview_;
};

/// The strip of five gradient previews that chooses a gradient's type and direction: linear at 0, 45, 90 and 135
/// degrees, and radial. A tap on another icon picks its type and keeps the inversion; a second tap on the same icon
/// turns the inversion over. It only raises events: `GradientTypeEvent::CHANGE`, and `CLOSE` from its close button.
///
/// Its host adds it, then calls `update` with the fill's stored lists and `select` with the fill's stored angle and
/// type, and calls `update` again after each change it has carried out.
class GradientTypeView : public ui::PanelView {
public:
    static constexpr Event<> CLOSE{"GradientTypeViewClose"};
    static constexpr double ICON_SIZE = 47;  ///< dp
    /// From the strip's width, the margins and the close button's room.
    static constexpr double RESERVED = 103;  ///< dp
    static constexpr double CLOSE_MARGIN = 20;

    /// The colour panels' strip keeps its icons upright on the turned screen and has its close button at the right;
    /// the text panels' strip puts the close button at the left, and its holder turns it instead.
    struct Style {
        double firstIcon;  ///< dp
        bool closeAtLeft;
        bool turnsInLandscape;
    };
    static constexpr Style COLOUR_PANELS{20, false, true};
    static constexpr Style TEXT_PANELS{73, true, false};

    static constexpr std::array<GradientType, 5> TYPES{GradientType::Linear, GradientType::Linear, GradientType::Linear,
                                                       GradientType::Linear, GradientType::Radial};
    static constexpr std::array<int, 5> ANGLES{0, 45, 90, 135, 0};

    GradientTypeView(double width, double height, Style style = COLOUR_PANELS)
        : PanelView(width, height), style_(style) {}

    void update(const std::vector<Color>& colors, const std::vector<double>& ratios, const std::vector<double>& alphas,
                bool inverted);
    /// Marks the icon of a fill's stored angle and type, without an event. A linear angle that no icon has marks none,
    /// and the next tap then picks an icon without turning the inversion over.
    void select(double angle, GradientType type);

    GradientType type() const { return type_; }
    double angle() const { return angle_; }
    void setType(GradientType type) { type_ = type; }
    void setAngle(double angle) { angle_ = angle; }
    const std::vector<Color>& colors() const { return colors_; }
    bool inverted() const { return inverted_; }

    const std::vector<std::shared_ptr<GradientTypeIcon>>& icons() const { return icons_; }
    const std::shared_ptr<ui::SimpleImageButton>& closeButton() const { return close_; }

protected:
    void onDraw(bool propagate) override;
    void onDestroy() override;

private:
    void tapped(const std::shared_ptr<GradientTypeIcon>& icon);

    Style style_;
    GradientType type_ = GradientType::Linear;
    double angle_ = 90;
    std::vector<Color> colors_;
    bool inverted_ = false;
    std::shared_ptr<GradientTypeIcon> last_;
    std::vector<std::shared_ptr<GradientTypeIcon>> icons_;
    ui::InteractiveGroup group_;
    std::shared_ptr<ui::SimpleImageButton> close_;
};

}  // namespace varnelt::tools
