#pragma once

#include <memory>

#include "platform/core/geometry.h"
#include "platform/core/object.h"

namespace varnelt::canvas {

class Layer;

/// What the canvas controller raises for its mediator. The body is the view concerned, or null.
struct ViewportEvent {
    static constexpr Event<std::shared_ptr<Layer>> SELECT_LAYER{"ViewportEvent.SelectLayer"};
    static constexpr Event<std::shared_ptr<Layer>> DESELECT{"ViewportEvent.DESELECT"};
    static constexpr Event<std::shared_ptr<Layer>> LONG_TAP{"ViewportEvent.LongTap"};
    static constexpr Event<std::shared_ptr<Layer>> BACKGROUND_TAP{"ViewportEvent.BackgroundTap"};
    static constexpr Event<std::shared_ptr<Layer>> EDIT_TEXT{"ViewportEvent.EditText"};
    static constexpr Event<std::shared_ptr<Layer>> CALLOUT_EDIT_TEXT{"ViewportEvent.CalloutEditText"};
    /// With a small e: the mediator hears only this spelling.
    static constexpr Event<std::shared_ptr<Layer>> BACKGROUND_COMPLETE{"Viewportevent.BackgroundComplete"};
    static constexpr Event<std::shared_ptr<Layer>> MASK_DOUBLE_TAP{"ViewportEvent.MaskDoubleTap"};
    // Heard by the mediator, raised by nobody.
    static constexpr Event<std::shared_ptr<Layer>> LAYER_ADDED{"ViewportEvent.LayerAdded"};
    static constexpr Event<std::shared_ptr<Layer>> BACKGROUND_SWIPE_LEFT{"ViewporotEvent.BackgroundSwipeLeft"};
    static constexpr Event<std::shared_ptr<Layer>> BACKGROUND_SWIPE_RIGHT{"ViewporotEvent.BackgroundSwipeRight"};
    static constexpr Event<std::shared_ptr<Layer>> BACKGROUND_SWIPE_UP{"ViewporotEvent.BackgroundSwipeUp"};
};

/// What layer views and the layers manager raise. The body is the view concerned, or null.
struct LayerEvent {
    /// A view that listens for taps was released on, and nothing was transformed since the press.
    static constexpr Event<std::shared_ptr<Layer>> SELECT{"LayerEvent.Select"};
    /// Two taps on a text or a callout, less than 400 ms apart.
    static constexpr Event<std::shared_ptr<Layer>> DOUBLE_TAP{"LayerEvent.DoubleTap"};
    static constexpr Event<std::shared_ptr<Layer>> TRANSFORM_BEGIN{"LayerEvent.TransformBegin"};
    static constexpr Event<std::shared_ptr<Layer>> TRANSFORM{"LayerEvent.Transform"};
    static constexpr Event<std::shared_ptr<Layer>> TRANSFORM_END{"LayerEvent.TransformEnd"};
    /// Once, when the background view has its picture.
    static constexpr Event<std::shared_ptr<Layer>> BACKGROUND_COMPLETE{"LayerEvent.BackgroundComplete"};
    // Heard by the layers manager, raised by nobody.
    static constexpr Event<std::shared_ptr<Layer>> DRAG_BEGIN{"LayerEvent.DragBegin"};
    static constexpr Event<std::shared_ptr<Layer>> DRAG_END{"LayerEvent.DragEnd"};

    /// A view's thumbnail has changed.
    static constexpr Event<> UPDATE_SNAPSHOT{"LayerUpdateSNapshot"};
};

/// What a decorator reports.
struct Decoration {
    /// Whether the listener should render the decorated content again.
    bool redraw = true;
};

struct DecoratorEvent {
    static constexpr Event<Decoration> DECORATE_BEGIN{"DecorateEvent.Begin"};
    static constexpr Event<Decoration> TRANSFORM{"DecoratorEvent.Transform"};
    static constexpr Event<Decoration> DECORATE_END{"DecorateEvent.End"};
    static constexpr Event<Decoration> TRANSLATE{"DecorateEvent.Translate"};
    static constexpr Event<Decoration> SCALE{"DecorateEvent.Scale"};
    /// Raised by nobody; a drag decorator passes it on from the one that it wraps.
    static constexpr Event<Decoration> ROTATE{"DecorateEvent.Rotate"};
    // Declared only.
    static constexpr Event<Decoration> TRANSFORM_END{"DecoratorEvent.TransformEnd"};
    static constexpr Event<Decoration> DECORATE{"DecoratorEvent.Decorate"};
    static constexpr Event<Decoration> ROTATE_BEGIN{"DecorateEvent.RotateBegin"};
    static constexpr Event<Decoration> ROTATE_END{"DecorateEVent.RotateEnd"};
};

struct CropLayerEvent {
    /// The crop window's size in background pixels, while the crop is free of aspect.
    static constexpr Event<Size> UPDATE_SIZE{"CropLayerEventUpdateSize"};
};

/// The canvas has drawn its layers again.
inline constexpr Event<> CANVAS_DRAW{"CanvasDraw"};
/// The background view has drawn its picture.
inline constexpr Event<> BACKGROUND_LAYER_DRAW{"BackgroundLayerDraw"};

}  // namespace varnelt::canvas
