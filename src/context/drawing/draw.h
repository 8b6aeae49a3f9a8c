#pragma once

#include <memory>
#include <optional>

#include "platform/display/sprite.h"

namespace varnelt::context {

/// Makes display objects that hold one plain figure.
template <class Target>
struct FigureFactory {
    /// With the default alpha it shows nothing, and as a sprite it is the usual invisible touch area.
    static std::shared_ptr<Target> drawRect(const Rect& rect = {0, 0, 10, 10}, Color color = 0xFFFFFF, double alpha = 0,
                                            std::optional<Stroke> stroke = {}) {
        auto target = std::make_shared<Target>();
        target->graphics().drawRect(rect, SolidPaint{color, alpha}, stroke);
        return target;
    }

    static std::shared_ptr<Target> drawRoundRect(const Rect& rect, double radius = 4, Color color = 0xFFFFFF,
                                                 double alpha = 0, std::optional<Stroke> stroke = {}) {
        auto target = std::make_shared<Target>();
        target->graphics().drawRoundRect(rect, radius, SolidPaint{color, alpha}, stroke);
        return target;
    }

    /// A triangle that points right.
    static std::shared_ptr<Target> drawArrow(double width = 10, double height = 10, Color color = 0xFFFFFF,
                                             double alpha = 1) {
        auto target = std::make_shared<Target>();
        target->graphics().drawPolygon({{0, 0}, {width, height / 2}, {0, height}}, SolidPaint{color, alpha});
        return target;
    }

    /// Centred on the origin.
    static std::shared_ptr<Target> drawCircle(double radius, Color color = 0xFFFFFF, double alpha = 1) {
        auto target = std::make_shared<Target>();
        redrawCircle(*target, radius, color, alpha);
        return target;
    }

    static void redrawCircle(Target& target, double radius, Color color = 0xFFFFFF, double alpha = 1) {
        target.graphics().clear();
        target.graphics().drawCircle({}, radius, SolidPaint{color, alpha});
    }
};

/// Figures that take touches.
using DrawSprite = FigureFactory<Sprite>;
/// Figures that are never the target of a touch.
using DrawShape = FigureFactory<Shape>;

}  // namespace varnelt::context
