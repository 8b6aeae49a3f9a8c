#pragma once

#include <memory>

#include "canvas/layers/stamp_layer.h"
#include "platform/image/filters.h"

namespace varnelt::document {
class CutoutLayerModel;
}

namespace varnelt::canvas {

/// A cutout: a stamp whose picture was cut out of a photo. In edit mode the user rubs parts of it away with a soft
/// brush, or brings them back, and `makeBitmap` hands over what is left.
class CutoutLayer : public StampLayer {
public:
    static constexpr int NORMAL_MODE = 0;
    static constexpr int EDIT_MODE = 1;
    /// dp a finger travels before the stroke takes a new sample.
    static constexpr double SAMPLE_SPACING = 5;
    /// The feather before the brush's own is asked for, in pixels.
    static constexpr double FIRST_FEATHER = 30;

    explicit CutoutLayer(std::shared_ptr<document::CutoutLayerModel> model);

    const std::shared_ptr<document::CutoutLayerModel>& cutoutModel() const { return cutoutModel_; }
    void handleNotification(std::string_view name) override;

    /// Presses anywhere on the canvas paint from now on. The view is placed and drawn already.
    void editMode();
    /// Shows the picture as it was. Safe on a view that never edited.
    void normalMode();
    int mode() const { return mode_; }
    bool erasing() const { return erase_; }

    /// The cutout at its own size, without what was rubbed away, trimmed to what is left, unmirrored and untinted.
    /// The model moves by the trimmed margin, so that the cutout stays where it shows. Fails when nothing is left.
    Result<BitmapData> makeBitmap();

    /// The picture with the rubbed-away part taken out, as edit mode shows it.
    const BitmapData& preview() const { return preview_; }
    /// Strokes, in pixels of the picture at `editMode`.
    void strokeStart(Point at);
    void strokeMove(Point at);
    void strokeEnd();

protected:
    std::vector<std::string_view> listNotificationInterests() const override;
    void onDisable() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void drawBrush();
    void listenForStrokes();
    Point pointerInPicture() const;
    void stamp(Point at);

    std::shared_ptr<document::CutoutLayerModel> cutoutModel_;
    int mode_ = NORMAL_MODE;
    bool erase_ = true;
    BlurFilter feather_{FIRST_FEATHER, FIRST_FEATHER, 2};
    BitmapData disc_;
    BitmapData square_;
    BitmapData stroke_;
    BitmapData eraseMask_;
    BitmapData preview_;
    std::shared_ptr<Bitmap> strokeView_;
    std::shared_ptr<Bitmap> previewView_;
    Point previous_;
    /// Pixels by which the stroke reaches past the picture on each side.
    int strokeMargin_ = 0;
    Scope strokes_{scope()};
    Scope following_{scope()};
};

}  // namespace varnelt::canvas
