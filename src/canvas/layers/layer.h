#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "canvas/decorators/decorator.h"
#include "canvas/events/canvas_events.h"
#include "platform/core/bounds.h"
#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"

namespace varnelt::document {
class LayerModel;
}

namespace varnelt::canvas {

class Canvas;
class Layer;
class TransformGestureDecorator;

/// A layer view of any kind, as `Layer::make` makes it and the canvas shows it.
template <class L>
concept ILayer = std::derived_from<L, Layer>;

/// The side of a layer's thumbnail, in dp.
inline constexpr double SNAPSHOT_SIZE = 130;

/// The base of every layer view: it renders its model into pictures at its canvas's zoom, carries the decorators that
/// move it, answers the canvas notifications that it lists, and hands a thumbnail to the layers strip.
///
/// Each public operation calls a hook, which each kind overrides as it needs. A view is made by `make<V>(model)`, which
/// runs `build()` once the view is held, and is placed on a canvas before it draws: `Canvas::addLayer` sets its zoom,
/// offset and window first.
class Layer : public Sprite {
public:
    ~Layer() override;

    template <ILayer V, class... Args>
    static std::shared_ptr<V> make(Args&&... args) {
        auto view = std::make_shared<V>(std::forward<Args>(args)...);
        view->build();
        return view;
    }

    double zoom() const { return zoom_; }
    void setZoom(double zoom) { zoom_ = zoom; }

    /// The names of the canvas notifications that this view answers; empty once it is destroyed.
    const std::vector<std::string_view>& notificationInterests() const { return interests_; }
    bool interestedIn(std::string_view name) const;
    /// Only names of `notificationInterests()` reach it.
    virtual void handleNotification(std::string_view) {}

    /// Renders the model again.
    void invalidate() {
        ranOut_ = false;
        onDraw();
    }
    /// Renders the model again after a gesture changed it. Where the picture's allowance refuses the drawing,
    /// `takeBack` restores the model as it was, the user is told that the picture is full, and it is drawn as it was.
    void redrawOrTakeBack(const std::function<void()>& takeBack);
    void select();
    void deselect();
    bool isSelected() const { return selected_; }

    /// The top left of the canvas's window, in template pixels. The view hands it to its model.
    void setOffset(double offsetX, double offsetY);
    Point canvasOffset() const { return canvasOffset_; }
    void setCanvas(const std::shared_ptr<Canvas>& canvas, double width, double height);
    std::shared_ptr<Canvas> canvas() const { return canvas_.lock(); }
    Size canvasSize() const { return canvasSize_; }

    virtual std::shared_ptr<document::LayerModel> model() const = 0;
    /// The container that the decorators move, and that the selection outline is drawn around.
    const std::shared_ptr<Sprite>& decorated() const { return decorated_; }

    /// Releases the pictures and decorators, and leaves the display list. It may run twice.
    void destroy();
    bool destroyed() const { return destroyed_; }

    /// A new thumbnail, `SNAPSHOT_SIZE` dp square. The receiver holds it.
    BitmapData snapshot();
    /// A redraw changed the thumbnail, which has not been announced.
    bool hasNewSnapshot() const { return redrawSnapshot_; }

    bool active() const { return active_; }
    void setActive(bool active) { active_ = active; }

    void disable() { onDisable(); }
    void enable() { onEnable(); }
    void pause() { onPause(); }
    void resume() { onResume(); }

    /// The last draw could not render what the layer shows, such as a text whose font fails. A picture saved now
    /// would lack it.
    virtual bool renderFailed() const { return false; }
    /// Memory ran out while the view drew or changed (`ranOut`), and the layer shows nothing until it draws again.
    /// A picture saved now would lack it.
    bool ranOutOfMemory() const { return ranOut_; }
    /// Answers memory that ran out in the view's work: it lets go of its pictures, tells the user that the picture
    /// has no room for what was asked, and shows nothing until it draws again. Its own timers, tickers and listeners
    /// are answered so; whoever draws it from outside calls this where it catches `std::bad_alloc`.
    void ranOut();

    /// Shows the model's alpha. A model that has none (a mask) leaves the view as it is.
    virtual void restoreAlpha();
    /// Puts the layer in the middle of its canvas's window. Only stamps, texts and callouts move.
    virtual void center() {}

    /// While it is off, the view shows the picture that `createBigSnapshot` took in place of rendering.
    bool invalidateEnable() const { return invalidateEnable_; }
    void setInvalidateEnable(bool enable) { invalidateEnable_ = enable; }
    virtual void createBigSnapshot() { oldZoom_ = zoom_; }

    /// The picture at the current zoom.
    const BitmapData& layerBuffer() const { return layerBuffer_; }
    const std::shared_ptr<TransformGestureDecorator>& transformDecorator() const { return transformDecorator_; }

    void handleLock();
    void handleVisibility();

protected:
    Layer();

    /// Called once, by `make`, when the view is held.
    void build();
    void setDecorated(std::shared_ptr<Sprite> container) { decorated_ = std::move(container); }
    /// A view whose model is locked, by the user or the template, starts with its touches off.
    void refuseTouchesIfLocked();

    virtual std::vector<std::string_view> listNotificationInterests() const { return {}; }
    virtual void onBuild() {}
    virtual void onSnapshot(BitmapData&) {}
    virtual void onDraw() {}
    virtual void onSelect();
    virtual void onDeselect();
    virtual void handleDecorateBegin(const Decoration&) {}
    virtual void handleDecorateEnd(const Decoration&) {}
    virtual void handleTransform(const Decoration&) {}
    virtual void onSetOffset() {}
    virtual void onDestroy();
    virtual void onDisable();
    virtual void onEnable();
    virtual void onPause() {}
    virtual void onResume() {}

    /// Announces a completed redraw once.
    void checkForSnapshot();
    /// After every drawing: the view may have a new size, and the corner handles go to its new corners.
    void markRedrawn();

    void addDecorator(const std::shared_ptr<IGestureDecorator>& decorator);
    void removeDecorator(const std::shared_ptr<IGestureDecorator>& decorator);

    /// Replaces the rendered picture, and disposes the old one unless it is the same. Pixels that others show too come
    /// with their `holder`, which this view holds instead, and which frees them when nobody holds it any longer.
    void setLayerBuffer(BitmapData pixels, std::shared_ptr<const void> holder = nullptr);

    /// Shows `bigSnapshot` scaled for the new zoom, in place of `live`, or takes it away and puts `live` back.
    /// Returns whether the view is frozen or was just thawed, so that the caller renders nothing.
    bool showFrozen(const std::vector<std::shared_ptr<DisplayObject>>& live, Point at, double rotation);
    /// Keeps a picture of `what` (children of this view), which must be turned to 0 already.
    void captureFrozen(const std::vector<std::shared_ptr<DisplayObject>>& what, const Rect& box);

    std::shared_ptr<Bitmap> layerBitmap_;
    std::shared_ptr<Bitmap> bigSnapshot_;
    Point bigSnapshotOffset_;
    /// Screen pixels per pixel of the frozen picture, at the zoom at which it was taken.
    double bigSnapshotScale_ = 1;
    double oldZoom_ = 1;

private:
    BitmapData layerBuffer_;
    std::shared_ptr<const void> layerBufferHolder_;
    BitmapData layerSnapshot_;
    std::shared_ptr<Sprite> decorated_ = std::make_shared<Sprite>();
    std::shared_ptr<TransformGestureDecorator> transformDecorator_;
    std::vector<std::shared_ptr<IGestureDecorator>> decorators_;
    std::vector<std::string_view> interests_;
    std::weak_ptr<Canvas> canvas_;
    Point canvasOffset_;
    Size canvasSize_;
    double zoom_ = 1;
    bool selected_ = false;
    bool redrawSnapshot_ = false;
    bool active_ = true;
    bool invalidateEnable_ = true;
    bool destroyed_ = false;
    bool ranOut_ = false;
};

/// Where a shadow's centre goes: the middle of `picture` as it is turned, `size` being its unturned size in its
/// parent's units, moved by `offset`, which does not turn with it.
Point shadowCentre(const DisplayObject& picture, Size size, Point offset);

/// Draws the parts of `layer` that show into a square thumbnail, `box` of the layer's coordinates scaled to fit it and
/// centred.
void drawPartsThumbnail(BitmapData& thumbnail, const Layer& layer,
                        const std::vector<std::shared_ptr<DisplayObject>>& parts, const Rect& box);

/// The pixels in which a picture of some size on screen is rendered: at least one on each side, and never more than
/// `MAX_SIDE` a side or `MAX_PIXELS` in all, so that a layer stretched far past the canvas costs no more than a large
/// one. A capped raster is shown scaled up by `scale`, in the same place.
struct Raster {
    static constexpr int MAX_SIDE = bounds::LAYER_RASTER_SIDE;
    static constexpr double MAX_PIXELS = bounds::LAYER_RASTER_PIXELS;

    int width = 1;
    int height = 1;
    /// Screen pixels per raster pixel.
    double scale = 1;

    /// Sides are rounded to the nearest pixel, so that a ratio that comes out a hair short loses none.
    static Raster plan(double width, double height);
};

}  // namespace varnelt::canvas
