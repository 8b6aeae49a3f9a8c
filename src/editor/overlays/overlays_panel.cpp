#include "editor/overlays/overlays_panel.h"

#include <array>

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
constexpr std::array TABS{
    Tab{"STAMPS", OverlaysPanel::STAMPS, "stamps"}, Tab{"TEXT", OverlaysPanel::CALLOUTS, "callouts"},
    Tab{"FRAMES", OverlaysPanel::FRAMES, "frames"}, Tab{"CUTOUTS", OverlaysPanel::CUTOUTS, "cutouts"}};
/// dp.
constexpr double TAB_WIDTH = 155;
constexpr double TAB_HEIGHT = 76;
constexpr double TILE_GAP = 10;
constexpr double PHONE_TILE = 130;

/// A grid of one asset list, which sends its tile's item when tapped.
template <class Item>
class AssetGrid : public ui::PanelView {
public:
    AssetGrid(double width, double height, std::string_view listName, std::vector<std::shared_ptr<Item>> items)
        : PanelView(width, height), name_(listName), items_(std::move(items)) {}

protected:
    void onDraw(bool propagate) override {
        const int side = overlayTileSide(getWidth());
        list_ = addView(
            ui::make<VerticalOverlaysList>(ui::VerticalList::renderer<StampRenderer>(), getWidth(), getHeight(), side));
        list_->setName(std::string(name_));
        list_->setData(ui::listModelOf(items_));
        listen(*list_, ui::VerticalListEvent::SELECT, [this](const std::shared_ptr<ui::ListRenderer>& cell) {
            if (const auto item = cell->getData().template as<Item>()) chosen(item);
        });
        PanelView::onDraw(propagate);
        list_->load();
    }

private:
    void chosen(const std::shared_ptr<Item>& item) {
        if constexpr (std::is_same_v<Item, catalog::FrameModel>) {
            context::TA::event("editor", "add frame", std::to_string(item->id()));
            sendNotification(FRAMES_TAB_SELECT, {item});
        } else {
            context::TA::event("editor", "add stamp", std::to_string(item->id()));
            sendNotification(STAMPS_TAB_SELECT, {item, true});
        }
    }

    std::string_view name_;
    std::vector<std::shared_ptr<Item>> items_;
    std::shared_ptr<VerticalOverlaysList> list_;
};

template <class Item>
std::vector<std::shared_ptr<Item>> itemsOf(const auto& list) {
    return {list.begin(), list.end()};
}

}  // namespace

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

std::shared_ptr<catalog::AssetItem> StampRenderer::asset() const {
    const ui::ListItem item = getData();
    if (auto stamp = item.as<catalog::StampModel>()) return stamp;
    if (auto cutout = item.as<catalog::CutoutModel>()) return cutout;
    return item.as<catalog::FrameModel>();
}

void StampRenderer::loadPicture(Callback<Result<BitmapData>> done) {
    const auto item = asset();
    if (!item) return done(Error{ErrorCode::Invalid, "A tile without its asset"});
    item->load(done);
}

void StampRenderer::releasePicture() {
    if (const auto item = asset()) item->dispose();
}

VerticalOverlaysList::VerticalOverlaysList(Renderer renderer, double width, double height, int side, Renderer leading)
    : VerticalList(std::move(renderer), width, height) {
    const int gap = int(dp(TILE_GAP));
    setCells(std::max(1, int(width) / std::max(1, side)), side, side, gap);
    setPaging(ROWS_PER_PAGE, PAGE_LOADS);
    if (leading) setLeadingCell(std::move(leading));
}

void OverlaysPanel::onAdded() {
    PanelView::onAdded();
    if (std::exchange(laidOut_, true)) return;
    container_ = addView(ui::make<ui::View>());
    layOut();
    if (panelID_ == NONE) {
        showPanel(CALLOUTS);
        markTab(CALLOUTS);
    }
}

void OverlaysPanel::layOut() {
    if (!container_) return;
    const bool landscape = context::Context::instance().isLandscape();
    container_->setRotation(landscape ? 90 : 0);
    buildTabs();
    if (current_) {
        const int id = panelID_;
        showPanel(NONE);
        showPanel(id);
        markTab(id);
    }
}

void OverlaysPanel::buildTabs() {
    const auto& context = context::Context::instance();
    if (tabs_) removeView(*tabs_);
    std::vector<std::string> labels;
    for (const Tab& tab : TABS) labels.emplace_back(tab.label);
    const double offset = SecondaryMenuView::menuOffset();
    if (context.isLandscape()) {
        const double across = getHeight() + 2 * offset;
        tabs_ = addView(
            ui::make<ui::TabMenuView>(labels, int(across), int(dp(TAB_HEIGHT)), ui::TabMenuView::WORKED_OUT, 2));
        tabs_->setRotation(90);
        tabs_->setPosition({tabs_->width(), -offset});
    } else {
        tabs_ = addView(
            ui::make<ui::TabMenuView>(labels, int(context.stageWidth()), int(dp(TAB_HEIGHT)), int(dp(TAB_WIDTH))));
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
    if (id != NONE) panelID_ = id;
    const auto& context = context::Context::instance();
    const bool landscape = context.isLandscape();
    double width = context.isTablet() ? context.stageWidth() - dp(20) : getWidth();
    double height = getHeight();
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
        current_->setX(-double(int(context.stageWidth() - dp(20) - SecondaryMenuView::menuWidth()) >> 1));
    }
}

void registerOverlays(mvc::Facade&) {
    offerPanel<OverlaysPanel>(MenuPanelView::OVERLAYS);
    OverlaysTabs::instance().offer(
        OverlaysTab{OverlaysPanel::STAMPS}, [](double width, double height) -> std::shared_ptr<ui::View> {
            const auto stamps = context::Context::instance().facade().retrieveProxy<catalog::StampListProxy>();
            return ui::make<AssetGrid<catalog::StampModel>>(width, height, "StampsTabList",
                                                            stamps
                                                                ? itemsOf<catalog::StampModel>(stamps->stamps())
                                                                : std::vector<std::shared_ptr<catalog::StampModel>>{});
        });
    OverlaysTabs::instance().offer(
        OverlaysTab{OverlaysPanel::FRAMES}, [](double width, double height) -> std::shared_ptr<ui::View> {
            const auto frames = context::Context::instance().facade().retrieveProxy<catalog::FrameListProxy>();
            return ui::make<AssetGrid<catalog::FrameModel>>(width, height, "FramesTabList",
                                                            frames
                                                                ? itemsOf<catalog::FrameModel>(frames->frames())
                                                                : std::vector<std::shared_ptr<catalog::FrameModel>>{});
        });
}

}  // namespace varnelt::editor
