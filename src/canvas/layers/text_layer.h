#pragma once

#include <memory>

#include "canvas/layers/layer.h"
#include "platform/time/timer.h"

namespace varnelt::document {
class TextLayerModel;
}

namespace varnelt::canvas {

class DropShadow;
class TextBlock;

/// Tells a second click less than 400 ms after the one before it.
class DoubleTap {
public:
    static constexpr Duration WINDOW = 400ms;
    /// Whether this click makes a double tap. Every click counts as the one before the next.
    bool click();

private:
    std::optional<Duration> last_;
};

/// The largest rectangle of the box's shape, at the origin, that still fits the box when turned by `degrees`.
Rect calculateLargestProportionalRect(double width, double height, double degrees);

/// The geometry that the text and the callout views fit themselves with.
struct MathUtils {
    static Rect calculateLargestProportionalRect(double width, double height, double degrees) {
        return canvas::calculateLargestProportionalRect(width, height, degrees);
    }
};

/// A free text, rendered by its own block at its scale times the zoom, so that it is sharp at every zoom and in a
/// saved picture, over its soft shadow. A text whose font cannot draw it is reported, and `renderFailed()` tells
/// the save.
class TextLayer : public Layer {
public:
    static constexpr Duration PATTERN_STEP = 100ms;

    explicit TextLayer(std::shared_ptr<document::TextLayerModel> model);

    std::shared_ptr<document::LayerModel> model() const override;
    void handleNotification(std::string_view name) override;
    void restoreAlpha() override;
    void center() override;
    void createBigSnapshot() override;

    bool renderFailed() const override { return renderFailed_; }
    const std::shared_ptr<Sprite>& fillContainer() const { return fillContainer_; }
    const std::shared_ptr<TextBlock>& textBlock() const { return block_; }
    const std::shared_ptr<DropShadow>& shadow() const { return shadow_; }

protected:
    std::vector<std::string_view> listNotificationInterests() const override;
    void onBuild() override;
    void onDraw() override;
    void onSnapshot(BitmapData& thumbnail) override;
    void onSetOffset() override;
    void onPause() override;
    void onResume() override;
    void handleDecorateBegin(const Decoration& event) override;
    void handleTransform(const Decoration& event) override;
    void handleDecorateEnd(const Decoration& event) override;
    void onDestroy() override;

private:
    bool drawFill();
    void drawOutline();
    void drawShadow();
    void translateShadow();
    void centerContainer();

    std::shared_ptr<document::TextLayerModel> model_;
    std::shared_ptr<TextBlock> block_;
    std::shared_ptr<Sprite> fillContainer_ = std::make_shared<Sprite>();
    std::shared_ptr<DropShadow> shadow_;
    Timer patternTimer_{PATTERN_STEP};
    DoubleTap doubleTap_;
    bool renderFailed_ = false;
};

}  // namespace varnelt::canvas
