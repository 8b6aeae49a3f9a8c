/*
 * Runs the create screen, whose two tabs swap the user's own sources and the sample grid for the
 * online gallery. onDraw builds the tabs, source buttons and online page; onAdded adds the sample
 * grid and then places the captions and buttons upwards from it. Taps on sources, samples and
 * online memes leave as notifications. chooseTab shows one page and stops the other's loading, and
 * the page in view decides what disposeList frees and restoreList loads again. The mediator passes
 * on queries from the search screen.
 */
#include "gallery/create/home_view.h"

#include <cmath>

#include "context/analytics.h"
#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "tools/online/search_online.h"
#include "ui/tabs/tab_menu.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::gallery {
namespace {

using context::TA;

constexpr double TOP = 154;
constexpr double TAB_BAR = 96;
/// What the screen leaves of the stage's height below its tab bar: the menu above and a band at the bottom.
constexpr double UNUSED_HEIGHT = 250;
constexpr Color BACKDROP = 0x333333;
constexpr double CAPTION_SIZE = 28;
constexpr Color CAPTION_GREY = 0x808080;
constexpr double CAPTION_RISE = 20;
constexpr double BLOCK = 422;
constexpr double NARROW_INSET = 80;
constexpr double USUAL_WIDTH = 640;
constexpr double CELL_GAP = 10;

// Both the captions of the tabs and what chooseTab looks for in the label it is given.
const std::string LOAD_OWN_IMAGE = "LOAD OWN IMAGE";
const std::string UGC_MEME_GALLERY = "UGC MEME GALLERY";

/// What each source button sends, and how it is counted.
struct Source {
    ui::PhotoSource source;
    const mvc::Notification<>& notification;
    std::string_view analytics;
};
// The order is the place in the square of buttons: camera top left, library top right, the other
// two below in the same way.
const std::array<Source, 4> SOURCES{{
    {ui::PhotoSource::CAMERA, HOME_BROWSE_CAMERA, "camera"},
    {ui::PhotoSource::LIBRARY, HOME_BROWSE_GALLERY, "gallery"},
    {ui::PhotoSource::INSTAGRAM, HOME_BROWSE_INSTAGRAM, "instagram"},
    {ui::PhotoSource::FACEBOOK, HOME_BROWSE_FACEBOOK, "facebook"},
}};

}  // namespace

// Shares the width left over by the cells among the gaps between them: four cells of 150 in 640
// leave 40, so each of the three gaps is 13. A single cell has no gap, and the test keeps the
// division from a zero divisor.
VerticalMemesList::VerticalMemesList(Renderer renderer, double width, double height, int size, int count)
    : VerticalList(std::move(renderer), width, height) {
    const int gap = count > 1 ? int(std::floor((width - count * size) / (count - 1))) : 0;
    setCells(count, size, size, gap);
}

void VerticalMemesList::select(int id) {
    selectWhere([id](const ui::ListItem& item) {
        const auto sample = item.as<catalog::MemeModel>();
        return sample && sample->id() == id;
    });
}

// A grid that exists is kept as it is; only after onDispose has cleared it does a load build a new
// one from samples_.
void SamplesTab::onLoad() {
    if (grid_) return;
    const bool three = context().smallPhone() && !context().isTablet();
    const int count = three ? 3 : 4;
    // Takes off one CELL_GAP per cell, not per gap: (640 - 4 * 10) / 4 = 150. HomeView::onAdded
    // repeats this sum and the choice of three or four columns to find the height of the tab, so
    // the two must change together.
    const int size = roundHalfUp((panelWidth() - dp(CELL_GAP) * count) / count);
    grid_ = ui::make<VerticalMemesList>(ui::VerticalList::renderer<MemeRenderer>(), panelWidth(), panelHeight(), size,
                                        count);
    grid_->setName(std::string(LIST_NAME));
    grid_->setData(ui::listModelOf(samples_));
    listen(*grid_, ui::VerticalListEvent::SELECT,
           [this](const std::shared_ptr<ui::ListRenderer>& cell) { dispatch(ui::VerticalListEvent::SELECT, cell); });
    addView(grid_);
    grid_->load();
}

void SamplesTab::onDispose() {
    if (!grid_) return;
    unlisten(*grid_);
    removeView(*std::exchange(grid_, nullptr));
}

void HomeView::onBuild() {
    setName("HomeView");
}

void HomeView::onDraw(bool propagate) {
    const double stageWidth = stage().stageWidth();
    const double pageHeight = stage().stageHeight() - dp(UNUSED_HEIGHT);
    setY(toInt(dp(TOP)));
    addChild(context::DrawSprite::drawRect({0, dp(TAB_BAR), stageWidth, pageHeight}, BACKDROP, 1));

    tabs_ = addView(ui::make<ui::TabSearchMenu>(std::vector{LOAD_OWN_IMAGE, UGC_MEME_GALLERY}, toInt(stageWidth),
                                                toInt(dp(TAB_BAR))));
    listen(*tabs_, ui::TabMenuView::SELECT, [this](const std::string& label) { chooseTab(label); });
    listen(*tabs_, ui::TabSearchMenu::SEARCH, [this] { sendNotification(ONLINE_GALLERY_SEARCH_TAP); });

    const ui::TextStyle caption{.size = dp(CAPTION_SIZE), .color = CAPTION_GREY, .bold = false};
    sourcesCaption_ = addView(ui::make<ui::TextView>("Image sources:", caption));
    samplesCaption_ = addView(ui::make<ui::TextView>("Or select one of these Meme Backgrounds:", caption));

    for (std::size_t index = 0; index < SOURCES.size(); ++index) {
        const Source& source = SOURCES[index];
        sources_[index] = addView(ui::make<SourceButton>(source.source, toInt(dp(SourceButton::SIZE))));
        listen(*sources_[index], ui::InteractiveViewEvent::CLICK, [this, &source] {
            TA::event("gallery", "home button tap", source.analytics);
            sendNotification(source.notification);
        });
    }

    online_ = ui::make<OnlineGalleryTab>(stageWidth, pageHeight);
    online_->setListProxy(context().facade().retrieveProxy<online::OnlineListsProxy>());
    addView(online_);
    online_->setY(toInt(dp(TAB_BAR)));
    // Hidden until its tab is chosen, which is also when chooseTab loads it.
    online_->setShown(false);
    listen(*online_, ui::VerticalListEvent::SELECT, [this](const std::shared_ptr<ui::ListRenderer>& cell) {
        const auto entry = cell->getData().as<online::OnlineMemeEntry>();
        if (!entry) return;
        TA::event("gallery", "select online meme", entry->name + " id:" + entry->id);
        sendNotification(HOME_SELECT_ONLINE_MEME, entry);
    });

    View::onDraw(propagate);
    // chooseTab uses the online page, the buttons and the captions, so they are built before a tab
    // is selected. samples_ is made later, in onAdded, hence the tests for it in chooseTab.
    tabs_->select(0);
    TA::event("gallery", "select tab", "load own image");
}

void HomeView::onAdded() {
    View::onAdded();
    const double stageWidth = stage().stageWidth();
    const double stageHeight = stage().stageHeight();
    const bool narrow = context().isTablet() || context().smallPhone();
    const double width = narrow ? stageWidth - dp(NARROW_INSET) : dp(USUAL_WIDTH);
    const int count = context().smallPhone() && !context().isTablet() ? 3 : 4;
    const int cell = roundHalfUp((width - count * dp(CELL_GAP)) / count);
    // Two rows and the gap between them, the gap reckoned as VerticalMemesList does: a width of
    // 640 with four cells of 150 gives 300 + 13 = 313.
    const int height = 2 * cell + int(std::floor((width - count * cell) / (count - 1)));

    samples_ = addView(ui::make<SamplesTab>(width, height));
    // The view itself starts TOP below the stage's top, so taking TOP off puts the grid's lower
    // edge on the stage's bottom.
    samples_->setPosition(halve(stageWidth - width), toInt(stageHeight - dp(TOP) - height));
    listen(*samples_, ui::VerticalListEvent::SELECT, [this](const std::shared_ptr<ui::ListRenderer>& cell) {
        const auto sample = cell->getData().as<catalog::MemeModel>();
        if (!sample) return;
        TA::event("gallery", "select sample", sample->name() + " id:" + std::to_string(sample->id()));
        sendNotification(HOME_SELECT_MEME, sample);
    });
    if (const auto memes = context().facade().retrieveProxy<catalog::MemesAssetsProxy>()) {
        samples_->setData(memes->all());
    }
    samples_->load();

    samplesCaption_->setPosition(halve(stageWidth - samplesCaption_->width()),
                                 toInt(samples_->y() - dp(CAPTION_RISE) - samplesCaption_->height()));

    const double block = dp(BLOCK);
    const int blockX = halve(stageWidth - block);
    // Centres the square between the tab bar and the samples. With dp at one to one and the
    // samples at 669: 96 + floor((669 - 96 - 422) / 2) = 96 + 75 = 171.
    const int blockY = toInt(dp(TAB_BAR) + std::floor((samples_->y() - dp(TAB_BAR) - block) / 2));
    for (std::size_t index = 0; index < sources_.size(); ++index) {
        auto& button = *sources_[index];
        const bool right = index % 2 == 1;
        const bool lower = index >= 2;
        button.setPosition(right ? blockX + block - button.width() : blockX,
                           lower ? blockY + block - button.height() : blockY);
    }
    sourcesCaption_->setPosition(blockX, toInt(blockY - dp(CAPTION_RISE) - sourcesCaption_->height()));
}

// Finds the caption anywhere in the label, so the label may carry more text; one with neither
// caption changes nothing.
void HomeView::chooseTab(const std::string& label) {
    const bool own = label.find(LOAD_OWN_IMAGE) != std::string::npos;
    if (!own && label.find(UGC_MEME_GALLERY) == std::string::npos) return;
    TA::event("gallery", "select tab", own ? "load own image" : "online meme gallery");
    if (samples_) samples_->setShown(own);
    online_->setShown(!own);
    showSources(own);
    if (own) {
        online_->stopLoading();
        if (samples_) samples_->load();
    } else {
        if (samples_) samples_->stopLoading();
        online_->load();
    }
}

void HomeView::showSources(bool shown) {
    for (const auto& button : sources_) button->setShown(shown);
    sourcesCaption_->setShown(shown);
    samplesCaption_->setShown(shown);
}

void HomeView::disposeList() {
    if (samples_ && samples_->visible()) return samples_->dispose();
    if (online_->visible()) online_->dispose();
}

// Goes by the page in view, as disposeList does. If the tab changed in between, chooseTab loads
// the freed page when it is next chosen.
void HomeView::restoreList() {
    if (samples_ && samples_->visible()) return samples_->load();
    if (online_->visible()) online_->refresh();
}

void HomeView::search(const std::string& query) {
    online_->search(query);
}

void HomeMediator::onRegister() {
    // A query names its gallery; one for another type is ignored here, and the search screen is
    // then left open.
    handle(tools::SEARCH_ONLINE_SEARCH, [this](const tools::OnlineSearch& search) {
        if (search.gallery != tools::SearchOnlineView::MEMES_TYPE) return;
        facade().removeMediator(tools::SearchOnlineMediator::NAME);
        view().search(search.query);
    });
}

void openCreateScreen(mvc::Facade& facade) {
    openScreen<HomeMediator>(facade, ui::make<HomeView>());
}

}  // namespace varnelt::gallery
