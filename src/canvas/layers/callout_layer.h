#pragma once

#include <memory>

#include "canvas/layers/artwork_layer.h"
#include "canvas/layers/text_layer.h"

namespace varnelt::document {
class CalloutLayerModel;
class ConstraintTextModel;
}  // namespace varnelt::document

namespace varnelt::canvas {

class ConstrainedTextBlock;

/// The text inside a callout: fitted into the bubble's text box, with its outline and its own soft shadow. It lives
/// only inside its callout's view.
///
/// The text is laid out in template pixels, at the bubble's scale in the picture, and drawn at the zoom: so its lines
/// break at the same places at every zoom and detail of the canvas, on every device, and in the saved picture.
class CalloutTextLayer : public Sprite {
public:
    /// The size at which the search for a fitting size starts, in template pixels.
    static constexpr double FONT_SIZE = 30;

    explicit CalloutTextLayer(document::ConstraintTextModel& model);

    /// Template pixels per unit of the bubble's artwork, on each axis.
    void setConstraintScale(double scaleX, double scaleY) { constraintScale_ = {scaleX, scaleY}; }
    /// Pixels drawn per template pixel.
    void setZoom(double zoom) { zoom_ = zoom; }
    /// Lays the text out again. It reports a failure to the user, and draws no outline or shadow then.
    void invalidate();
    bool renderFailed() const { return renderFailed_; }

    double fillWidth() const { return fillContainer_->width(); }
    double fillHeight() const { return fillContainer_->height(); }
    const std::shared_ptr<ConstrainedTextBlock>& textBlock() const { return block_; }
    void dispose();

private:
    void drawShadow();

    document::ConstraintTextModel& model_;
    std::shared_ptr<ConstrainedTextBlock> block_;
    std::shared_ptr<Sprite> fillContainer_ = std::make_shared<Sprite>();
    std::shared_ptr<DropShadow> shadow_;
    Point constraintScale_{1, 1};
    double zoom_ = 1;
    bool renderFailed_ = false;
};

/// A speech bubble with its text. The bubble is rendered as a stamp is; the text is fitted into the bubble's text box,
/// which a flip mirrors with the bubble while the letters read as they are.
class CalloutLayer : public ArtworkLayer {
public:
    explicit CalloutLayer(std::shared_ptr<document::CalloutLayerModel> model);

    const std::shared_ptr<document::CalloutLayerModel>& calloutModel() const { return calloutModel_; }
    void handleNotification(std::string_view name) override;
    bool renderFailed() const override { return text_->renderFailed(); }

    const std::shared_ptr<CalloutTextLayer>& text() const { return text_; }
    const std::shared_ptr<Sprite>& textContainer() const { return textContainer_; }

protected:
    std::vector<std::string_view> listNotificationInterests() const override;
    void onBuild() override;
    void fitOnAdd() override;
    void place() override;
    void followPicture(bool drawn) override;
    std::vector<std::shared_ptr<DisplayObject>> liveParts() const override;
    void onSnapshot(BitmapData& thumbnail) override;
    void onDestroy() override;

private:
    void drawText();
    void positionText(Point constraintScale);

    std::shared_ptr<document::CalloutLayerModel> calloutModel_;
    std::shared_ptr<Sprite> textContainer_ = std::make_shared<Sprite>();
    std::shared_ptr<CalloutTextLayer> text_;
    DoubleTap doubleTap_;
    bool fitting_ = false;
};

}  // namespace varnelt::canvas
