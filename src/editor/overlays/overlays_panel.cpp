/*
 * Builds the bottom panel for stamps, texts, frames and cutouts, and the galleries for the stamps
 * and the frames. A tap on the tab strip is looked up by label in `TABS`, and `showPanel` then
 * swaps the gallery for one built by the `OverlaysTabs` registry. The two galleries here are
 * pagers with one page, whose grid turns a tapped tile into an analytics event and a notification.
 * Turning the screen rebuilds the strip and the shown gallery, in a container rotated by 90
 * degrees in landscape.
 */
#include "editor/overlays/overlays_panel.h"

#include <array>
#include <cmath>

#include "catalog/lists/list_proxies.h"
#include "context/analytics.h"
#include "context/context.h"
#include "ui/tabs/tab_menu.h"

namespace varnelt::editor {
namespace {

struct Tab {
    const char* label;
    int subPanel;
    const char* analytics;
};
// The order here is the order on the strip, and `markTab` selects by index, not by id: FRAMES has
// id 3 but index 2. Labels must differ, because a tap is matched by its label.
constexpr std::array TABS{
    Tab{"STAMPS", OverlaysPanel::STAMPS, "stamps"}, Tab{"TEXT", OverlaysPanel::CALLOUTS, "callouts"},
    Tab{"FRAMES", OverlaysPanel::FRAMES, "frames"}, Tab{"CUTOUTS", OverlaysPanel::CUTOUTS, "cutouts"}};
/// dp.
constexpr double TAB_WIDTH = 155;
constexpr double TAB_HEIGHT = 76;
constexpr double TILE_GAP = 10;
constexpr double PHONE_TILE = 130;

}  // namespace

// The dp taken off are the gaps of 10 between the tiles of a row: 8 tiles on an upright tablet
// have 7 gaps, so 70, and 3 tiles have 2, so 20. Other phones take a fixed tile, and the column
// count follows from the width.
int overlayTileSide(double width) {
    const auto& context = context::Context::instance();
    const bool landscape = context.isLandscape();
    if (context.isTablet()) return int(landscape ? (width - dp(20)) / 3 : (width - dp(70)) / 8);
    if (context.smallPhone()) return int(landscape ? (width - dp(20)) / 3 : (width - dp(40)) / 5);
    return int(dp(PHONE_TILE));
}

StampRenderer::StampRenderer(ui::ListItem item, int index, int width, int height, std::string backdrop)
    : ThumbnailRenderer(std::move(item), index, width, height,
                        {.backdrop = std::move(backdrop), .padding = width * 0.05}) {}

// Tries the three models in turn; null when the item holds none of them.
std::shared_ptr<catalog::AssetItem> StampRenderer::asset() const {
    const ui::ListItem item = getData();
    if (auto stamp = item.as<catalog::StampModel>()) return stamp;
    if (auto cutout = item.as<catalog::CutoutModel>()) return cutout;
    return item.as<catalog::FrameModel>();
}

void StampRenderer::loadPicture(Callback<Result<BitmapData>> done) {
    const auto item = asset();
    // The failure goes through `done` too, so that whoever waits for this picture hears of its
    // end.
    if (!item) return done(Error{ErrorCode::Invalid, "A tile without its asset"});
    item->load(done);
}

void StampRenderer::releasePicture() {
    if (const auto item = asset()) item->dispose();
}

VerticalOverlaysList::VerticalOverlaysList(Renderer renderer, double width, double height, int side, Renderer leading)
    : VerticalList(std::move(renderer), width, height) {
    const int gap = int(dp(TILE_GAP));
    // Whole tiles that fit, gaps not counted: 690 pixels with tiles of 130 give 5 columns, and the
    // remaining 40 hold 4 gaps of 10. Both `max` calls keep a tiny width or side from giving a
    // division by zero or no column.
    setCells(std::max(1, int(width) / std::max(1, side)), side, side, gap);
    setPaging(ROWS_PER_PAGE, PAGE_LOADS);
    if (leading) setLeadingCell(std::move(leading));
}

void AssetsTab::onLoad() {
    // A page that still has its grid keeps it. `items_` is read only below, so data set after the
    // grid is built does not reach it.
    if (grid_) return;
    grid_ = ui::make<VerticalOverlaysList>(renderer_, panelWidth(), panelHeight(), overlayTileSide(panelWidth()));
    grid_->setSelectCountLimit(0);
    listen(*grid_, ui::VerticalListEvent::SELECT,
           [this](const std::shared_ptr<ui::ListRenderer>& cell) { chosen(cell->getData()); });
    // Named before it has data, so that it finds the scroll position stored under its name.
    grid_->setName(listName_);
    grid_->setData(items_);
    addView(grid_);
    grid_->load();
}

// `grid_` is null before the view is removed, which lets the next `onLoad` build a new grid. The
// exchanged pointer keeps the old one alive until the statement ends.
void AssetsTab::onDispose() {
    // Destroying the grid stores its scroll position.
    if (grid_) removeView(*std::exchange(grid_, nullptr));
}

void AssetsTab::onDisable() {
    TabView::onDisable();
    if (grid_) grid_->cancelScroll();
}

void StampsTab::chosen(const ui::ListItem& item) {
    const auto stamp = item.as<catalog::StampModel>();
    // An item of another type is dropped before anything is counted or sent.
    if (!stamp) return;
    context::TA::event("editor", "add stamp", std::to_string(stamp->id()));
    sendNotification(STAMPS_TAB_SELECT, {stamp, true});
}

void FramesTab::chosen(const ui::ListItem& item) {
    const auto frame = item.as<catalog::FrameModel>();
    if (!frame) return;
    context::TA::event("editor", "add frame", std::to_string(frame->id()));
    sendNotification(FRAMES_TAB_SELECT, {frame});
}

// `makePage` fills the page with its items before `showTab` shows it, because the grid takes them
// when the page loads.
void SinglePagePager::onDraw(bool propagate) {
    addTab(makePage());
    MultiTabView::onDraw(propagate);
    showTab(0);
}

std::shared_ptr<ui::TabView> StampsPanel::makePage() {
    auto tab = ui::make<StampsTab>(panelWidth(), panelHeight());
    // Without the proxy the page is still made, with no items.
    if (const auto stamps = context().facade().retrieveProxy<catalog::StampListProxy>()) tab->setData(stamps->stamps());
    return tab;
}

std::shared_ptr<ui::TabView> FramesPanel::makePage() {
    auto tab = ui::make<FramesTab>(panelWidth(), panelHeight());
    if (const auto frames = context().facade().retrieveProxy<catalog::FrameListProxy>()) tab->setData(frames->frames());
    return tab;
}

void OverlaysPanel::onAdded() {
    PanelView::onAdded();
    // Only the first time on stage builds anything; a panel added again keeps its strip and
    // gallery.
    if (std::exchange(laidOut_, true)) return;
    container_ = addView(ui::make<ui::View>());
    layOut();
    if (panelID_ == NONE) {
        showPanel(CALLOUTS);
        markTab(CALLOUTS);
    }
}

void OverlaysPanel::layOut() {
    // The orientation hooks call this as well, possibly before `onAdded` has made the container.
    if (!container_) return;
    const bool landscape = context::Context::instance().isLandscape();
    container_->setRotation(landscape ? 90 : 0);
    buildTabs();
    if (current_) {
        const int id = panelID_;
        // `NONE` takes the old gallery down and leaves `panelID_` as it is. The second call builds
        // the gallery for the new size, and the new strip needs its tab marked again.
        showPanel(NONE);
        showPanel(id);
        markTab(id);
    }
}

void OverlaysPanel::buildTabs() {
    const auto& context = context::Context::instance();
    if (tabs_) removeView(*tabs_);
    std::vector<std::string> labels;
    labels.reserve(TABS.size());
    for (const Tab& tab : TABS) labels.emplace_back(tab.label);
    const double offset = SecondaryMenuView::menuOffset();
    if (context.isLandscape()) {
        const double across = getHeight() + 2 * offset;
        tabs_ = ui::make<ui::TabMenuView>(labels, int(across), int(shrunkTabHeight_.value_or(dp(TAB_HEIGHT))),
                                          ui::TabMenuView::WORKED_OUT, 2);
    } else {
        tabs_ = ui::make<ui::TabMenuView>(labels, int(context.stageWidth()), int(dp(TAB_HEIGHT)), int(dp(TAB_WIDTH)));
    }
    // The strip's colour shows between the tabs, not the canvas.
    tabs_->backWith(SecondaryMenuView::BACKGROUND);
    addView(tabs_);
    if (context.isLandscape()) {
        tabs_->setRotation(90);
        tabs_->setPosition({tabs_->width(), -offset});
        // The two rows stand between the panel and the screen's edge. Where they are deeper than the room there, the
        // screen holds: the tabs lose height until both rows fit.
        if (onStage()) {
            const double beyond = -tabs_->boundsIn(stage()).y;
            if (beyond > 0.5 && !shrunkTabHeight_) {
                // Each of the two rows gives up half of the excess, rounded down to whole pixels:
                // 76 high and 21 beyond gives 65, so the rows lose 22 together. The value is kept
                // for later landscape strips, and since it is then set, the call below cannot
                // repeat itself. Returning here also leaves the listener to the final strip.
                shrunkTabHeight_ = std::max(1.0, std::floor(dp(TAB_HEIGHT) - beyond / 2));
                return buildTabs();
            }
        }
    } else {
        // The strip spans the stage but hangs on a panel of menu width, so it moves left by half
        // the difference: 750 and 690 give -30.
        tabs_->setPosition(
            {-double(int(context.stageWidth() - SecondaryMenuView::menuWidth()) >> 1), -(tabs_->getHeight() + offset)});
    }
    listen(*tabs_, ui::TabMenuView::SELECT, [this](const std::string& label) {
        const auto tab = std::ranges::find_if(TABS, [&](const Tab& each) { return label == each.label; });
        if (tab == TABS.end()) return;
        context::TA::event("editor", "gallery tab", tab->analytics);
        showPanel(tab->subPanel);
    });
}

void OverlaysPanel::markTab(int id) {
    const auto tab = std::ranges::find(TABS, id, &Tab::subPanel);
    if (tabs_ && tab != TABS.end()) tabs_->select(int(tab - TABS.begin()));
}

void OverlaysPanel::selectSubMenu(int id) {
    if (id != STAMPS && id != FRAMES && id != CUTOUTS) return;
    showPanel(id);
    markTab(id);
}

void OverlaysPanel::showPanel(int id) {
    if (current_) container_->removeView(*current_);
    current_.reset();
    // The id is remembered even if no gallery is offered for it; the container then stays empty.
    if (id != NONE) panelID_ = id;
    const auto& context = context::Context::instance();
    const bool landscape = context.isLandscape();
    double width = context.isTablet() ? context.stageWidth() - dp(20) : getWidth();
    double height = getHeight();
    // The container is turned by 90 degrees, so the gallery's width runs along the panel's height.
    if (landscape) {
        width = getHeight();
        height = getWidth();
    }
    const auto* factory = OverlaysTabs::instance().find(OverlaysTab{id});
    if (!factory) return;
    current_ = container_->addView((*factory)(int(width), int(height)));
    if (landscape) {
        current_->setPosition({0, dp(10)});
    } else if (context.isTablet()) {
        // Centres the wider gallery over the menu: a stage of 1024 and a menu of 690, at one pixel
        // per dp, give -157.
        current_->setX(-double(int(context.stageWidth() - dp(20) - SecondaryMenuView::menuWidth()) >> 1));
    }
}

void registerOverlays(mvc::Facade&) {
    offerPanel<OverlaysPanel>(MenuPanelView::OVERLAYS);
    OverlaysTabs::instance().offer(OverlaysTab{OverlaysPanel::STAMPS}, [](double width, double height) {
        return std::static_pointer_cast<ui::View>(ui::make<StampsPanel>(width, height));
    });
    OverlaysTabs::instance().offer(OverlaysTab{OverlaysPanel::FRAMES}, [](double width, double height) {
        return std::static_pointer_cast<ui::View>(ui::make<FramesPanel>(width, height));
    });
}

}  // namespace varnelt::editor
