/*
 * Shows the picture between a top bar and a bottom panel with three layout buttons, and sends the
 * tapped layout out with the picture, template and title it was given. onDraw builds the parts and
 * onAdded places them by their measured sizes. The table of layouts drives both: its order is the
 * order of the buttons from left to right.
 */
#include "gallery/choosers/template_layout.h"

#include <algorithm>

#include "context/drawing/draw.h"
#include "context/drawing/textfield_factory.h"
#include "editor/menu/step_buttons.h"
#include "gallery/common/fit.h"
#include "platform/core/arithmetic.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::gallery {
namespace {

constexpr double TOP_BAR = 96;
constexpr double BOTTOM_PANEL = 300;
constexpr Color PANEL_GREY = 0x333333;
constexpr double BACK_ROOM = 196;
constexpr double BACK_HIT_WIDTH = 2;
constexpr double BACK_HIT_HEIGHT = 0.6;
constexpr double HEADING_SIZE = 27;
constexpr Color HEADING_GREY = 0x808080;
constexpr double BAND = 610;

struct LayoutButton {
    std::string_view image;
    Layout layout;
};
// The order fixes each button's place in onAdded, and the count has to match the three slots of
// layouts_, which onDraw fills by index.
constexpr std::array<LayoutButton, 3> LAYOUTS{{{"gallery/template-portrait", Layout::PORTRAIT},
                                               {"gallery/template-landscape", Layout::LANDSCAPE},
                                               {"gallery/template-square", Layout::SQUARE}}};

}  // namespace

TemplateLayoutView::TemplateLayoutView(BitmapData picture, std::shared_ptr<catalog::TemplateMemeModel> templateMeme,
                                       std::string title)
    : PanelView(stage().stageWidth(), stage().stageHeight()),
      picture_(std::move(picture)),
      template_(std::move(templateMeme)),
      title_(std::move(title)) {}

void TemplateLayoutView::onDraw(bool propagate) {
    setName("TemplateLayoutView");
    const double width = panelWidth();
    const double height = panelHeight();
    addChild(context::DrawSprite::drawRect({0, height - dp(BOTTOM_PANEL), width, dp(BOTTOM_PANEL)}, PANEL_GREY, 1));
    // The view gets a copy, as picture_ itself goes out with the choice.
    pictureView_ = addView(ui::make<ui::ImageView>(picture_.clone()));
    pictureView_->setSmoothing(true);
    addChild(context::DrawSprite::drawRect({0, 0, width, dp(TOP_BAR)}, 0x000000, 1));
    back_ = addView(ui::make<editor::ArrowButton>("BACK"));
    listen(*back_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(LAYOUT_BACK); });
    separator_ = addView(ui::make<ui::ImageView>("step-menu-separator"));
    heading_ = addView(ui::make<ui::TextView>(
        "LAYOUT ORIENTATION",
        ui::TextStyle{.size = dp(HEADING_SIZE), .color = HEADING_GREY, .font = context::FontSelector::DEFAULT}));
    for (std::size_t index = 0; index < LAYOUTS.size(); ++index) {
        const LayoutButton& button = LAYOUTS[index];
        layouts_[index] = addView(ui::make<ui::SimpleImageButton>(button.image, button.image));
        // The listener keeps a reference to the entry, which holds because the table lives as long
        // as the program; a copy local to the loop would be gone by the time of the tap.
        listen(*layouts_[index], ui::InteractiveViewEvent::CLICK, [this, &button] {
            sendNotification(LAYOUT_SELECT, {button.layout, template_, picture_, title_});
        });
    }
    PanelView::onDraw(propagate);
}

void TemplateLayoutView::onAdded() {
    PanelView::onAdded();
    const double width = panelWidth();
    const double height = panelHeight();
    fitInto(*pictureView_, sizeOf(picture_), {0, dp(TOP_BAR), width, height - dp(TOP_BAR + BOTTOM_PANEL)});

    const double bar = dp(TOP_BAR);
    back_->setPosition(halve(dp(BACK_ROOM) - back_->width()), halve(bar - back_->height()));
    back_->extendHitArea(BACK_HIT_WIDTH, BACK_HIT_HEIGHT);
    separator_->setPosition(toInt(dp(BACK_ROOM)), halve(bar - separator_->height()));
    const double right = separator_->x() + separator_->width();
    // Centred in the room right of the separator, not on the screen.
    heading_->setPosition(toInt(right + halve(width - right - heading_->width())), halve(bar - heading_->height()));

    // The first button's height sets the row for all three, so their tops line up.
    const int y = toInt(height - dp(BOTTOM_PANEL) + halve(dp(BOTTOM_PANEL) - layouts_[0]->height()));
    // On a width of 640, with dp at one to one, the band runs from 15 to 625; buttons 190 wide
    // then start at 15, 225 and 435.
    const int left = halve(width - dp(BAND));
    layouts_[0]->setPosition(left, y);
    layouts_[1]->setPosition(toInt(left + halve(dp(BAND) - layouts_[1]->width())), y);
    layouts_[2]->setPosition(toInt(left + dp(BAND) - layouts_[2]->width()), y);
}

}  // namespace varnelt::gallery
