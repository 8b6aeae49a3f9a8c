#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"

namespace varnelt::document {
class LayerModel;
}

namespace varnelt::canvas {

class BackgroundLayer;
class CropLayer;
class Layer;

/// A window onto the document: a rectangle of the background, in template pixels, shown at a zoom. It shows the
/// background view and the layer views that it is given, but owns none of them: a view is on one canvas at a time, and
/// adding it to another moves it there and renders it at that zoom.
///
/// Its own position and scale on the board are set from outside and do not change `zoom()`. It measures as its
/// viewport: `width()` and `height()` are those of the window on screen, whatever its scale.
class Canvas : public Sprite {
public:
    Canvas(double canvasWidth, double canvasHeight, double offsetX = 0, double offsetY = 0);

    /// Either keeps the window's shape: the other side follows, and so does the zoom. Views are not rendered again.
    void setViewportWidth(double width);
    void setViewportHeight(double height);
    double viewportWidth() const { return viewportWidth_; }
    double viewportHeight() const { return viewportHeight_; }
    double canvasWidth() const { return canvasWidth_; }
    double canvasHeight() const { return canvasHeight_; }
    Point offset() const { return offset_; }
    /// Pixels that the views draw per template pixel: the screen's, times the detail.
    double zoom() const { return zoom_; }
    /// Of the screen's pixels, the share that the views draw, shown enlarged by as much: below 1 only for a picture
    /// whose views would draw more pixels than a picture may hold. Renders the background and every view again.
    void setDetail(double detail);
    double detail() const { return detail_; }

    double width() const override { return viewportWidth_; }
    double height() const override { return viewportHeight_; }

    /// Above the layers: where the decorators put their handles.
    const std::shared_ptr<Sprite>& overlayContainer() const { return overlayContainer_; }
    const std::shared_ptr<Sprite>& container() const { return container_; }
    const std::vector<std::shared_ptr<Layer>>& layers() const { return layers_; }
    const std::shared_ptr<BackgroundLayer>& background() const { return background_; }

    bool animated() const;
    int frames() const;

    /// Attaches the background, clipped to the window and drawn at the zoom, on top of what is there.
    void addBackground(const std::shared_ptr<BackgroundLayer>& background);
    /// Places the view in the window at the zoom, renders it, and puts it on top.
    void addLayer(const std::shared_ptr<Layer>& layer);
    /// Adds those that are not on this canvas yet, in order.
    void addLayers(const std::vector<std::shared_ptr<Layer>>& layers);
    bool hasLayer(const Layer& layer) const;
    void removeLayer(const Layer& layer);
    /// Stacks the views in the order of the models, bottom first; views whose model is not listed leave the list.
    void rearrangeLayers(const std::vector<std::shared_ptr<document::LayerModel>>& models);

    /// Renders the crop view and keeps it on top, outside the list of layers.
    void addCropLayer(const std::shared_ptr<CropLayer>& crop);

    /// A checkered backdrop under the background. By default only when the window reaches past the picture.
    void addCheckeredBackground(bool onlyIfClipping = true);

    /// The canvas as it shows, on white, `round(canvasWidth × zoom / detail)` by `round(canvasHeight × zoom / detail)`.
    /// Fails only when there is no memory for it.
    virtual Result<BitmapData> takeSnapshot() const;
    /// Renders the background, the crop view and every layer again at the zoom.
    void invalidate();

    void pause();
    void resume();
    /// Marks every view active, for a canvas that has come on show.
    void added();

    /// Lets the background go, and the backdrop. The views stay where they are. It may run twice.
    void destroy();

protected:
    Size pictureSize() const;

private:
    void place(Layer& layer);
    /// The zoom, from the viewport's width and the detail, and the window's clip.
    void fit();

    double canvasWidth_;
    double canvasHeight_;
    Point offset_;
    double ratio_;
    double viewportWidth_ = 0;
    double viewportHeight_ = 0;
    double zoom_ = 1;
    double detail_ = 1;
    std::shared_ptr<Sprite> container_ = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> overlayContainer_ = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Layer>> layers_;
    std::shared_ptr<BackgroundLayer> background_;
    std::shared_ptr<CropLayer> cropLayer_;
    std::shared_ptr<Bitmap> checkered_;
    bool destroyed_ = false;
};

/// The canvas that a picture is saved from, at output size, never on show. Its snapshot has exactly the output size.
/// What drawing the picture to save answers when memory runs out: it fails as a picture past the bounds does.
inline const Error SAVE_OUT_OF_MEMORY{ErrorCode::TooLarge, "memory ran out drawing the picture"};

class SaveCanvas : public Canvas {
public:
    using Canvas::Canvas;

    /// The size asked for, which `takeSnapshot` keeps to.
    void setOutputSize(int width, int height) { output_ = Size{double(width), double(height)}; }
    Result<BitmapData> takeSnapshot() const override;

private:
    std::optional<Size> output_;
};

}  // namespace varnelt::canvas
