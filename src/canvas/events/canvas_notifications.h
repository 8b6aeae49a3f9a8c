#pragma once

#include <memory>

#include "document/notifications.h"
#include "mvc/notification.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::document {
class LayerModel;
}

namespace varnelt::canvas {

class Layer;

/// An edited cutout saved as a new one: `source` takes the place of `destination`.
struct CutoutReplacement {
    std::shared_ptr<document::CutoutLayerModel> source;
    std::shared_ptr<document::CutoutLayerModel> destination;
};

/// A new layer view in the place of an old one, which is destroyed right after.
struct LayerReplacement {
    std::shared_ptr<Layer> source;
    std::shared_ptr<Layer> destination;
};

/// What commands and panels ask of the canvas. Its mediator hears them all: the first group it turns into calls of the
/// canvas controller, the second it hands to the selected layer view, which acts only on those it lists. Those of
/// the second group carry nothing: the view reads the selected model.
struct CanvasNotification {
    // For the controller.
    static constexpr auto ADD_STAMP = document::ADD_STAMP;
    static constexpr auto ADD_CUTOUT = document::ADD_CUTOUT;
    static constexpr mvc::Notification<CutoutReplacement> REPLACE_CUTOUT{"CanvasNotificationReplaceCutout"};
    static constexpr auto ADD_CALLOUT = document::ADD_CALLOUT;
    static constexpr auto ADD_MASK = document::ADD_MASK;
    static constexpr auto ADD_TEXT = document::ADD_TEXT;
    static constexpr auto ADD_FRAME = document::ADD_FRAME;
    static constexpr mvc::Notification<std::shared_ptr<Layer>> DELETE_LAYER{"CanvasNotificationDeleteLayer"};
    static constexpr mvc::Notification<std::shared_ptr<Layer>> SELECT_LAYER{"CanvasNotificationSelectLayer"};
    static constexpr mvc::Notification<std::shared_ptr<document::LayerModel>> SELECT_LAYER_BY_MODEL{
        "CanvasNotificationSelectLayerByModel"};
    static constexpr mvc::Notification<> DESELECT{"CanvasNotificationDeselect"};
    /// After the document's layers were reordered.
    static constexpr mvc::Notification<> REARRANGE{"CanvasNotificationRearrange"};
    /// After the model's `locked` or `visible` changed.
    static constexpr mvc::Notification<std::shared_ptr<Layer>> LAYER_LOCK_CHANGE{"CanvasNotificationLayerLockChange"};
    static constexpr mvc::Notification<std::shared_ptr<Layer>> LAYER_VISIBILITY_CHANGE{
        "CanvasNotificationLayerVIsibilityChange"};
    /// The picture to cut an object from, its longer side at most 1000 pixels.
    static constexpr mvc::Notification<BitmapData> NEW_CUTOUT_MODE{"CanvasNotificationNewCutoutMode"};
    static constexpr mvc::Notification<> NORMAL_MODE{"CanvasNotificationNormalMode"};
    static constexpr mvc::Notification<> CUTOUT_DELETE_LAYER{"CanvasNotificationCutoutDeleteLayer"};
    static constexpr mvc::Notification<std::shared_ptr<document::CutoutLayerModel>> ZOOM_TO_CUTOUT{
        "CanvasNotificationZoomToCutout"};
    static constexpr mvc::Notification<std::shared_ptr<document::LayerModel>> ZOOM_TO_LAYER{
        "CanvasNotificationZoomToLayer"};
    static constexpr mvc::Notification<> DELETE_CURRENT{"CanvasNotificationDeleteCurrent"};
    static constexpr mvc::Notification<> INVALIDATE_CANVAS{"CanvasNotificationInvalidateCanvas"};

    // For the selected layer view.
    static constexpr mvc::Notification<> REDRAW_CURRENT{"CanvasNotificationRedrawCurrent"};
    static constexpr mvc::Notification<> REDRAW_FILL{"CanvasNotificationRedrawFill"};
    static constexpr mvc::Notification<> REDRAW_TEXT{"CanvasNotificationRedrawText"};
    static constexpr mvc::Notification<> REDRAW_OUTLINE{"CanvasNotificationRedrawOutline"};
    static constexpr mvc::Notification<> REDRAW_SHADOW{"CanvasNotificationRedrawShadow"};
    static constexpr mvc::Notification<> TRANSLATE_SHADOW{"CanvasNotificationTranslateShadow"};
    static constexpr mvc::Notification<> CHANGE_ALPHA{"CanvasNotificationChangeAlpha"};
    static constexpr mvc::Notification<> CUTOUT_BRUSH_UPDATE{"CanvasNotificationCutoutBrushUpdate"};
    static constexpr mvc::Notification<> CUTOUT_FEATHER_UPDATE{"CanvasNotificationCutoutFeatherUpdate"};
    static constexpr mvc::Notification<> CUTOUT_EDIT_ERASE{"CanvasNotificationCutoutEditErase"};
    static constexpr mvc::Notification<> CUTOUT_EDIT_REVEAL{"CanvasNotificationCutoutEditReveal"};
    // Heard, but sent by nobody and listed by no view.
    static constexpr mvc::Notification<> COMMIT_CROP{"CanvasNotificationCommitCrop"};
    static constexpr mvc::Notification<> CROP_SIZE{"CanvasNotificationCropSize"};
    static constexpr mvc::Notification<> CROP_NONUNIFORM{"CanvasNotificationNonUniform"};
    static constexpr mvc::Notification<> CROP_UNIFORM{"CanvasNotificationUniform"};
    static constexpr mvc::Notification<> REDRAW_CUTOUT{"CanvasNotificationRedrawCutout"};
    static constexpr mvc::Notification<> CUTOUT_PAINT{"CanvasNotificationCutoutPaint"};
    static constexpr mvc::Notification<> CUTOUT_ERASE{"CanvasNotificationCutoutErase"};
    static constexpr mvc::Notification<> CUTOUT_PAN{"CanvasNotificationCutoutPan"};
    static constexpr mvc::Notification<> CUTOUT_PREVIEW{"CanvasNotificationCutoutPreview"};
    static constexpr mvc::Notification<> CUTOUT_CLEAR{"CanvasNotificationCutoutClear"};
    static constexpr mvc::Notification<> CUTOUT_FILL_MASK{"CanvasNotificationCutoutFillMask"};

    // Declared only.
    static constexpr mvc::Notification<> CROP_MODE{"CanvasNotificationCropMode"};
    static constexpr mvc::Notification<> CROP_ORIENTATION{"CanvasNotificationOrientation"};
};

/// What the canvas's mediator hears for itself.
struct ViewportMediatorNotification {
    /// The stage has turned to landscape.
    static constexpr mvc::Notification<> ORIENTATION_CHANGE{"ViewportMediatorOrientationChange"};
    static constexpr mvc::Notification<> PANE_ZOOM_TOGGLE{"ViewportMediatorPanZoomToggle"};
};

/// What the canvas reports. The controller sends the first two itself; its mediator sends the others for the
/// controller's `ViewportEvent`s.
struct ViewportNotification {
    /// The new view; after a frame was replaced, the frame view that already was there.
    static constexpr mvc::Notification<std::shared_ptr<Layer>> LAYER_ADDED{"Viewport.LayerAdded"};
    static constexpr mvc::Notification<LayerReplacement> LAYER_REPLACED{"Viewport.LayerReplaced"};
    static constexpr mvc::Notification<std::shared_ptr<Layer>> SELECT_LAYER{"Viewport.SelectLayer"};
    static constexpr mvc::Notification<> DESELECT{"Viewport.Deselect"};
    /// The text view whose model is to be edited.
    static constexpr mvc::Notification<std::shared_ptr<Layer>> EDIT_TEXT{"Viewport.EdiText"};
    static constexpr mvc::Notification<std::shared_ptr<Layer>> CALLOUT_EDIT_TEXT{"Viewport.CalloutEdiText"};
    static constexpr mvc::Notification<> LONG_TAP{"Viewport.LongTap"};
    static constexpr mvc::Notification<> BACKGROUND_TAP{"Viewport.BackgroundTap"};
    static constexpr mvc::Notification<> BACKGROUND_COMPLETE{"Viewport.BackgroundComplete"};
    // Translated by the mediator, though nothing raises their events.
    static constexpr mvc::Notification<std::shared_ptr<Layer>> MASK_DOUBLE_TAP{"Viewport.MaskDoubnleTap"};
    static constexpr mvc::Notification<> BACKGROUND_SWIPE_LEFT{"Viewport.BackgroundSwipeLeft"};
    static constexpr mvc::Notification<> BACKGROUND_SWIPE_RIGHT{"Viewport.BackgroundSwipeRight"};
    static constexpr mvc::Notification<> BACKGROUND_SWIPE_UP{"Viewport.BackgroundSwipeUp"};
    // Declared only.
    static constexpr mvc::Notification<> INVALIDATE_CANVAS{"Viewport.InvalidateCanvas"};
};

}  // namespace varnelt::canvas
