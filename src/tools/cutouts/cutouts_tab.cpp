/*
 * Builds the cutouts tab as a grid whose first two cells are fixed buttons and whose further cells
 * each stand for one cutout. The cell index ties the parts together: `onDraw` puts two empty items
 * before the cutouts, the list's factory picks the tile class by index, and `tapped` picks the
 * notification by the same index. These three have to change together.
 */
#include "tools/cutouts/cutouts_tab.h"

#include "catalog/lists/list_proxies.h"
#include "context/analytics.h"
#include "context/context.h"
#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "tools/cutouts/cutout_maker.h"

namespace varnelt::tools {
namespace {

/// dp.
constexpr double GAP = 10;
constexpr Color TILE_GREY = 0x333333;

constexpr int CREATE_TILE = 0;
constexpr int ADD_MORE_TILE = 1;

}  // namespace

CutoutRenderer::CutoutRenderer(ui::ListItem item, int index, int width, int height)
    : StampRenderer(item, index, width, height, [&] {
          // The backdrop is chosen inside the base's argument list, from `item` by reference.
          // `item` is therefore passed on as a copy: with a move, the lambda might find it already
          // emptied.
          const auto cutout = item.as<catalog::CutoutModel>();
          return cutout && cutout->preinstalled() ? "editor/stamp-background" : "editor/stamp-background-border";
      }()) {}

FixedCutoutTile::FixedCutoutTile(std::string picture, int index, int width, int height)
    : ThumbnailRenderer({}, index, width, height, {.stretch = true}), picture_(std::move(picture)) {
    // Child 0 lies at the back, so the grey shows only where the picture leaves it uncovered or is
    // transparent.
    displayObject()->addChildAt(context::DrawSprite::drawRect({0, 0, double(width), double(height)}, TILE_GREY, 1), 0);
}

void FixedCutoutTile::loadPicture(Callback<Result<BitmapData>> done) {
    // Answers before returning, as the picture is a resource at hand. The tile gets a clone and
    // not the bitmap that `Resources` holds.
    done(context::Resources::instance().getBitmapData(picture_).clone());
}

int VerticalCutoutsList::columnsFor(double width, int side, int gap) {
    // The first guess is generous, as it divides by the side less the gap; the loop then corrects
    // it. With width 480, side 100 and gap 10 it is 470 / 90, cut to 5. The fifth column would
    // start at 4 × 110 = 440 and show 40, less than half of 100, so 4 remain. The inner `max`
    // keeps the divisor above zero when the gap is as large as the side.
    int columns = std::max(1, int((width - gap) / std::max(1, side - gap)));
    // A last column that shows less than half of its tiles could not be reached; it goes.
    while (columns > 1 && width - (columns - 1) * (side + gap) < side / 2.0) --columns;
    return columns;
}

VerticalCutoutsList::VerticalCutoutsList(double width, double height, int side)
    : VerticalList(
          [](const ui::ListItem& item, int index, int cellWidth, int cellHeight) -> std::shared_ptr<ui::ListRenderer> {
              if (index == CREATE_TILE) return std::make_shared<CreateNewCutoutRenderer>(index, cellWidth, cellHeight);
              if (index == ADD_MORE_TILE) return std::make_shared<AddMoreCutoutRenderer>(index, cellWidth, cellHeight);
              return std::make_shared<CutoutRenderer>(item, index, cellWidth, cellHeight);
          },
          width, height) {
    const int gap = int(dp(GAP));
    setCells(columnsFor(width, side, gap), side, side, gap);
    setPaging(editor::VerticalOverlaysList::ROWS_PER_PAGE, editor::VerticalOverlaysList::PAGE_LOADS);
}

void VerticalCutoutsList::select(int id) {
    selectWhere([id](const ui::ListItem& item) {
        const auto cutout = item.as<catalog::CutoutModel>();
        // The empty items of the fixed tiles yield no model here and are passed over.
        return cutout && cutout->id() == id;
    });
}

void CutoutsPanel::onDraw(bool propagate) {
    const auto cutouts = context().facade().retrieveProxy<catalog::CutoutListProxy>();
    list_ = ui::make<VerticalCutoutsList>(panelWidth(), panelHeight(), editor::overlayTileSide(panelWidth()));
    list_->setSelectCountLimit(0);
    listen(*list_, ui::VerticalListEvent::SELECT,
           [this](const std::shared_ptr<ui::ListRenderer>& cell) { tapped(*cell); });
    list_->setName(std::string(LIST_NAME));
    // Two placeholders for the fixed tiles, so the first cutout has index 2. They are there even
    // without the cutouts proxy, and a new cutout can still be started.
    ui::ListModel content{ui::ListItem{}, ui::ListItem{}};
    if (cutouts) {
        for (const auto& cutout : cutouts->allAndTemplate()) content.emplace_back(cutout);
    }
    list_->setData(content);
    addView(list_);
    PanelView::onDraw(propagate);
    list_->load();
}

void CutoutsPanel::tapped(const ui::ListRenderer& cell) {
    if (cell.index() == CREATE_TILE) {
        context::TA::event("editor", "cutouts gallery button", "create new cutout");
        return sendNotification(CUTOUTS_PANEL_NEW_CUTOUT);
    }
    if (cell.index() == ADD_MORE_TILE) {
        context::TA::event("editor", "cutouts gallery button", "add more cutout");
        return sendNotification(CUTOUTS_PANEL_ADD_MORE);
    }
    const auto cutout = cell.getData().as<catalog::CutoutModel>();
    if (!cutout) return;
    context::TA::event("editor", "add cutout", std::to_string(-cutout->id()));
    sendNotification(CUTOUTS_PANEL_SELECT, {cutout, true});
}

// The facade is not needed: the tab is offered to the shared `OverlaysTabs`, with a factory that
// makes a fresh panel for the size it is given.
void registerCutoutsTab(mvc::Facade&) {
    editor::OverlaysTabs::instance().offer(
        editor::OverlaysTab{editor::OverlaysPanel::CUTOUTS},
        [](double width, double height) -> std::shared_ptr<ui::View> { return ui::make<CutoutsPanel>(width, height); });
}

}  // namespace varnelt::tools
