#pragma once

#include <memory>
#include <string_view>

#include "mvc/actors.h"
#include "platform/image/bitmap_data.h"
#include "ui/view/zooming_panel.h"

namespace varnelt::ui {
class GreyButton;
class ImageView;
class LineLayout;
class SimpleImageButton;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::editor {

/// The page over the whole editor that puts a new photo into the selected mask: the camera or the photo library (a file
/// dialog on a desktop), then the crop, then the mask. It grows in over the editor and shrinks away when it goes.
class FaceImportView : public ui::ZoomingPanel {
public:
    static constexpr mvc::Notification<> CANCEL{"FaceImportViewCancel"};
    static constexpr mvc::Notification<> GET_PICTURE{"FaceImportViewGetPicture"};
    static constexpr mvc::Notification<> TAKE_PICTURE{"FaceImportViewTakePicture"};
    /// The cropped picture, in its own pixels.
    static constexpr mvc::Notification<BitmapData> IMPORT_IMAGE{"FaceImportViewImportImage"};

    static constexpr double TEXT_SIZE = 18;  ///< dp
    static constexpr Color INSTRUCTIONS_GREY = 0xB3B3B3;
    static constexpr double INSTRUCTIONS_WIDTH = 500;  ///< dp
    static constexpr double BUTTON_ROW = 420;          ///< dp
    static constexpr double TOP = 80;                  ///< dp
    static constexpr double SHORTER = 160;             ///< dp, of the column than the page
    static constexpr double LANDSCAPE_ROW = 785;       ///< dp
    static constexpr double LANDSCAPE_MARGIN = 30;     ///< dp

    FaceImportView();

    /// Shows or hides everything but the backdrop.
    void showContent(bool shown);

    const std::shared_ptr<ui::SimpleImageButton>& cameraButton() const { return camera_; }
    const std::shared_ptr<ui::SimpleImageButton>& libraryButton() const { return library_; }
    const std::shared_ptr<ui::GreyButton>& cancelButton() const { return cancel_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    void layOut();

    /// Turned a quarter on the turned screen.
    std::shared_ptr<ui::View> content_;
    std::shared_ptr<ui::ImageView> backdrop_;
    std::shared_ptr<ui::TextView> title_;
    std::shared_ptr<ui::TextView> instructions_;
    std::shared_ptr<ui::SimpleImageButton> camera_;
    std::shared_ptr<ui::SimpleImageButton> library_;
    std::shared_ptr<ui::GreyButton> cancel_;
};

/// Holds the face page while it is open. Its removal shrinks the page away.
class FaceImportMediator : public mvc::ViewMediator<FaceImportView> {
public:
    static constexpr std::string_view NAME = "FaceImportMediator";
    explicit FaceImportMediator(std::shared_ptr<FaceImportView> view) : ViewMediator(NAME, std::move(view)) {}

private:
    void onRemove() override { view().zoomOutAndClose(); }
};

/// The page's commands: a mask's double tap opens it, its buttons fetch a photo for the crop, whose import puts the
/// crop into the selected mask.
void registerFaceImport(mvc::Facade& facade);

}  // namespace varnelt::editor
