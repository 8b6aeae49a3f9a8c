#pragma once

#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/display/bitmap.h"
#include "ui/list/list_renderer.h"

namespace varnelt::ui {

struct ThumbnailLook {
    /// A picture of the interface stretched over the cell. None leaves the cell clear.
    std::string backdrop;
    /// In pixels, between the cell's edges and the picture.
    double padding = 0;
    /// Stretches the picture over the room inside the padding, whatever its shape.
    bool stretch = false;
};

/// The cell of the picture grids: a backdrop, the item's picture fitted inside it, and a spinner while the picture
/// comes. A picture that cannot be had leaves the backdrop alone; its load ends all the same. A pressed cell is darker.
///
/// A cell class says where the picture comes from:
///
///     void loadPicture(Callback<Result<BitmapData>> done) override { decodeImage(bytes(), done); }
class ThumbnailRenderer : public ListRenderer {
public:
    ThumbnailRenderer(ListItem item, int index, double width, double height, const ThumbnailLook& look = {});

    ListItem getData() const override { return item_; }
    void press() override;
    void release() override;

    /// The picture shows.
    bool hasPicture() const { return picture_->parent() != nullptr; }

protected:
    /// Asks for the picture. `done` is called once, also within the call when the picture is at hand; after a stop it
    /// is not called at all.
    virtual void loadPicture(Callback<Result<BitmapData>> done) = 0;
    /// The load was stopped: whatever works towards the picture may stop too.
    virtual void stopPicture() {}
    /// The cell let go of the picture, which the item may free now.
    virtual void releasePicture() {}

    /// Above the picture, for marks and badges.
    Sprite& overlay() const { return *overlay_; }

    void onLoad() override;
    void onStopLoading() override;
    void onUnload() override;

private:
    void showPicture(const BitmapData& pixels);

    ListItem item_;
    double padding_;
    bool stretch_;
    std::shared_ptr<Bitmap> picture_ = std::make_shared<Bitmap>(BitmapData{}, true);
    std::shared_ptr<Sprite> overlay_ = std::make_shared<Sprite>();
    Scope loading_{scope()};
};

}  // namespace varnelt::ui
