/*
 * Shows saved pictures or saved cutouts full screen, one at a time, in a pager between two black
 * bars. PreviewScreen::onDraw builds the frame and calls makeSlider and addControls for the parts
 * that differ; onAdded then places what needs measured sizes. When the pager raises CURRENT,
 * onCurrent brings the title or the delete button in line with the item in view. The buttons only
 * send notifications that carry that item, and a deletion reaches deleteCurrent through
 * PREVIEW_DELETE_CURRENT and the mediator.
 */
#include "gallery/previews/previews.h"

#include <algorithm>

#include "context/analytics.h"
#include "context/drawing/draw.h"
#include "context/drawing/textfield_factory.h"
#include "editor/menu/step_buttons.h"
#include "platform/core/arithmetic.h"
#include "ui/view/text_view.h"

namespace varnelt::gallery {
namespace {

using context::TA;

constexpr Color BACKDROP = 0x1A1A1A;
constexpr double BACK_ROOM = 98;
constexpr double TITLE_SIZE = 30;
constexpr Color TITLE_GREY = 0x999999;
constexpr double BUTTON_HIT_WIDTH = 0.35;
constexpr double SMALL_BUTTON_HIT_WIDTH = 0.15;
constexpr double BUTTON_HIT_HEIGHT = 2;
constexpr double PICTURE_GAP = 30;
constexpr double CUTOUT_GAP = 20;

// Copies the pointers, not the models: erasing from the result leaves the caller's list as it was,
// while both still share each model.
template <class Models>
std::vector<std::shared_ptr<catalog::SavedContentModel>> savedOf(const Models& models) {
    return {models.begin(), models.end()};
}

/// The pages of a preview slider: one `Page` for each picture.
template <class Page>
auto pagesOf() {
    return [](const auto& item, double pageWidth, double pageHeight) {
        return ui::make<Page>(item, pageWidth, pageHeight);
    };
}

}  // namespace

// Only an animated picture gets a player. A still one, or an item of another type, for which the
// cast gives null, falls back to the base's page; an animated one without a sheet gives null.
std::shared_ptr<ui::View> ZeVevuzPreviewItem::makeShown() {
    const auto picture = std::dynamic_pointer_cast<catalog::ZeVevuzModel>(data());
    if (!picture || !picture->animated()) return PreviewPage::makeShown();
    const BitmapData sheet = picture->preview();
    if (!sheet) return nullptr;
    auto player = ui::make<TilemapPlayer>(sheet, picture->frames(), FRAME_RATE);
    player->draw();
    // At the tile's own size, centred: scaled up to the page, a tile of 320 pixels would show blurred.
    player->setPosition(halve(pageWidth() - player->getWidth()), halve(pageHeight() - player->getHeight()));
    return player;
}

PreviewScreen::PreviewScreen(std::vector<std::shared_ptr<catalog::SavedContentModel>> items,
                             std::shared_ptr<catalog::SavedContentModel> selected, double backHitWidth,
                             double backHitHeight)
    : ZoomingPanel(stage().stageWidth(), stage().stageHeight(), previewZoom()),
      items_(std::move(items)),
      selected_(std::move(selected)),
      backHitWidth_(backHitWidth),
      backHitHeight_(backHitHeight) {}

// Children added later lie above earlier ones, so the order is the layering: backdrop, pager,
// bars, arrow, the screen's own controls. The bars thus cover whatever a page shows beyond the
// pager's height.
void PreviewScreen::onDraw(bool propagate) {
    const double width = panelWidth();
    const double height = panelHeight();
    const double bar = dp(BAR);
    addChild(context::DrawSprite::drawRect({0, 0, width, height}, BACKDROP, 1));
    // The pager gets a list of its own, so a deletion must be made both there and in items_. A
    // height of 1280 with bars of 96 leaves it 1088.
    slider_ = addView(makeSlider(std::vector<std::shared_ptr<catalog::ContentModel>>(items_.begin(), items_.end()),
                                 selected_, width, height - 2 * bar));
    slider_->setY(toInt(bar));
    listen(*slider_, ui::SwipePager::CURRENT, [this] { onCurrent(); });
    addChild(context::DrawSprite::drawRect({0, 0, width, bar}, 0x000000, 1));
    addChild(context::DrawSprite::drawRect({0, height - bar, width, bar}, 0x000000, 1));
    back_ = addView(ui::make<editor::ArrowButton>(""));
    listen(*back_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(closeNotification()); });
    addControls();
    ZoomingPanel::onDraw(propagate);
}

void PreviewScreen::onAdded() {
    ZoomingPanel::onAdded();
    const double bar = dp(BAR);
    back_->setPosition(halve(dp(BACK_ROOM) - back_->width()), halve(bar - back_->height()));
    // The constructor's figures are reduced by one here: 3.5 and 2.5 reach extendHitArea as 2.5
    // and 1.5.
    back_->extendHitArea(backHitWidth_ - 1, backHitHeight_ - 1);
}

void PreviewScreen::onDestroy() {
    if (const auto item = current()) item->disposePreview();
    ZoomingPanel::onDestroy();
}

// Until onDraw has made the pager, this is the item the screen was opened with. Afterwards it is
// the pager's item, or null if that is not a saved one, so callers test the result.
std::shared_ptr<catalog::SavedContentModel> PreviewScreen::current() const {
    return slider_ ? std::dynamic_pointer_cast<catalog::SavedContentModel>(slider_->currentItem()) : selected_;
}

std::shared_ptr<editor::MainMenuButton> PreviewScreen::addBottomButton(const std::string& icon,
                                                                       const std::string& label) {
    return addView(ui::make<editor::MainMenuButton>(icon, label));
}

// Needs the buttons' final widths, hence the calls from onAdded. The free width is split into one
// gap more than there are buttons: three of 120 on a panel of 720 leave 360, so the gaps are 90
// and the buttons start at 90, 300 and 510. A single button ends up centred.
void PreviewScreen::layBottomButtons(const std::vector<std::shared_ptr<editor::MainMenuButton>>& buttons) {
    const double width = panelWidth();
    const double bar = dp(BAR);
    double taken = 0;
    for (const auto& button : buttons) taken += button->width();
    const double space = (width - taken) / double(buttons.size() + 1);
    double x = space;
    const double hitWidth = context().smallPhone() ? SMALL_BUTTON_HIT_WIDTH : BUTTON_HIT_WIDTH;
    for (const auto& button : buttons) {
        // Only the placed position is cut to whole pixels; x keeps its fraction, so the rounding
        // does not add up from button to button.
        button->setPosition(toInt(x), toInt(panelHeight() - bar + halve(bar - button->height())));
        x += button->width() + space;
        button->extendHitArea(hitWidth, BUTTON_HIT_HEIGHT);
    }
}

// Items are matched by pointer. When the last one goes, the screen only asks to be closed and the
// pager keeps its page, so removePreview is not called for it.
void PreviewScreen::deleteCurrent(const std::shared_ptr<catalog::SavedContentModel>& item) {
    std::erase(items_, item);
    if (items_.empty()) return sendNotification(closeNotification());
    slider_->removePreview(item);
}

ZeVevuzPreviewView::ZeVevuzPreviewView(const Pictures& pictures, const std::shared_ptr<catalog::ZeVevuzModel>& picture)
    : PreviewScreen(savedOf(pictures), picture, 3.5, 2.5) {}

ZeVevuzPreviewSlider::ZeVevuzPreviewSlider(std::vector<std::shared_ptr<catalog::ContentModel>> pictures,
                                           std::shared_ptr<catalog::ContentModel> selected, double width, double height)
    : PreviewSlider(std::move(pictures), std::move(selected), width, height,
                    {.gap = dp(PICTURE_GAP), .openingAround = {1, -1}, .afterChange = {-1, 1}, .unloadDistance = 2},
                    pagesOf<ZeVevuzPreviewItem>()) {}

std::shared_ptr<PreviewSlider> ZeVevuzPreviewView::makeSlider(std::vector<std::shared_ptr<catalog::ContentModel>> items,
                                                              std::shared_ptr<catalog::ContentModel> selected,
                                                              double width, double height) const {
    return ui::make<ZeVevuzPreviewSlider>(std::move(items), std::move(selected), width, height);
}

std::shared_ptr<catalog::ZeVevuzModel> ZeVevuzPreviewView::picture() const {
    return std::dynamic_pointer_cast<catalog::ZeVevuzModel>(current());
}

// onCurrent uses title_ without a test, so it must not run before this method has made it. The
// text stays empty until onAdded.
void ZeVevuzPreviewView::addControls() {
    title_ = addView(ui::make<ui::TextView>(
        "", ui::TextStyle{
                .size = dp(TITLE_SIZE), .color = TITLE_GREY, .bold = false, .font = context::FontSelector::DEFAULT}));
    struct Action {
        std::string icon;
        std::string label;
        const mvc::Notification<std::shared_ptr<catalog::ZeVevuzModel>>& notification;
        std::string_view analytics;
    };
    // Static because each click handler keeps a reference to its entry and runs long after this
    // method has returned; a local array would be gone by then.
    static const std::array<Action, 3> ACTIONS{{
        {"gallery/zumboize-icon", "VIZUVER", ZE_VEVUZ_PREVIEW_VIZUVER, "Vizuver"},
        {"gallery/share-icon", "SHARE", ZE_VEVUZ_PREVIEW_SHARE, "Share"},
        {"gallery/delete-icon", "DELETE", ZE_VEVUZ_PREVIEW_DELETE, "Delete"},
    }};
    for (const Action& action : ACTIONS) {
        auto button = addBottomButton(action.icon, action.label);
        listen(*button, ui::InteractiveViewEvent::CLICK, [this, &action] {
            // Looked up at the tap, because the user may have swiped since the handler was made.
            // Without a picture nothing is counted or sent.
            const auto shown = picture();
            if (!shown) return;
            TA::event("My Zumbo Preview", "tap button", action.analytics);
            sendNotification(action.notification, shown);
        });
        buttons_.push_back(button);
    }
}

void ZeVevuzPreviewView::onAdded() {
    PreviewScreen::onAdded();
    layBottomButtons(buttons_);
    onCurrent();
}

void ZeVevuzPreviewView::onCurrent() {
    const auto shown = picture();
    // The text goes in first, since the centring needs its new width: on a panel of 720, a title
    // of 200 starts at 260.
    title_->setText(shown ? shown->title() : "");
    title_->setPosition(halve(panelWidth() - title_->width()), halve(dp(BAR) - title_->height()));
}

CutoutsPreviewView::CutoutsPreviewView(const Cutouts& cutouts, const std::shared_ptr<CutoutModel>& cutout)
    : PreviewScreen(savedOf(cutouts), cutout, 4, 3) {}

CutoutsPreviewSlider::CutoutsPreviewSlider(std::vector<std::shared_ptr<catalog::ContentModel>> cutouts,
                                           std::shared_ptr<catalog::ContentModel> selected, double width, double height)
    : PreviewSlider(
          std::move(cutouts), std::move(selected), width, height,
          {.gap = dp(CUTOUT_GAP), .openingFromStart = {0, 1, 2}, .afterChange = {-1, -2, 1, 2}, .unloadDistance = 3},
          pagesOf<CutoutsPreviewItem>()) {}

std::shared_ptr<PreviewSlider> CutoutsPreviewView::makeSlider(std::vector<std::shared_ptr<catalog::ContentModel>> items,
                                                              std::shared_ptr<catalog::ContentModel> selected,
                                                              double width, double height) const {
    return ui::make<CutoutsPreviewSlider>(std::move(items), std::move(selected), width, height);
}

void CutoutsPreviewView::addControls() {
    delete_ = addBottomButton("gallery/delete-icon", "DELETE");
    listen(*delete_, ui::InteractiveViewEvent::CLICK, [this] {
        const auto shown = std::dynamic_pointer_cast<CutoutModel>(current());
        // Tested at the tap as well, although onCurrent hides the button for a preinstalled
        // cutout, so that no deletion is ever sent for one.
        if (shown && !shown->preinstalled()) sendNotification(CUTOUTS_PREVIEW_DELETE, shown);
    });
}

void CutoutsPreviewView::onAdded() {
    PreviewScreen::onAdded();
    layBottomButtons({delete_});
    onCurrent();
}

void CutoutsPreviewView::onCurrent() {
    const auto shown = std::dynamic_pointer_cast<CutoutModel>(current());
    delete_->setShown(shown && !shown->preinstalled());
}

void PreviewZeVevuzMediator::onRegister() {
    // The item comes with the notification and is not read from current(), so the right one goes
    // even if the pager has moved on.
    handle(PREVIEW_DELETE_CURRENT,
           [this](const std::shared_ptr<catalog::SavedContentModel>& item) { view().deleteCurrent(item); });
}

}  // namespace varnelt::gallery
