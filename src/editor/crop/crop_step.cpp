/*
 * Fits a photo into a black area, lays a frame over it and cuts the framed part out in the photo's
 * own pixels. `openCropStep` puts the view on the editor's root and hands it to a mediator, whose
 * removal closes it. Drawing makes the area and the picture; being added places them and creates
 * the frame, so there is nothing to crop before that. Both directions share `scale_`: fitting
 * multiplies the photo's pixels by it, and cropping divides the frame's displayed pixels by it.
 */
#include "editor/crop/crop_step.h"

#include <algorithm>

#include "canvas/decorators/crop_rectangle.h"
#include "context/context.h"
#include "context/drawing/draw.h"
#include "document/template_proxy.h"
#include "editor/editor_view.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/menu/main_menu_view.h"
#include "editor/menu/menu_type.h"
#include "platform/core/arithmetic.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::editor {
namespace {

constexpr double MARGIN = 20;
constexpr double BELOW_AREA = 160;
constexpr double LANDSCAPE_AREA_WIDTH_LESS = 80;
constexpr double LANDSCAPE_AREA_RIGHT = 40;
constexpr double INSTRUCTION_SIZE = 28;
constexpr Color INSTRUCTION_GREY = 0x999999;
constexpr double INSTRUCTION_INSET = 5;
constexpr double INSTRUCTION_DROP = 26;
// Makes up for rounding in the division by the scale: 1199.9999999 pixels count as 1200, while
// 1199.5 are still cut down to 1199.
constexpr double WHOLE_PIXEL_SLACK = 1e-6;
constexpr const char* INSTRUCTIONS = "SELECT THE PORTION OF THE IMAGE YOU WANT TO USE";

// The room that the menu bar leaves, measured upright on the screen. In landscape the bar stands
// at the side and takes from the width: a stage of 1000 by 600 with a bar of 80 leaves 920 by 600.
Size viewSize() {
    const auto& context = context::Context::instance();
    const double bar = MainMenuView::menuHeight();
    const double width = context.stageWidth();
    const double height = context.stageHeight();
    return context.isLandscape() ? Size{width - bar, height} : Size{width, height - bar};
}

// Adds nothing to `MenuType`: the title and the two steps come from `registerCropStep`.
class CutoutCropType final : public MenuType {
public:
    using MenuType::MenuType;
};

}  // namespace

CropView::CropView(BitmapData photo) : PanelView(viewSize().width, viewSize().height), photo_(std::move(photo)) {}

void CropView::onDraw(bool propagate) {
    setName("CropView");
    // In the editor's own axes. In landscape the root is turned and its y runs to the right on the
    // screen, so the same offset clears the bar in both orientations.
    setY(MainMenuView::menuHeight());
    const double width = panelWidth();
    const double height = panelHeight();
    const Size area = context::Context::instance().isLandscape()
                          ? Size{height - dp(LANDSCAPE_AREA_WIDTH_LESS), height - dp(MARGIN) * 2}
                          : Size{width - dp(MARGIN) * 2, height - dp(BELOW_AREA)};
    container_ = addView(ui::make<ui::View>());
    area_ = container_->addView(ui::make<ui::View>());
    area_->setName("CropArea");
    area_->addChild(context::DrawSprite::drawRect({0, 0, area.width, area.height}, 0x000000, 1));
    picture_ = container_->addView(ui::make<ui::ImageView>(photo_));
    picture_->setName("CropPhoto");
    PanelView::onDraw(propagate);
}

void CropView::onAdded() {
    PanelView::onAdded();
    // The order matters: `fitPhoto` reads the place that `layOut` gives the area.
    layOut(context::Context::instance().isLandscape());
    fitPhoto();
}

void CropView::layOut(bool landscape) {
    const double width = panelWidth();
    const double height = panelHeight();
    const double areaWidth = area_->width();
    auto text = ui::make<ui::TextView>(
        INSTRUCTIONS,
        ui::TextStyle{.size = double(toInt(dp(INSTRUCTION_SIZE))), .color = INSTRUCTION_GREY, .center = landscape});
    if (!landscape) {
        container_->setRotation(0);
        area_->setPosition(dp(MARGIN), dp(MARGIN));
        text->setBounds(areaWidth - 2 * dp(INSTRUCTION_INSET), View::MEASURED);
        instructions_ = container_->addView(text);
        instructions_->setPosition(dp(MARGIN + INSTRUCTION_INSET), area_->y() + area_->height() + dp(INSTRUCTION_DROP));
        return;
    }
    // Turned back upright inside the turned editor.
    container_->setRotation(90);
    // The container's x now runs right and its y down the screen, so its origin belongs at the
    // screen's top, which is x = stage height in the editor's axes.
    container_->setPosition(context::Context::instance().stageHeight(), 0);
    area_->setPosition(width - areaWidth - dp(LANDSCAPE_AREA_RIGHT), dp(MARGIN));
    // The text fills the column left of the area, so the area needs its place first.
    text->setBounds(area_->x() - 2 * dp(MARGIN), View::MEASURED);
    instructions_ = container_->addView(text);
    instructions_->setPosition(dp(MARGIN), halve(height - instructions_->height()));
}

void CropView::fitPhoto() {
    const Rect area{area_->x(), area_->y(), area_->width(), area_->height()};
    const double photoWidth = std::max(photo_.width(), 1);
    const double photoHeight = std::max(photo_.height(), 1);
    // The smaller ratio keeps the whole photo inside: 4000 by 3000 in an area of 1000 by 1200
    // gives min(0.25, 0.4) = 0.25, shown as 1000 by 750 with 225 free above and below. A small
    // photo is enlarged in the same way.
    scale_ = std::min(area.width / photoWidth, area.height / photoHeight);
    picture_->setSmoothing(true);
    picture_->setScale(scale_);
    const Size shown{photoWidth * scale_, photoHeight * scale_};
    picture_->setPosition(area.x + halve(area.width - shown.width), area.y + halve(area.height - shown.height));
    // The frame starts over the whole photo and never leaves it.
    frame_ = canvas::CropRectangle::make({0, 0, shown.width, shown.height}, shown);
    frame_->setPosition(picture_->x(), picture_->y());
    container_->addChild(frame_);
}

Rect CropView::frame() const {
    return frame_ ? frame_->rectangle() : Rect{};
}

BitmapData CropView::bitmapData() {
    // Leaves the member empty, so a second call returns an empty bitmap.
    BitmapData photo = std::exchange(photo_, {});
    if (!photo || !frame_) return {};
    const Rect frame = frame_->rectangle();
    // Whole pixels, cut down; but the frame over the whole photo gives all of it, though the scale comes back a hair
    // short, and a frame thinner than one of the photo's pixels still gives one.
    const auto pixels = [this](double displayed, int most) {
        // The lower bound is applied to the result: 0.1 displayed pixels at scale 0.25 are 0.4 of
        // a pixel, cut to 0 and raised to 1. The upper bound keeps the crop within the photo's
        // size.
        return std::clamp(toInt(displayed / scale_ + WHOLE_PIXEL_SLACK), 1, std::max(most, 1));
    };
    const int width = pixels(frame.width, photo.width());
    const int height = pixels(frame.height, photo.height());
    BitmapData crop = BitmapData::transparent(width, height).orEmpty();
    // Moves the photo so that the frame's corner falls on the crop's origin: a frame at x = 100
    // with scale 0.25 starts at the photo's pixel 400, so the photo shifts left by 400.
    crop.draw(photo, {.matrix = Matrix{}.translate(-frame.x / scale_, -frame.y / scale_), .smoothing = false});
    // The picture lets go of the photo before the photo is disposed of, so that it is not left
    // drawing freed pixels.
    picture_->setBitmapData({});
    photo.dispose();
    return crop;
}

void CropCommonMediator::onRemove() {
    view().close();
}

void openCropStep(mvc::Facade& facade, BitmapData photo) {
    const auto root = facade.retrieveMediator<EditorMediator>();
    if (!root) return;
    facade.removeMediator("CutoutSourceMediator");
    facade.sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_CUTOUT_CROP});
    const auto view = root->view().addView(ui::make<CropView>(std::move(photo)));
    facade.registerMediator(std::make_shared<CropCommonMediator>(view));
}

void EditorPhotoCommand::start() {
    const auto store = proxy<document::TemplateProxy>();
    if (!store) return;
    // Tied to the visit's scope before the pick starts, so that no part of the wait for a photo
    // can outlast the visit.
    belongsTo(store->scope());
    pick(source_);
}

void registerCropStep() {
    offerMenuType<CutoutCropType>(MainMenuView::TYPE_CUTOUT_CROP,
                                  {.title = "CUTOUT CROP",
                                   .first = {MainMenuView::BACK_CUTOUT_CROP, "BACK"},
                                   .second = StepSpec{MainMenuView::NEXT_CUTOUT_CROP, "NEXT"}});
}

}  // namespace varnelt::editor
