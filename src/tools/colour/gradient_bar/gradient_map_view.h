#pragma once

#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/time/timer.h"
#include "ui/buttons/interactive_group.h"
#include "ui/buttons/simple_button.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class ImageView;
}

namespace varnelt::tools {

class GradientMapPointer;

/// What the gradient bar raises. The stop may be none.
struct GradientMapEvent {
    struct Body {
        std::shared_ptr<GradientMapPointer> pointer;
        Color color = 0;
    };
    /// A stop became the selected one.
    static constexpr Event<Body> SELECT{"GradientMapEvent.Select"};
    /// After every redraw of the gradient.
    static constexpr Event<Body> UPDATE{"GradientMapEvent.Update"};
    /// A touch on the bar ended, or a stop was added: the gradient may have changed.
    static constexpr Event<Body> CHANGE_END{"GradientMapEvent.GradientChange"};
};

/// The colours and ratios (0..255) that a host shares with the bar. The bar rewrites them in place after every change,
/// so that the host's lists always mirror the stops, sorted by place.
struct GradientLists {
    std::vector<Color> colors;
    std::vector<double> ratios;
};

/// One draggable stop: a pin round a swatch of its colour. Its position is its top centre.
class GradientMapPointer : public ui::IIGroupable {
public:
    static constexpr double SWATCH_WIDTH = 27;  ///< dp
    static constexpr double SWATCH_HEIGHT = 26;
    static constexpr double SWATCH_TOP = 26;

    Color color() const { return color_; }
    /// Refills the swatch once it is drawn.
    void setColor(Color color);

protected:
    void onDraw(bool propagate) override;
    void onSelect() override;
    /// Raises `SELECT` before the button's own touch-down.
    void onPress(const TouchEvent& touch) override;
    /// A stop is never clicked: its press is all that counts.
    void onClick() override {}

private:
    void paintSwatch();

    Color color_ = 0;
    std::shared_ptr<ui::ImageView> background_;
    std::shared_ptr<ui::ImageView> active_;
    std::shared_ptr<Shape> swatch_;
};

/// The gradient editor's bar: the gradient as a strip, with one stop per colour below it. Pressing a stop selects it,
/// sliding moves its colour, dragging it far above or below deletes it (two stops always stay), and a tap on the bar
/// adds a stop of a random colour. It never chooses colours: its host recolours the selected stop with `update`.
class GradientMapView : public ui::PanelView {
public:
    static constexpr double DRAG_THRESHOLD = 3;    ///< dp
    static constexpr double DELETE_DISTANCE = 70;  ///< dp
    static constexpr double STOP_TOP = 30;         ///< dp
    /// Two frame periods: the gradient follows a drag at this pace, not at every move.
    static constexpr Duration REDRAW_PERIOD = 2 * FRAME_PERIOD;

    using PanelView::PanelView;

    /// Keeps the lists, without copying them. Once the bar is drawn it builds one stop per colour anew, with none
    /// selected; before, the stops wait for the draw.
    void setColorsAndRatios(std::shared_ptr<GradientLists> lists);
    /// Gives the stop the colour, when there is a stop, then sorts and redraws.
    void update(const std::shared_ptr<GradientMapPointer>& pointer, Color color);
    /// Selects the stop, raises `SELECT` and brings it to the front.
    void selectPointer(const std::shared_ptr<GradientMapPointer>& pointer);
    /// After a rebuild, the stop of the first colour; after a sort, the leftmost. Null without stops.
    std::shared_ptr<GradientMapPointer> firstPointer() const;

    const std::shared_ptr<GradientLists>& lists() const { return lists_; }
    /// One 1 per colour: the bar's own.
    const std::vector<double>& alphas() const { return alphas_; }
    const std::vector<std::shared_ptr<GradientMapPointer>>& pointers() const { return stops_; }

protected:
    void onDraw(bool propagate) override;
    void onDestroy() override;

private:
    void buildStops();
    std::shared_ptr<GradientMapPointer> addStop(Color color, double x);
    void sortAndRedraw();
    void redraw();
    void pressed(const std::shared_ptr<GradientMapPointer>& stop);
    void fingerMoved(const TouchEvent& touch);
    void tick();
    void released();
    void barTapped(const TouchEvent& touch);
    double widthOfBar() const { return boundsWidth(); }

    std::shared_ptr<GradientLists> lists_ = std::make_shared<GradientLists>();
    std::vector<double> alphas_;
    std::vector<std::shared_ptr<GradientMapPointer>> stops_;
    ui::InteractiveGroup group_;
    std::shared_ptr<Shape> gradient_;
    std::shared_ptr<Sprite> touchArea_;
    std::shared_ptr<GradientMapPointer> dragged_;
    Timer redrawTimer_{REDRAW_PERIOD};
    Scope touch_{scope()};
    bool moved_ = false;
};

}  // namespace varnelt::tools
