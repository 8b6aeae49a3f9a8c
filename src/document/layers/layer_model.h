#pragma once

#include <string_view>

#include "document/layers/placement.h"
#include "platform/core/object.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::document {

struct Shadow;
class StyledText;

/// `CUTOUT` is a shipped one, and `USER_CUTOUT` one that the user made.
enum class LayerModelType { STAMP, TEXT, FRAME, CALLOUT, BACKGROUND, CUTOUT, USER_CUTOUT, CROP, MASK };

/// As packages and analytics spell it: "layer.stamp".
std::string_view nameOf(LayerModelType type);

/// One layer of a document. It only holds state: whoever changes it tells the canvas. It is always held by
/// `std::shared_ptr`, and its scope is the one for work that must end with the layer.
///
/// Pixels may have several holders, such as the canvas on screen and the one that is saved. Nobody disposes them.
class LayerModel : public Object {
public:
    static constexpr int NO_ID = -1;

    LayerModelType type() const { return type_; }

    /// The id of the layer's asset, and the one that it was made with.
    int layerID;
    int originalID() const { return originalID_; }

    /// The user's lock, and the template's, which also rules out editing, flipping and deleting.
    bool locked = false;
    bool stageLocked = false;
    bool visible = true;
    /// Masks and the background are always opaque.
    double alpha = 1;
    /// The layer's own copy of its asset's icon; empty when that was not loaded.
    BitmapData iconBitmapData;

    /// They do nothing to a layer that cannot be mirrored that way.
    virtual void flipX() {}
    virtual void flipY() {}

    /// For commands that serve several kinds of layer. Null where there is none; a callout's shadow is its bubble's.
    virtual Shadow* dropShadow() { return nullptr; }
    virtual StyledText* styledText() { return nullptr; }

    /// Releases the artwork and ends the layer's pending work. It may run twice.
    void destroy();

protected:
    explicit LayerModel(LayerModelType type, int id = NO_ID) : layerID(id), type_(type), originalID_(id) {}

    virtual void onDestroy() {}

private:
    LayerModelType type_;
    int originalID_;
};

/// A layer that can be moved, scaled and turned.
class PlacedLayerModel : public LayerModel {
public:
    Placement placement;
    /// Ask the view to fit and centre the layer when it first draws it, and when it next does. The view clears them.
    bool centerOnAdd = true;
    bool centerOnZoom = false;

    void flipX() override { placement.scaleX = -placement.scaleX; }
    void flipY() override { placement.scaleY = -placement.scaleY; }

protected:
    using LayerModel::LayerModel;

    /// Takes the placement, the opacity and `centerOnAdd`.
    void copyPlacement(const PlacedLayerModel& source);
};

}  // namespace varnelt::document
