#pragma once

#include <memory>

#include "document/layers/background_layer_model.h"
#include "mvc/notification.h"

namespace varnelt::document {

class CalloutLayerModel;
class CutoutLayerModel;
class FrameLayerModel;
class MaskLayerModel;
class StampLayerModel;
class TextLayerModel;

/// The package is open and its theme is well-formed.
inline constexpr mvc::Notification<> TEMPLATE_LOAD_COMPLETE{"TemplateLoaderProxyLoadComplete"};
/// Every layer of the package is loaded and counted, and none is on the canvas yet: the pixels that the picture holds,
/// as its bounds count them.
inline constexpr mvc::Notification<double> TEMPLATE_COUNTED{"TemplateProxyCounted"};
/// The last layer of the package has been announced.
inline constexpr mvc::Notification<> TEMPLATE_BUILD_COMPLETE{"TemplateProxyBuildComplete"};
/// The package, its background or one of its layers cannot be read. It is sent once, and nothing follows it.
inline constexpr mvc::Notification<EditorErrorEvent> TEMPLATE_ERROR_BUILD{"TemplateProxyErrorBuild"};

// A layer has joined the document, and the canvas is to show it.

template <class Model>
struct AddedLayer {
    std::shared_ptr<Model> model;
    bool select = false;
};

struct AddedFrame {
    std::shared_ptr<FrameLayerModel> model;
    /// What `TemplateProxy::addFrame` answered: the document's own frame layer took this one's artwork.
    bool replaced = false;
};

inline constexpr mvc::Notification<AddedLayer<StampLayerModel>> ADD_STAMP{"CanvasNotificationAddStamp"};
inline constexpr mvc::Notification<AddedLayer<CutoutLayerModel>> ADD_CUTOUT{"CanvasNotificationAddCutout"};
inline constexpr mvc::Notification<AddedLayer<CalloutLayerModel>> ADD_CALLOUT{"CanvasNotificationAddCallout"};
inline constexpr mvc::Notification<AddedFrame> ADD_FRAME{"CanvasNotificationAddFrame"};
inline constexpr mvc::Notification<std::shared_ptr<MaskLayerModel>> ADD_MASK{"AddMask"};
inline constexpr mvc::Notification<std::shared_ptr<TextLayerModel>> ADD_TEXT{"CanvasNotificationAddText"};

}  // namespace varnelt::document
