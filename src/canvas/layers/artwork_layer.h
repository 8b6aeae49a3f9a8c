#pragma once

#include <memory>
#include <optional>

#include "canvas/layers/layer.h"
#include "platform/movie/shared_raster.h"

namespace varnelt::document {
class ArtworkLayerModel;
class StampLayerModel;
}  // namespace varnelt::document

namespace varnelt::canvas {

class DropShadow;

/// What stamps, cutouts and callouts share: artwork rendered at the magnitude of its scale times the zoom, tinted as
/// its model says, over its soft shadow. The user moves, pinches and turns it through the selection decorator, and
/// the view writes that back. A gesture only transforms the picture; the view renders again when it ends.
class ArtworkLayer : public Layer {
public:
    std::shared_ptr<document::LayerModel> model() const override;

    void handleNotification(std::string_view name) override;
    /// Puts the turned box in the middle of the window.
    void center() override;
    void createBigSnapshot() override;

    /// Where the picture lies, for tests and for the outline.
    const std::shared_ptr<Sprite>& bitmapContainer() const { return bitmapContainer_; }
    const std::shared_ptr<DropShadow>& shadow() const { return shadow_; }

protected:
    explicit ArtworkLayer(std::shared_ptr<document::ArtworkLayerModel> model);

    std::vector<std::string_view> listNotificationInterests() const override;
    void onBuild() override;
    void onDraw() override;
    void onSnapshot(BitmapData& thumbnail) override;
    void onSetOffset() override;
    void handleDecorateBegin(const Decoration& event) override;
    void handleTransform(const Decoration& event) override;
    void handleDecorateEnd(const Decoration& event) override;
    void onDestroy() override;

    /// Renders the artwork into `layerBuffer` at the current scale and zoom.
    void render();
    /// Shows the picture, which is in raster pixels of `rasterScale` screen pixels each.
    void showPicture(std::shared_ptr<const SharedRaster> picture, double rasterScale);
    void drawShadow();
    void translateShadow();
    double rasterScale() const { return rasterScale_; }

    /// Sizes a layer that was just added; the view centres it afterwards.
    virtual void fitOnAdd();
    /// Places the picture at the end of a draw, before its shadow is drawn.
    virtual void place();
    /// After a draw, and after each step of a gesture, which only moves and stretches the picture.
    virtual void followPicture(bool drawn) { (void)drawn; }
    /// What a frozen picture stands in for, bottom first.
    virtual std::vector<std::shared_ptr<DisplayObject>> liveParts() const;

private:
    void applyTint();

    std::shared_ptr<document::ArtworkLayerModel> model_;
    std::shared_ptr<Sprite> stamp_;
    std::shared_ptr<Sprite> container_ = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> bitmapContainer_ = std::make_shared<Sprite>();
    std::shared_ptr<Bitmap> bitmap_ = std::make_shared<Bitmap>(BitmapData{}, true);
    std::shared_ptr<DropShadow> shadow_;
    /// The tint last applied; none for untinted.
    std::optional<Color> currentColor_;
    double rasterScale_ = 1;
};

/// A stamp. It is the base of the cutout view.
class StampLayer : public ArtworkLayer {
public:
    explicit StampLayer(std::shared_ptr<document::StampLayerModel> model);

    const std::shared_ptr<document::StampLayerModel>& stampModel() const { return stampModel_; }

protected:
    void onBuild() override;

private:
    std::shared_ptr<document::StampLayerModel> stampModel_;
};

/// Recolours the artwork's "colorBox", or all of it, keeping each pixel's alpha. None takes a tint away.
void colorize(Sprite& artwork, const std::shared_ptr<DisplayObject>& colorBox, std::optional<Color> color);

/// A thumbnail of `picture`: over the layer backdrop, scaled to fit and centred, or at the top left.
void drawThumbnail(BitmapData& thumbnail, const BitmapData& picture, bool centred);

}  // namespace varnelt::canvas
