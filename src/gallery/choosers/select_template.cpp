/*
 * Draws the template chooser: the given picture or the sample slider in the middle, a strip of
 * template cells below, and a bar with arrow, title and help above. onDraw builds the parts and
 * onAdded places most of them. A tap on a cell runs through cellTapped, which waits for the
 * sample's picture if need be, to handOn, which sends the pick out as a notification. The strip's
 * cells answer COMPLETE whether their thumbnail arrived or failed. disposeList frees the strip and
 * restoreList builds it anew.
 */
#include "gallery/choosers/select_template.h"

#include <algorithm>

#include "context/analytics.h"
#include "context/drawing/draw.h"
#include "context/drawing/textfield_factory.h"
#include "context/resources/resources.h"
#include "editor/menu/step_buttons.h"
#include "gallery/choosers/meme_preview_slider.h"
#include "gallery/common/fit.h"
#include "gallery/create/home_view.h"
#include "gallery/help/help_view.h"
#include "platform/core/arithmetic.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::gallery {
namespace {

constexpr double TOP_BAR = 96;
constexpr double BOTTOM_PANEL = 300;
constexpr Color PANEL_GREY = 0x333333;
constexpr double STRIP_LIFT = 20;
constexpr double CAPTION_SIZE = 22;
constexpr Color CAPTION_GREY = 0x999999;
// The part of the bottom panel above the strip: 300 less the 200 of a cell and the 20 of
// STRIP_LIFT leaves 80. A change to one of these has to be carried over to this value by hand.
constexpr double CAPTION_BAND = 80;
constexpr double TITLE_SIZE = 24;
constexpr double BACK_ROOM = 98;
constexpr double BACK_HIT_WIDTH = 2;
constexpr double BACK_HIT_HEIGHT = 0.6;

}  // namespace

void OpenBlankRenderer::onDraw(Sprite& container) {
    container.addChild(context::DrawSprite::drawRect({0, 0, double(cellWidth_), getHeight()}, PANEL_GREY, 1));
    const BitmapData blank = context::Resources::instance().getBitmapData("gallery/open-blank");
    auto picture = std::make_shared<Bitmap>(blank.clone());
    picture->setName("gallery/open-blank");
    container.addChild(picture);
}

// The base gets the pitch as its width, gap included, while cellWidth_ keeps the picture's own
// width. The base is initialised first, so `model` is still whole when passed there and is moved
// only afterwards.
TemplateMemeRenderer::TemplateMemeRenderer(std::shared_ptr<catalog::TemplateMemeModel> model, int index, int width,
                                           int height, int pitch)
    : SimpleListRenderer(model, index, pitch, height), model_(std::move(model)), cellWidth_(width) {}

void TemplateMemeRenderer::onDraw(Sprite& container) {
    container.setLabel("Template " + std::to_string(model_->id()));
    if (model_->loaded()) show();
}

// A loaded model answers at once. Otherwise the listeners of an earlier load are dropped first, so
// that a repeated call leads to one COMPLETE, and the new ones are in place before the model
// starts.
void TemplateMemeRenderer::load() {
    if (model_->loaded()) {
        show();
        return dispatch(COMPLETE);
    }
    loading_.cancel();
    // Either way the strip goes on to the next cell: a thumbnail that cannot be read leaves this one empty.
    const auto answered = [this] {
        loading_.cancel();
        show();
        dispatch(COMPLETE);
    };
    model_->addEventListener(COMPLETE, loading_.pending(answered));
    model_->addEventListener(ERROR, loading_.pending(answered));
    model_->load();
}

// Reached from onDraw, from load and from the model's answer, so the child count keeps a second
// picture from being laid over the first. A cell without a container or a loaded model is left as
// it is.
void TemplateMemeRenderer::show() {
    Sprite* cell = container();
    if (!cell || !model_->loaded() || cell->numChildren() > 0) return;
    const BitmapData thumb = model_->thumb();
    auto picture = std::make_shared<Bitmap>(thumb, true);
    // Each axis has its own scale, so the proportions are not kept: a 300 by 300 thumbnail in a
    // 150 by 200 cell gets 0.5 across and about 0.67 down.
    picture->setScale(double(cellWidth_) / thumb.width(), getHeight() / thumb.height());
    cell->addChild(picture);
}

// The listeners go first, so that no late answer calls show on a cell whose thumbnail has been
// freed.
void TemplateMemeRenderer::destroy() {
    loading_.cancel();
    model_->disposeThumb();
    SimpleListRenderer::destroy();
}

TemplateMemeList::TemplateMemeList(double width, double height)
    : HorizontalSimpleList(
          [](const ui::ListItem& item, int index, double) -> std::shared_ptr<ui::ISimpleListRenderer> {
              const int cellWidth = toInt(dp(CELL_WIDTH));
              const int cellHeight = toInt(dp(CELL_HEIGHT));
              // Each cell takes its gap along, so that the strip lays them one pitch apart.
              const int pitch = toInt(cellWidth + dp(GAP));
              // Index 0 is the blank canvas by position alone, which holds because setTemplates
              // puts an empty item in front. cellTapped relies on the same rule.
              if (index == 0) return std::make_shared<OpenBlankRenderer>(cellWidth, cellHeight, pitch);
              return std::make_shared<TemplateMemeRenderer>(item.as<catalog::TemplateMemeModel>(), index, cellWidth,
                                                            cellHeight, pitch);
          },
          width, height) {}

void TemplateMemeList::setTemplates(const catalog::TemplateMemesAssetsProxy::Models& templates) {
    ui::ListModel model{ui::ListItem{}};
    model.insert(model.end(), templates.begin(), templates.end());
    setData(std::move(model));
}

void TemplateMemeList::select(int id) {
    const auto& rows = getItems();
    const auto found = std::ranges::find_if(rows, [id](const auto& row) {
        const auto model = row->getData().template as<catalog::TemplateMemeModel>();
        return model && model->id() == id;
    });
    if (found != rows.end()) selectItem(*found);
}

SelectTemplateView::SelectTemplateView(ChooserInput input)
    : PanelView(stage().stageWidth(), stage().stageHeight()), input_(std::move(input)) {}

void SelectTemplateView::onDraw(bool propagate) {
    setName("SelectTemplateView");
    const double width = panelWidth();
    const double height = panelHeight();
    const double middle = height - dp(TOP_BAR + BOTTOM_PANEL);
    addChild(context::DrawSprite::drawRect({0, height - dp(BOTTOM_PANEL), width, dp(BOTTOM_PANEL)}, PANEL_GREY, 1));
    if (input_.samples.empty()) {
        picture_ = addView(ui::make<ui::ImageView>(input_.picture));
        picture_->setSmoothing(true);
    } else {
        slider_ = addView(ui::make<MemePreviewSlider>(input_.samples, input_.selectedId, width, middle));
        listen(*slider_, ui::SwipePager::CURRENT, [this] {
            if (const auto sample = slider_->currentSample()) setTitle(sample->name());
        });
    }
    addChild(context::DrawSprite::drawRect({0, 0, width, dp(TOP_BAR)}, 0x000000, 1));
    buildStrip();

    auto caption = addView(ui::make<ui::TextView>(
        "Choose a template style for your Meme...",
        ui::TextStyle{.size = dp(CAPTION_SIZE), .color = CAPTION_GREY, .bold = false, .center = true}));
    back_ = addView(ui::make<editor::ArrowButton>(""));
    listen(*back_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(SELECT_TEMPLATE_BACK); });
    separator_ = addView(ui::make<ui::ImageView>("step-menu-separator"));
    title_ = addView(ui::make<ui::TextView>(
        input_.title, ui::TextStyle{.size = dp(TITLE_SIZE), .font = context::FontSelector::DEFAULT}));
    help_ = addView(ui::make<ui::SimpleImageButton>("editor/help-icon", "editor/help-icon"));
    listen(*help_, ui::InteractiveViewEvent::CLICK, [this] { openHelp(); });
    PanelView::onDraw(propagate);

    caption->setPosition(halve(width - caption->width()),
                         halve(dp(CAPTION_BAND) - caption->height()) + height - dp(BOTTOM_PANEL));
    strip_->load();
}

void SelectTemplateView::onAdded() {
    PanelView::onAdded();
    const double width = panelWidth();
    const double height = panelHeight();
    if (picture_) {
        fitInto(*picture_, sizeOf(input_.picture), {0, dp(TOP_BAR), width, height - dp(TOP_BAR + BOTTOM_PANEL)});
    }
    if (slider_) slider_->setY(toInt(dp(TOP_BAR)));

    const double bar = dp(TOP_BAR);
    back_->setPosition(halve(dp(BACK_ROOM) - back_->width()), halve(bar - back_->height()));
    back_->extendHitArea(BACK_HIT_WIDTH, BACK_HIT_HEIGHT);
    separator_->setPosition(toInt(dp(BACK_ROOM)), halve(bar - separator_->height()));
    const int helpMargin = halve(bar - help_->height());
    help_->setPosition(toInt(width - help_->width() - helpMargin), helpMargin);
    // Comes last, as the title is centred between the separator and the help button placed just
    // above.
    setTitle(input_.title);
}

// Keeps the title in input_ as well, so that title() follows the sample in view. With the
// separator ending at 100, help at 580 and a title 200 wide, the text starts at 100 + (580 - 100 -
// 200) / 2 = 240.
void SelectTemplateView::setTitle(const std::string& title) {
    input_.title = title;
    title_->setText(title);
    const double left = separator_->x() + separator_->width();
    title_->setPosition(toInt(left + halve(help_->x() - left - title_->width())),
                        halve(dp(TOP_BAR) - title_->height()));
}

// Also serves restoreList, so a new strip gets its place and its listener here; the caller still
// has to call load on it. Without the templates' proxy only the blank cell is there.
void SelectTemplateView::buildStrip() {
    strip_ = ui::make<TemplateMemeList>(panelWidth(), dp(TemplateMemeList::CELL_HEIGHT));
    if (const auto templates = context().facade().retrieveProxy<catalog::TemplateMemesAssetsProxy>()) {
        strip_->setTemplates(templates->all());
    } else {
        strip_->setTemplates({});
    }
    strip_->setY(toInt(panelHeight() - dp(TemplateMemeList::CELL_HEIGHT + STRIP_LIFT)));
    listen(*strip_, ui::VerticalSimpleListEvent::SELECT, [this](const std::shared_ptr<ui::ISimpleListRenderer>& cell) {
        cellTapped(cell->getIndex(), cell->getData().as<catalog::TemplateMemeModel>());
    });
    addView(strip_);
}

// A pick still waiting for its picture is dropped along with the lists. strip_ is null from here
// on, which is how restoreList knows to build a new one.
void SelectTemplateView::disposeList() {
    awaitingSample_.cancel();
    if (strip_) removeView(*std::exchange(strip_, nullptr));
    if (slider_) slider_->dispose();
}

void SelectTemplateView::restoreList() {
    if (!strip_) {
        buildStrip();
        strip_->load();
    }
    if (slider_) slider_->restore();
}

// Without a slider the pick is made from the input picture and has no sample id. With one it is
// made from the sample in view, and a tap while there is none does nothing.
void SelectTemplateView::cellTapped(int index, const std::shared_ptr<catalog::TemplateMemeModel>& templateMeme) {
    const bool blank = index == 0;
    if (!slider_) return handOn({input_.extension, input_.picture.clone(), input_.title, {}, templateMeme}, blank);

    const auto sample = slider_->currentSample();
    if (!sample) return;
    // Run only once the preview is loaded, since it clones it. It holds the sample itself, so a
    // swipe during the wait does not change which one is handed on.
    const auto pickOf = [sample, templateMeme] {
        return TemplatePick{sample->ext(), sample->preview().clone(), sample->name(), sample->id(), templateMeme};
    };
    if (sample->previewLoaded()) return handOn(pickOf(), blank);

    // The picture in view is still on its way: the pick waits for it, and fails with it.
    awaitingSample_.cancel();
    // The cancel above means that a tap on another cell during the wait replaces the first: one
    // pick goes out, with the last template tapped.
    ui::loadingBox().show("Loading image");
    sample->addEventListener(catalog::ShippedContentModel::PREVIEW_COMPLETE,
                             awaitingSample_.pending([this, pickOf, blank] {
                                 awaitingSample_.cancel();
                                 ui::loadingBox().hide();
                                 handOn(pickOf(), blank);
                             }));
    sample->addEventListener(catalog::ShippedContentModel::PREVIEW_ERROR, awaitingSample_.pending([this] {
        awaitingSample_.cancel();
        ui::loadingBox().hide();
        ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_IMPORTING_IMAGE);
    }));
    sample->loadPreview();
}

// Both ways out of cellTapped meet here, so a pick without an image ends in the error display and
// is not sent.
void SelectTemplateView::handOn(const TemplatePick& pick, bool blank) {
    if (!pick.image) return ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_IMPORTING_IMAGE);
    sendNotification(blank ? SELECT_TEMPLATE_OPEN_BLANK : SELECT_TEMPLATE_SELECT, pick);
}

void SelectTemplateView::openHelp() {
    // One at a time: a second tap while it opens would leave a copy that cannot be closed.
    if (helpOverlay_ && !helpOverlay_->isDestroyed()) return;
    // The pointer stays set after the overlay closes, hence the test for isDestroyed above and not
    // for null alone.
    helpOverlay_ = showTemplateHelp(*this);
}

void SelectTemplateMediator::onRegister() {
    context::TA::view("gallery-select-template");
}

void openTemplateChooser(mvc::Facade& facade, ChooserInput input) {
    showScreen<HomeMediator>(facade, false);
    showScreen<TopMenuMediator>(facade, false);
    openScreen<SelectTemplateMediator>(facade, ui::make<SelectTemplateView>(std::move(input)));
}

}  // namespace varnelt::gallery
