#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "tools/common/color_map.h"
#include "ui/view/view.h"

namespace varnelt::tools {

/// A colour, or a gradient's lists, chosen in a colour sub-panel.
struct ColorChoice {
    Color color = 0;
    std::vector<double> ratios;
    std::vector<Color> colors;
};

/// What the colour sub-panels raise.
struct ColorViewEvent {
    static constexpr Event<ColorChoice> COLOR_CHANGE{"ColorViewEventColorCHange"};
    static constexpr Event<ColorChoice> GRADIENT_CHANGE{"ColorViewEventGradientChange"};
};

/// One colour map as large as the panel, centred across it. It raises `COLOR_CHANGE` when the finger lifts from the
/// map, and nothing while it moves.
///
///     auto colors = addView(ui::make<SingleColorPanel>(width, height));
///     listen(*colors, ColorViewEvent::COLOR_CHANGE, [this](const ColorChoice& choice) { ... choice.color ... });
///     colors->setColor(current);
class SingleColorPanel : public ui::PanelView {
public:
    using PanelView::PanelView;

    /// Puts the picker on the colour; before the draw, once the map is drawn.
    void setColor(Color color);
    const std::shared_ptr<HSLColorMapView>& colorMap() const { return map_; }

protected:
    void onDraw(bool propagate) override;

private:
    std::shared_ptr<HSLColorMapView> map_;
    std::optional<Color> waiting_;
};

}  // namespace varnelt::tools
