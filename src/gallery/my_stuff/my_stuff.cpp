/*
 * Shows the user's pictures and cutouts as two tabbed pages of square cells, where a tap opens an
 * item and a long press marks it for deletion. The grid reports presses and taps, and a one-shot
 * timer decides which of the two a touch was. Marks live in the models, while the page keeps their
 * count, which slides the delete bar in and out. The bar only sends notifications; the outcome of
 * a delete comes back through the mediator to the view, which passes it to the page concerned.
 * Switching tabs loads one page and disposes the other, and with that clears the marks of the page
 * left behind.
 */
#include "gallery/my_stuff/my_stuff.h"

#include <cmath>

#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "platform/time/tween.h"
#include "ui/buttons/icon_buttons.h"
#include "ui/tabs/tab_menu.h"
#include "ui/view/text_view.h"

namespace varnelt::gallery {
namespace {

constexpr double MARK_ALPHA = 0.5;
constexpr double CUTOUT_AREA = 0.95;

constexpr double TOP = 154;
constexpr double TAB_BAR = 96;
constexpr double PAGE_TOP = 116;
constexpr double NARROW_INSET = 40;
constexpr double USUAL_WIDTH = 640;
constexpr Color BACKDROP = 0x333333;

constexpr double BAR_HEIGHT = 90;
constexpr double BAR_ALPHA = 0.8;
constexpr double BAR_BUTTON_WIDTH = 160;
constexpr double BAR_BUTTON_HEIGHT = 60;
constexpr double BAR_BUTTON_GAP = 38;
constexpr Duration BAR_TIME = std::chrono::milliseconds(200);
constexpr double EMPTY_TEXT_SIZE = 24;
constexpr double CUTOUTS_EMPTY_TOP = 200;

const std::string MY_ZUMBOS = "MY ZUMBOS";
const std::string CUTOUTS = "CUTOUTS";

/// The square cells of a page: four to a row on a tablet, three elsewhere.
std::pair<int, int> cellsFor(double pageWidth) {
    const bool tablet = context::Context::instance().isTablet();
    const int count = tablet ? 4 : 3;
    // The part taken off the width is left for the gaps. With dp at one to one, a 640 wide page
    // gives (640 - 30) / 3, rounded to cells of 203; a 960 wide tablet page gives 230.
    return {count, roundHalfUp((pageWidth - dp(tablet ? 40 : 30)) / count)};
}

/// The saved pictures' own list, or none before the gallery has it.
std::shared_ptr<const Pictures> sharedPictures() {
    const auto store = context::Context::instance().facade().retrieveProxy<catalog::VaRidevoAssetsProxy>();
    // Null is a valid answer: the pictures' page takes it for an empty list.
    return store ? store->shared() : nullptr;
}

}  // namespace

template <class Model>
MarkableCell<Model>::MarkableCell(ui::ListItem item, int index, int width, int height, const ui::ThumbnailLook& look)
    : ContentCell<Model>(std::move(item), index, width, height, look) {
    // The base class depends on `Model`, so its members are found only through `this->`.
    if (this->model() && this->model()->toDelete()) showMark(true);
}

template <class Model>
void MarkableCell<Model>::mark(bool marked) {
    // The page's count is not touched here: whoever calls this must bring `marks_` into step, as
    // longPressed() and the DESELECT button do.
    if (this->model()) this->model()->setToDelete(marked);
    showMark(marked);
}

template <class Model>
void MarkableCell<Model>::showMark(bool shown) {
    if (!shown) {
        if (mark_) mark_->removeFromParent();
        return;
    }
    // The bitmap is made at the first mark and kept; unmarking only detaches it, so marking again
    // costs no new one.
    if (!mark_) {
        mark_ = std::make_shared<Bitmap>(context::Resources::instance().getBitmapData("gallery/my-zumbos-mark-delete"),
                                         true);
        mark_->setName("gallery/my-zumbos-mark-delete");
        mark_->setSize(this->width(), this->height());
        mark_->setAlpha(MARK_ALPHA);
    }
    this->overlay().addChild(mark_);
}

ZeVevuzRenderer::ZeVevuzRenderer(ui::ListItem item, int index, int width, int height)
    : MarkableCell(std::move(item), index, width, height, {}) {
    if (model()) displayObject()->setLabel(model()->title());
}

// The padding centres the cutout on 95% of the cell: a width of 200 leaves 200 * 0.05 / 2 = 5 on
// each side.
ZeVevuzCutoutRenderer::ZeVevuzCutoutRenderer(const ui::ListItem& item, int index, int width, int height)
    : MarkableCell(item, index, width, height,
                   {.backdrop = item.as<CutoutModel>() && item.as<CutoutModel>()->preinstalled()
                                    ? "gallery/asset-background-border"
                                    : "gallery/asset-background",
                    .padding = width * (1 - CUTOUT_AREA) / 2}) {
    if (model()) displayObject()->setLabel("Cutout " + model()->gid());
}

VerticalZeVevuzList::VerticalZeVevuzList(Renderer renderer, double width, double height, int size, int count)
    : VerticalList(std::move(renderer), width, height) {
    // What the cells leave over is shared among the gaps between them, rounded down so that a row
    // never exceeds the width: 640 with three cells of 203 leaves 31, so two gaps of 15. A single
    // column has no gap, and the check avoids dividing by zero.
    setCells(count, size, size, count > 1 ? int(std::floor((width - count * size) / (count - 1))) : 0);
}

void VerticalZeVevuzList::markAll(bool marked) {
    for (const auto& page : pages()) {
        for (const auto& cell : page->items()) {
            if (auto* markable = dynamic_cast<Markable*>(cell.get())) markable->mark(marked);
        }
    }
}

void VerticalZeVevuzList::select(int id) {
    selectWhere([id](const ui::ListItem& item) {
        // An item is tried as a picture first and then as a cutout, so one list class serves both
        // pages.
        if (const auto picture = item.as<catalog::ZeVevuzModel>()) return picture->zeVevuz().id == id;
        const auto cutout = item.as<CutoutModel>();
        return cutout && cutout->id() == id;
    });
}

void SavedContentTab::onLoad() {
    // Runs even when the grid is still there, as the list may have become empty or filled since.
    checkEmpty(emptyTextTopOnLoad());
    if (grid_) return;
    // Ticks once. A currentCount() above 0 therefore means that the press has lasted the full 400
    // ms, which tapped() relies on.
    timer_ = std::make_unique<Timer>(LONG_PRESS, 1);
    buildGrid();
}

void SavedContentTab::buildGrid() {
    const auto [count, size] = cellsFor(panelWidth());
    // Held only once it is shown, so that a grid that ran out of memory on the way leaves none behind.
    const auto grid = ui::make<VerticalZeVevuzList>(renderer(), panelWidth(), panelHeight(), size, count);
    grid->setName(listName());
    ui::ListModel model;
    for (const auto& item : items()) model.push_back(listItemOf(item));
    grid->setData(std::move(model));
    listen(*grid, ui::VerticalListEvent::PRESS,
           [this](const std::shared_ptr<ui::ListRenderer>& cell) { pressed(cell); });
    listen(*grid, ui::VerticalListEvent::SELECT,
           [this](const std::shared_ptr<ui::ListRenderer>& cell) { tapped(cell); });
    addView(grid, 0);
    // If anything above throws, `grid_` stays null and the next onLoad() builds the grid again
    // instead of returning early.
    grid_ = grid;
    grid_->load();
}

void SavedContentTab::onDispose() {
    clearMarks();
    // `grid_` is null before the removal starts, while the pointer that exchange() returns keeps
    // the grid alive until removeView() is done.
    if (grid_) removeView(*std::exchange(grid_, nullptr));
    marks_ = 0;
    updateBar();
    // Without a timer pressed() and tapped() return at once, so a disposed page ignores touches.
    timer_.reset();
    pressedCell_ = nullptr;
}

void SavedContentTab::onRefresh() {
    // Must come before reread(), which may swap the list: the old models would then keep their
    // marks out of reach.
    clearMarks();
    reread();
    if (grid_) removeView(*std::exchange(grid_, nullptr));
    // onDispose() destroys the timer, so a refresh after it needs a new one.
    if (!timer_) timer_ = std::make_unique<Timer>(LONG_PRESS, 1);
    buildGrid();
    marks_ = 0;
    updateBar();
    checkEmpty(emptyTextTop());
}

void SavedContentTab::onDisable() {
    TabView::onDisable();
    if (grid_) grid_->cancelScroll();
    // Stops a long press under way, which would otherwise mark a cell on a disabled page.
    if (timer_) timer_->reset();
}

void SavedContentTab::clearMarks() {
    for (const auto& item : items()) item->setToDelete(false);
}

void SavedContentTab::pressed(const std::shared_ptr<ui::ListRenderer>& cell) {
    if (!timer_) return;
    const auto* markable = dynamic_cast<Markable*>(cell.get());
    // A cell that may not be marked still starts the timer below. Holding a built-in cutout marks
    // nothing, but lifting the finger does not open it either.
    pressedCell_ = markable && canMark(*markable->saved()) ? cell : nullptr;
    timer_->reset();
    timer_->start(pending([this] { longPressed(); }));
}

void SavedContentTab::longPressed() {
    const auto cell = std::exchange(pressedCell_, nullptr);
    // A grid that has moved means the finger was scrolling, not holding.
    if (!cell || !grid_ || grid_->moved()) return;
    auto* markable = dynamic_cast<Markable*>(cell.get());
    if (!markable) return;
    // A long press toggles: the new state is the opposite of the model's, and the count goes up or
    // down by one with it.
    const bool marked = !markable->saved()->toDelete();
    markable->mark(marked);
    marks_ += marked ? 1 : -1;
    updateBar();
}

void SavedContentTab::tapped(const std::shared_ptr<ui::ListRenderer>& cell) {
    // Lifting the finger after a long press opens nothing.
    if (!timer_ || timer_->currentCount() > 0 || (grid_ && grid_->moved())) return;
    // Stops the timer of this press, which could otherwise still fire and mark the cell just
    // opened.
    timer_->reset();
    pressedCell_ = nullptr;
    if (const auto* markable = dynamic_cast<Markable*>(cell.get())) sendSelect(markable->saved());
}

void SavedContentTab::updateBar() {
    // Just below the page's lower edge. The bar is made at the first mark, starts from here, and
    // afterwards only slides between this place and the bottom of the page.
    const double hidden = panelHeight() + 2;
    if (marks_ <= 0) {
        if (bar_) Tween::to(*bar_, BAR_TIME, {.y = hidden}, {.ease = Ease::QuintOut});
        return;
    }
    if (!bar_) {
        const double stageWidth = stage().stageWidth();
        bar_ = context::DrawSprite::drawRect({0, 0, stageWidth, dp(BAR_HEIGHT)}, 0x000000, BAR_ALPHA);
        const auto button = [&](const std::string& label, Color color) {
            // Its default height becomes the small phone's by itself.
            auto made = ui::make<ui::SmallIconButton>(label, "", BAR_BUTTON_WIDTH, BAR_BUTTON_HEIGHT);
            made->setColors({color, 0xFFFFFF, 0xFFFFFF, 0x000000});
            made->attachTo(*bar_);
            return made;
        };
        const auto deselect = button("DESELECT", 0x5E5E5E);
        const auto remove = button("DELETE", 0xDB1A22);
        // The two buttons are centred as a pair. If each is 160 wide with a gap of 38 on a stage
        // of 640, the pair takes 358, so the first starts at 141 and the second at 339.
        const double pair = deselect->width() + dp(BAR_BUTTON_GAP) + remove->width();
        deselect->setPosition(halve(stageWidth - pair), halve(dp(BAR_HEIGHT) - deselect->height()));
        remove->setPosition(toInt(deselect->x() + deselect->width() + dp(BAR_BUTTON_GAP)), deselect->y());
        listen(*deselect, ui::InteractiveViewEvent::CLICK, [this] {
            marks_ = 0;
            // markAll() reaches the cells that the grid holds; clearMarks() then covers every
            // model of the page, with or without a cell.
            if (grid_) grid_->markAll(false);
            clearMarks();
            updateBar();
            sendDeselectAll();
        });
        // The marks stay as they are: the command reads them after the user confirms, and a cancel
        // leaves the page unchanged.
        listen(*remove, ui::InteractiveViewEvent::CLICK, [this] { sendDeleteMarked(); });
        const bool narrow = context().isTablet() || context().smallPhone();
        // The bar is a child of the page but spans the stage, so its x undoes the page's own: with
        // a stage of 960 and a page of 640 the page sits at 160 and the bar at -160. The test for
        // `narrow` must match those in pageWidth() and VaRidevoView::onDraw().
        bar_->setPosition(narrow ? -toInt(dp(NARROW_INSET)) : halve(dp(USUAL_WIDTH) - stageWidth), hidden);
    }
    addChild(bar_);
    Tween::to(*bar_, BAR_TIME, {.y = panelHeight() - dp(BAR_HEIGHT)}, {.ease = Ease::QuintOut});
}

double SavedContentTab::emptyTextTop() const {
    // The 40 is not scaled by dp(). With dp at one to one, a stage of 640 gives 520 / 3, rounded
    // to 173.
    return roundHalfUp((stage().stageWidth() - dp(80) - 40) / 3);
}

double SavedContentTab::emptyTextTopOnLoad() const {
    return emptyTextTop();
}

// Acts only when the list turns empty or stops being so. A text that is already there is not
// moved, so `top` counts only when it is made.
void SavedContentTab::checkEmpty(double top) {
    const bool none = items().empty();
    if (none && !empty_) {
        empty_ = addView(ui::make<ui::TextView>(emptyText(), ui::TextStyle{.size = dp(EMPTY_TEXT_SIZE)}));
        empty_->setPosition(halve(panelWidth() - empty_->width()), top);
    } else if (!none && empty_) {
        removeView(*std::exchange(empty_, nullptr));
    }
}

void SavedContentTab::revemoDeleted() {
    if (grid_) grid_->removeDeleted();
    // Must precede checkEmpty(), which counts what is left. It does nothing for pictures, whose
    // shared list the delete command has already shortened.
    dropMarked();
    marks_ = 0;
    updateBar();
    checkEmpty(emptyTextTop());
}

ui::VerticalList::Renderer VaRidevoTab::renderer() const {
    return ui::VerticalList::renderer<ZeVevuzRenderer>();
}

SavedContentTab::Items VaRidevoTab::items() const {
    // The list is read anew at each call, so changes made in the proxy show up without another
    // setData().
    if (!pictures_) return {};
    return {pictures_->begin(), pictures_->end()};
}

void VaRidevoTab::sendSelect(const std::shared_ptr<catalog::SavedContentModel>& item) {
    // The cast holds because this page's cells are made for ZeVevuzModel. The list goes along as a
    // copy, so later changes in the proxy do not alter the selection.
    sendNotification(VA_RIDEVO_TAB_SELECT,
                     {std::static_pointer_cast<catalog::ZeVevuzModel>(item), pictures_ ? *pictures_ : Pictures{}});
}

void VaRidevoTab::reread() {
    setData(sharedPictures());
}

ui::VerticalList::Renderer CutoutsTab::renderer() const {
    return ui::VerticalList::renderer<ZeVevuzCutoutRenderer>();
}

double CutoutsTab::emptyTextTopOnLoad() const {
    return toInt(dp(CUTOUTS_EMPTY_TOP));
}

bool CutoutsTab::canMark(const catalog::SavedContentModel& item) const {
    const auto* cutout = dynamic_cast<const CutoutModel*>(&item);
    // With `canDelete_` false nothing on the page can be marked, so the delete bar never appears.
    return canDelete_ && cutout && !cutout->preinstalled();
}

void CutoutsTab::sendSelect(const std::shared_ptr<catalog::SavedContentModel>& item) {
    sendNotification(CUTOUTS_TAB_SELECT, {std::static_pointer_cast<CutoutModel>(item), cutouts_});
}

void CutoutsTab::dropMarked() {
    // The page holds a copy of the list, which the proxy's removeMarked() does not shorten.
    std::erase_if(cutouts_, [](const auto& cutout) { return cutout->toDelete(); });
}

Cutouts CutoutsTab::freshList() {
    const auto store = context::Context::instance().facade().retrieveProxy<catalog::CutoutAssetsProxy>();
    return store ? store->all() : Cutouts{};
}

namespace {

double pageWidth() {
    const bool narrow = context::Context::instance().isTablet() || context::Context::instance().smallPhone();
    return narrow ? stage().stageWidth() - 2 * dp(NARROW_INSET) : dp(USUAL_WIDTH);
}

double pageHeight() {
    // The page starts PAGE_TOP below a panel that itself starts TOP below the stage's edge: with
    // dp at one to one, a stage of 1136 leaves 1136 - 154 - 116 = 866.
    return stage().stageHeight() - dp(TOP) - dp(PAGE_TOP);
}

}  // namespace

VaRidevoView::VaRidevoView() : PanelView(stage().stageWidth(), stage().stageHeight() - dp(TOP)) {}

void VaRidevoView::onDraw(bool propagate) {
    setName("VaRidevoView");
    setY(toInt(dp(TOP)));
    addChild(context::DrawSprite::drawRect({0, dp(TAB_BAR), panelWidth(), panelHeight() - dp(TAB_BAR)}, BACKDROP, 1));
    tabs_ =
        addView(ui::make<ui::TabMenuView>(std::vector{MY_ZUMBOS, CUTOUTS}, toInt(panelWidth()), toInt(dp(TAB_BAR))));
    listen(*tabs_, ui::TabMenuView::SELECT, [this](const std::string& label) {
        if (label.find(MY_ZUMBOS) != std::string::npos) return selectVaRidevo();
        if (label.find(CUTOUTS) != std::string::npos) selectCutouts();
    });
    const bool narrow = context().isTablet() || context().smallPhone();
    const double x = narrow ? toInt(dp(NARROW_INSET)) : halve(panelWidth() - dp(USUAL_WIDTH));
    pictures_ = addView(ui::make<VaRidevoTab>(pageWidth(), pageHeight()));
    cutouts_ = addView(ui::make<CutoutsTab>(pageWidth(), pageHeight(), true));
    for (ui::TabView* page : {static_cast<ui::TabView*>(pictures_.get()), static_cast<ui::TabView*>(cutouts_.get())}) {
        page->setPosition(x, toInt(dp(PAGE_TOP)));
    }
    PanelView::onDraw(propagate);
    tabs_->select(0);
    // Needs both pages to be made already, as it loads one and disposes the other.
    selectVaRidevo();
}

void VaRidevoView::selectVaRidevo() {
    // The list is set before load(), which builds the grid from it.
    pictures_->setData(sharedPictures());
    pictures_->setShown(true);
    pictures_->load();
    cutouts_->dispose();
    cutouts_->setShown(false);
}

void VaRidevoView::selectCutouts() {
    // Copied from the proxy at every switch, so cutouts saved since the last visit appear.
    cutouts_->setData(CutoutsTab::freshList());
    cutouts_->setShown(true);
    cutouts_->load();
    pictures_->dispose();
    pictures_->setShown(false);
}

// Valid only after onDraw() has made both pages. Whenever the cutouts are not visible, the
// pictures' page is the answer.
SavedContentTab& VaRidevoView::visiblePage() const {
    if (cutouts_->visible()) return *cutouts_;
    return *pictures_;
}

void VaRidevoView::disposeRenderers() {
    visiblePage().dispose();
}

void VaRidevoView::restoreRenderers() {
    // A grid that is still there is built again all the same: the list may have changed under it.
    visiblePage().dispose();
    visiblePage().load();
}

void VaRidevoView::refresh() {
    visiblePage().refresh();
}

void VaRidevoView::removeDeleted() {
    visiblePage().revemoDeleted();
}

void VaRidevoView::deleteZeVevuz() {
    // Goes to the pictures' page by name, whichever tab is showing. The marked cell is dropped,
    // and the refresh then builds the grid from the proxy's list.
    pictures_->revemoDeleted();
    pictures_->refresh();
}

void VaRidevoView::deleteCutout() {
    cutouts_->revemoDeleted();
    // Needed before refresh(): this page does not override reread(), so it would rebuild from the
    // list it already has.
    cutouts_->setData(CutoutsTab::freshList());
    cutouts_->refresh();
}

void VaRidevoMediator::onRegister() {
    handle(VA_RIDEVO_VIEW_REFRESH, [this] { view().refresh(); });
    // The marks of a bulk delete belong to the page on show, so this one goes to the visible page,
    // while the two single deletes below each name their own.
    handle(VA_RIDEVO_VIEW_REMOVE_DELETED, [this] { view().removeDeleted(); });
    handle(VA_RIDEVO_DELETE_ZE_VEVUZ, [this] { view().deleteZeVevuz(); });
    handle(VA_RIDEVO_DELETE_CUTOUT, [this] { view().deleteCutout(); });
}

void openMyStuff(mvc::Facade& facade) {
    openScreen<VaRidevoMediator>(facade, ui::make<VaRidevoView>());
}

}  // namespace varnelt::gallery
