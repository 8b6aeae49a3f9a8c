#pragma once

#include <memory>
#include <string_view>

#include "mvc/actors.h"
#include "platform/image/bitmap_data.h"
#include "ui/dialogs/device_photo.h"
#include "ui/view/holding_mediator.h"
#include "ui/view/view.h"

namespace varnelt::canvas {
class CropRectangle;
}
namespace varnelt::ui {
class ImageView;
}

namespace varnelt::editor {

/// The crop step of a new cutout: the photo fitted into a black area below the menu bar, with a frame over it that
/// the user moves and resizes within the photo. It sits just below the bar in portrait and just beside it in
/// landscape, and raises nothing: the bar's BACK and NEXT end it.
class CropView : public ui::PanelView {
public:
    // Declared for the mask photo's import, which no gesture opens; nothing raises them.
    static constexpr Event<> IMPORT{"CropCropViewImport"};
    static constexpr Event<> CANCEL{"CropCropViewCancel"};

    /// Takes the photo at its full size, which `bitmapData` frees.
    explicit CropView(BitmapData photo);

    /// The framed part of the photo in its own pixels, each side at least one. Frees the photo: read it once.
    BitmapData bitmapData();
    /// The photo's scale on the screen.
    double fitScale() const { return scale_; }
    /// The frame, in displayed pixels from the photo's top-left corner.
    Rect frame() const;

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    void layOut(bool landscape);
    void fitPhoto();

    BitmapData photo_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::View> area_;
    std::shared_ptr<ui::View> instructions_;
    std::shared_ptr<ui::ImageView> picture_;
    std::shared_ptr<canvas::CropRectangle> frame_;
    double scale_ = 1;
};

/// Holds the crop step while it is open. Its removal takes the view away and destroys it.
class CropCommonMediator : public mvc::ViewMediator<CropView> {
public:
    static constexpr std::string_view NAME = "CropCommonMediator";
    explicit CropCommonMediator(std::shared_ptr<CropView> view) : ViewMediator(NAME, std::move(view)) {}

private:
    void onRemove() override;
};

/// Holds a crop screen until it raises "complete", which takes it off its parent and ends the mediator. Kept for a
/// crop that finishes by itself; the cutout's crop step is ended by its bar instead, so nothing registers one.
class CropMediator : public ui::HoldingMediator<ui::View> {
public:
    static constexpr std::string_view NAME = "CropMediator";
    explicit CropMediator(std::shared_ptr<ui::View> view) : HoldingMediator(NAME, std::move(view), &COMPLETE) {}
};

/// Opens the crop step on a photo that has just arrived for a new cutout: the cutout's source screen goes, the bar
/// shows BACK and NEXT, and the step lies over the editor.
void openCropStep(mvc::Facade& facade, BitmapData photo);

/// A photo of the device for a crop over the editor. The road ends with the editor visit that started it, so that a
/// photo that arrives after the editor has closed is dropped.
class EditorPhotoCommand : public ui::DevicePhotoCommand {
protected:
    explicit EditorPhotoCommand(ui::DeviceSource source) : source_(source) {}

    /// Without an open editor, nothing.
    void start();

private:
    ui::DeviceSource source_;
};

/// The crop step's menu type.
void registerCropStep();

}  // namespace varnelt::editor
