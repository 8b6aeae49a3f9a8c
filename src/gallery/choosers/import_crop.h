#pragma once

#include <memory>

#include "context/back_key_handler.h"
#include "gallery/root/gallery_root.h"

namespace varnelt::canvas {
class CropRectangle;
}
namespace varnelt::editor {
class ArrowButton;
}  // namespace varnelt::editor
namespace varnelt::ui {
class ImageView;
}  // namespace varnelt::ui

namespace varnelt::gallery {

/// The blank canvas's crop step: the picture fitted into the crop area, with a frame to choose the part to keep.
class ImportCropView : public ui::PanelView {
public:
    static constexpr Event<> IMPORT{"ImportCropViewImport"};
    static constexpr Event<> CANCEL{"ImportCropViewCancel"};

    /// Takes a picture of its own, which `bitmapData` frees.
    explicit ImportCropView(BitmapData picture);

    /// The framed part in the picture's own pixels, each side at least one. Frees the picture: read it once.
    BitmapData bitmapData();
    /// As BACK.
    void cancel() { dispatch(CANCEL); }

protected:
    void onDraw(bool propagate) override;

private:
    BitmapData source_;
    std::shared_ptr<ui::ImageView> picture_;
    std::shared_ptr<canvas::CropRectangle> frame_;
    std::shared_ptr<editor::ArrowButton> back_;
    std::shared_ptr<editor::ArrowButton> next_;
    double scale_ = 1;
};

/// The back key goes back to the template chooser, as BACK does.
class ImportCropMediator : public ScreenMediator<ImportCropView>, public context::BackKeyHandler {
public:
    static constexpr std::string_view NAME = "ImportCropMediator";
    explicit ImportCropMediator(std::shared_ptr<ImportCropView> view) : ScreenMediator(NAME, std::move(view)) {}

    void onBackKey() override { view().cancel(); }
};

}  // namespace varnelt::gallery
