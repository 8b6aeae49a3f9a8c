#include "canvas/decorators/crop_rectangle.h"

#include <algorithm>
#include <cmath>

#include "canvas/decorators/constraint_decorators.h"
#include "canvas/decorators/dashed_rectangle.h"
#include "canvas/decorators/drag_decorator.h"
#include "context/drawing/draw.h"
#include "platform/core/arithmetic.h"

namespace varnelt::canvas {

std::shared_ptr<CropRectangle> CropRectangle::make(const Rect& frame, Size area) {
    auto crop = std::make_shared<CropRectangle>();
    crop->build(frame, area);
    return crop;
}

void CropRectangle::build(const Rect& frame, Size area) {
    frame_ = addChild(context::DrawSprite::drawRect({0, 0, frame.width, frame.height}));
    frame_->setPosition(frame.topLeft());
    border_ = addChild(std::make_shared<DashedRectangle>());
    placeBorder();

    decorators_ = {std::make_shared<DragDecorator>(), std::make_shared<UniformConstraintDecorator>(*this),
                   std::make_shared<NonUniformConstraintDecorator>(*this)};
    std::shared_ptr<IDecorator> outermost;
    for (const auto& decorator : decorators_) {
        decorator->setConstraints(area);
        outermost ? decorator->extendDecorator(outermost) : decorator->decorate(*frame_);
        outermost = decorator;
    }
    for (const auto& event : {DecoratorEvent::TRANSLATE, DecoratorEvent::SCALE, DecoratorEvent::DECORATE_END})
        listen(*outermost, event, [this] { placeBorder(); });
}

void CropRectangle::placeBorder() {
    const Rect frame = rectangle();
    border_->setPosition(frame.topLeft());
    border_->setSize(frame.width, frame.height);
}

void CropRectangle::destroy() {
    for (const auto& decorator : std::exchange(decorators_, {})) decorator->destroy();
}

BitmapData cropFramed(const BitmapData& source, const Rect& frame, double scale) {
    if (!source || scale <= 0) return {};
    const Size shown{source.width() * scale, source.height() * scale};
    const bool untouched = std::abs(frame.x) < 0.5 && std::abs(frame.y) < 0.5 &&
                           std::abs(frame.width - shown.width) < 0.5 && std::abs(frame.height - shown.height) < 0.5;
    const int x = untouched ? 0 : std::clamp(toInt(frame.x / scale), 0, source.width() - 1);
    const int y = untouched ? 0 : std::clamp(toInt(frame.y / scale), 0, source.height() - 1);
    const int width = untouched ? source.width() : std::clamp(toInt(frame.width / scale), 1, source.width() - x);
    const int height = untouched ? source.height() : std::clamp(toInt(frame.height / scale), 1, source.height() - y);
    BitmapData crop = BitmapData::transparent(width, height).orEmpty();
    if (crop) crop.copyPixels(source, {double(x), double(y), double(width), double(height)}, {0, 0});
    return crop;
}

}  // namespace varnelt::canvas
