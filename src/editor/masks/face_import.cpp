/*
 * Runs the import of a face photo into a mask layer, from a page over the editor to the finished
 * picture. The page's buttons only send notifications; the commands bound to them in
 * `registerFaceImport` do the work. A picture from the device goes to `decoded`, which puts a crop
 * view on the editor, and the framed part travels on as `IMPORT_IMAGE`. The registered
 * `FaceImportMediator` marks the page as open: the commands find the page through it, and end the
 * page by removing it.
 */
#include "editor/masks/face_import.h"

#include <algorithm>

#include "canvas/events/canvas_notifications.h"
#include "document/layers/mask_layer_model.h"
#include "document/template_proxy.h"
#include "editor/crop/crop_step.h"
#include "editor/editor_view.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "platform/core/arithmetic.h"
#include "platform/host/device.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/dialogs/device_photo.h"
#include "ui/dialogs/dialogs.h"
#include "ui/layout/line_layout.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::editor {

namespace {

// Adjacent literals join with nothing between them, so the space after "PHONE'S" keeps it apart
// from "GALLERY". The line breaks are part of the text and give four lines.
constexpr std::string_view INSTRUCTIONS =
    "TAP TAKE A PICTURE TO USE YOUR PHONE'S CAMERA,\nOR TAP GET A PICTURE TO SELECT AN IMAGE\nFROM YOUR PHONE'S "
    "GALLERY.\nTHEN SIZE AND POSITION YOUR IMAGE TO FIT.";

}  // namespace

FaceImportView::FaceImportView() : ZoomingPanel(editorWidth(), editorHeight(), OVERLAY_ZOOM) {}

void FaceImportView::onDraw(bool propagate) {
    setName("FaceImportView");
    backdrop_ = addView(ui::make<ui::ImageView>("editor/background"));
    const double width = boundsWidth();
    const double height = boundsHeight();
    backdrop_->setBounds(std::min(width, height), std::max(width, height));
    backdrop_->setFillWidth(true);
    backdrop_->setFillHeight(true);
    // The controls share one parent apart from the backdrop, so `layOut` can turn them together
    // and `showContent` can hide them while the backdrop stays.
    content_ = addView(ui::make<ui::View>());
    const double size = double(toInt(dp(TEXT_SIZE)));
    title_ = content_->addView(ui::make<ui::TextView>("IMPORT A FACE", ui::TextStyle{.size = size}));
    instructions_ = ui::make<ui::TextView>(std::string(INSTRUCTIONS),
                                           ui::TextStyle{.size = size, .color = INSTRUCTIONS_GREY, .center = true});
    instructions_->setBounds(dp(INSTRUCTIONS_WIDTH), MEASURED);
    content_->addView(instructions_);
    camera_ = content_->addView(
        ui::make<ui::SimpleImageButton>("editor/cutout-take-picture", "editor/cutout-take-picture-a"));
    library_ =
        content_->addView(ui::make<ui::SimpleImageButton>("editor/cutout-get-picture", "editor/cutout-get-picture-a"));
    cancel_ = content_->addView(ui::make<ui::GreyButton>("CANCEL"));
    listen(*camera_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(TAKE_PICTURE); });
    listen(*library_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(GET_PICTURE); });
    listen(*cancel_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(CANCEL); });
    ZoomingPanel::onDraw(propagate);
}

void FaceImportView::showContent(bool shown) {
    // `content_` is null until `onDraw` has built it; a call before that does nothing.
    if (content_) content_->setVisible(shown);
}

void FaceImportView::onAdded() {
    ZoomingPanel::onAdded();
    // `layOut` dereferences the views that `onDraw` creates, so drawing has to come before this.
    layOut();
}

void FaceImportView::layOut() {
    const double width = boundsWidth();
    const double height = boundsHeight();
    if (!context().isLandscape()) {
        content_->setRotation(0);
        content_->setPosition(0, 0);
        ui::HLayout buttons(dp(BUTTON_ROW));
        buttons.add(camera_);
        buttons.add(library_);
        buttons.layout();
        ui::VLayout column(height - dp(SHORTER), true);
        column.add(title_);
        column.add(buttons);
        column.add(instructions_);
        column.add(cancel_);
        column.layout();
        column.setPosition(halve(width - column.width()), dp(TOP));
        return;
    }
    // On the turned screen the content stands upright across the page's height.
    content_->setRotation(90);
    // The turn is about the content's own origin, which therefore moves to the page's top right
    // corner. On a 1280 by 720 page, `across` is 720 and `down` is 1280: the content's x runs down
    // the page and its y runs from the right edge to the left.
    content_->setPosition(width, 0);
    const double across = height;
    const double down = width;
    ui::VLayout buttons(dp(BUTTON_ROW), true);
    buttons.add(camera_);
    buttons.add(library_);
    buttons.layout();
    ui::HLayout row(dp(LANDSCAPE_ROW), true);
    row.add(buttons);
    row.add(instructions_);
    row.layout();
    row.setPosition(halve(across - row.width()), halve(down - row.height()));
    title_->setPosition(halve(across - title_->width()), dp(LANDSCAPE_MARGIN));
    // The button's own height comes off as well, so that its lower edge keeps the margin. With
    // `down` 1280, a margin of 20 and a height of 60, it starts at 1200 and ends at 1260.
    cancel_->setPosition(halve(across - cancel_->getWidth()), down - dp(LANDSCAPE_MARGIN) - cancel_->getHeight());
}

namespace {

// Opens the page on a double tap on a mask. Without an editor, or while the page's mediator is
// registered, it does nothing, so repeated taps can't stack pages.
class FaceShowImportCommand : public mvc::Command {
public:
    void execute() {
        const auto root = facade().retrieveMediator<EditorMediator>();
        if (!root || facade().hasMediator(FaceImportMediator::NAME)) return;
        const auto page = root->view().addView(ui::make<FaceImportView>());
        page->zoomIn();
        facade().registerMediator(std::make_shared<FaceImportMediator>(page));
    }
};

/// A photo of the device, then its crop on the editor. The crop's import hands the framed part on; its cancel only
/// ends it.
class FacePictureCommand : public EditorPhotoCommand {
protected:
    using EditorPhotoCommand::EditorPhotoCommand;

private:
    void decoded(const BitmapData& picture, const std::string&) override {
        // Hidden before the editor is looked up, so the box also goes when the editor is gone and
        // the picture is dropped.
        ui::loadingBox().hide();
        const auto root = facade().retrieveMediator<EditorMediator>();
        if (!root) return;
        crop_ = root->view().addView(ui::make<CropView>(picture));
        // The crop has open ground around its photo: the page's backdrop stays under it, without its controls.
        showPage(false);
        listen(*crop_, CropView::IMPORT, [this] {
            // The picture is fetched first because `endCrop` leaves `crop_` null. The page's
            // controls stay hidden here, since `FaceImportCommand` removes the page next; a cancel
            // shows them again for another choice.
            const BitmapData cropped = crop_->bitmapData();
            endCrop();
            sendNotification(FaceImportView::IMPORT_IMAGE, cropped);
        });
        listen(*crop_, CropView::CANCEL, [this] {
            endCrop();
            showPage(true);
        });
    }

    void showPage(bool shown) {
        // The page may have gone in the meantime; then there is nothing to show or hide.
        if (const auto page = facade().retrieveMediator<FaceImportMediator>()) page->view().showContent(shown);
    }

    void endCrop() {
        unlisten(*crop_);
        // `crop_` is already null while `close` runs, and the temporary keeps the view alive until
        // that call returns.
        std::exchange(crop_, nullptr)->close();
    }

    std::shared_ptr<CropView> crop_;
};

// The picture commands differ only in the source they pass on; what follows a decoded picture is
// shared in `FacePictureCommand`.
struct FaceTakePictureCommand : FacePictureCommand {
    FaceTakePictureCommand() : FacePictureCommand(ui::DeviceSource::Camera) {}
    void execute() { start(); }
};

struct FaceGetPictureCommand : FacePictureCommand {
    FaceGetPictureCommand() : FacePictureCommand(ui::DeviceSource::Library) {}
    void execute() { start(); }
};

/// On a desktop: a file dialog, without the loading box.
struct FaceBrowsePictureCommand : FacePictureCommand {
    FaceBrowsePictureCommand() : FacePictureCommand(ui::DeviceSource::FileDialog) {}
    void execute() { start(); }
};

/// The page goes; a selected mask takes the picture as its photo.
class FaceImportCommand : public mvc::Command {
public:
    void execute(const BitmapData& picture) {
        // The page goes first, whatever the outcome: with no mask selected or an empty picture,
        // the import ends here and changes no layer.
        facade().removeMediator(FaceImportMediator::NAME);
        const auto store = proxy<document::TemplateProxy>();
        const auto mask = store ? store->selected<document::MaskLayerModel>() : nullptr;
        if (!mask || !picture) return;
        // The photo is set before the redraw is asked for, so that the redraw finds it in place.
        mask->setPhoto(picture);
        sendNotification(canvas::CanvasNotification::REDRAW_CURRENT);
        sendNotification(SecondaryMenuMediator::SHOW_FACE_OPTIONS);
    }
};

class FaceCancelCommand : public mvc::Command {
public:
    // With the mediator gone, the next double tap on a mask can open the page again.
    void execute() { facade().removeMediator(FaceImportMediator::NAME); }
};

}  // namespace

void registerFaceImport(mvc::Facade& facade) {
    facade.registerCommand<FaceShowImportCommand>(canvas::ViewportNotification::MASK_DOUBLE_TAP);
    facade.registerCommand<FaceTakePictureCommand>(FaceImportView::TAKE_PICTURE);
    // The source behind `GET_PICTURE` is settled once, at registration, so the page sends the same
    // notification on desktops and phones.
    if (device().isDesktop()) {
        facade.registerCommand<FaceBrowsePictureCommand>(FaceImportView::GET_PICTURE);
    } else {
        facade.registerCommand<FaceGetPictureCommand>(FaceImportView::GET_PICTURE);
    }
    facade.registerCommand<FaceCancelCommand>(FaceImportView::CANCEL);
    facade.registerCommand<FaceImportCommand>(FaceImportView::IMPORT_IMAGE);
}

}  // namespace varnelt::editor
