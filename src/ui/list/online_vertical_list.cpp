/*
 * Grows a vertical list one page at a time, with a loading page standing last while more items are
 * to come. Loading that page raises LOADING, which the list passes on as REQUEST_NEXT_PAGE; the
 * owner answers with addPage or nextPageFailed. addPage takes the loading page off, fills a new
 * page and puts the loading page back behind it if nextPage is true. The answer may arrive inside
 * the event itself.
 */
#include "ui/list/online_vertical_list.h"

#include "platform/core/arithmetic.h"
#include "platform/time/tween.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

constexpr double LABEL_SIZE_DP = 30;
constexpr double ICON_GAP_DP = 20;
constexpr Duration PULSE = 0.4s;

}  // namespace

LoadingListPage::LoadingListPage(const std::shared_ptr<Sprite>& parent) : ListPage(Shape{}) {
    setParent(parent);
    height_ = dp(HEIGHT_DP);
    icon_ = container_->addView(make<ImageView>("refreshing-icon"));
    label_ = container_->addView(
        make<TextView>("loading next...", TextStyle{.size = double(toInt(dp(LABEL_SIZE_DP))), .bold = false}));
}

void LoadingListPage::load(LoadDirection) {
    if (loadState_ != STATE_UNLOADED) return;
    const auto alive = shared_from_this();
    // Set before the event: an answer given inside it can reset the state, and the check below
    // then leaves the container off the list.
    loadState_ = STATE_LOADING;
    dispatch(LOADING);
    // The list's owner may have answered at once, and taken this page off the list.
    const auto list = parent();
    if (loadState_ != STATE_LOADING || !list) return;
    list->addChild(container_);
    icon_->setAlpha(1);
    Tween::to(*icon_, PULSE, {.alpha = 0}, {.repeat = Tween::FOREVER, .yoyo = true});
    icon_->setShown(true);
    label_->setShown(true);
    if (failure_) failure_->setShown(false);
    // Drawing and placing are done once; later loads reuse the positions.
    if (container_->isDrawn()) return;
    container_->draw();
    layOut();
}

// Leaves the load state alone, so load raises LOADING again only after the page has gone back to
// unloaded.
void LoadingListPage::showFailure(const std::string& text) {
    Tween::cancel(*icon_);
    if (!failure_) {
        TextStyle style{.size = double(toInt(dp(LABEL_SIZE_DP))), .bold = false};
        style.center = true;
        failure_ = container_->addView(make<TextView>(text, style));
    } else {
        failure_->setText(text);
    }
    if (!container_->isDrawn()) container_->draw();
    layOut();
    icon_->setShown(false);
    label_->setShown(false);
    failure_->setShown(true);
}

void LoadingListPage::layOut() {
    const double stageWidth = context::Context::instance().stageWidth();
    // Centres icon, gap and label as one: on a stage 1000 wide, widths of 60, 20 and 300 take 380,
    // so the icon stands at 310 and the label at 390.
    icon_->setPosition(halve(stageWidth - (icon_->width() + label_->width() + dp(ICON_GAP_DP))),
                       halve(height_ - icon_->height()));
    label_->setPosition(icon_->x() + icon_->width() + dp(ICON_GAP_DP), halve(height_ - label_->height()));
    if (failure_) failure_->setPosition(halve(stageWidth - failure_->width()), halve(height_ - failure_->height()));
}

void LoadingListPage::moveY(double value) {
    y_ = toInt(value);
    container_->setY(y_);
}

void LoadingListPage::reset() {
    loadState_ = STATE_UNLOADED;
    container_->removeFromParent();
    Tween::cancel(*icon_);
}

void LoadingListPage::destroy() {
    Tween::cancel(*icon_);
    container_->removeFromParent();
    container_->destroy();
    setParent(nullptr);
    scope().end();
}

OnlineVerticalList::OnlineVerticalList(Renderer renderer, double width, double height, int perPage)
    : VerticalList(std::move(renderer), width, height), perPage_(perPage) {}

void OnlineVerticalList::addPage(const ListModel& items, bool nextPage) {
    nextPage_ = nextPage;
    refreshDone();
    if (!pages_.empty() && pages_.back() == loadingPage_) {
        pages_.pop_back();
        loadingPage_->reset();
    }

    const auto page = openPage({.columnGap = pageOffsetX_,
                                .rowGap = pageOffsetY_,
                                .limit = perPage_,
                                .perRow = count_,
                                .simultaniousLoad = PAGE_LOADS});
    // Items beyond perPage are dropped, and the index passed to the renderer starts from 0 on
    // every page.
    for (std::size_t i = 0; i < items.size() && static_cast<int>(i) < perPage_; ++i) {
        const auto cell = renderer_(items[i], static_cast<int>(i), sizeW_, sizeH_);
        page->add(cell);
        if (cell->selected()) selectedItems().push_back(cell);
    }
    listHeight_ = page->baseY() + page->height();
    move(listY_);
    if (page->onScreen()) page->load();
    setScrollable();

    if (!nextPage) return;
    if (!loadingPage_) {
        // Made once and reused, so its listener is added once and one load raises one request.
        loadingPage_ = std::make_shared<LoadingListPage>(shared<Sprite>());
        listen(*loadingPage_, LoadingListPage::LOADING, [this] { dispatch(VerticalListEvent::REQUEST_NEXT_PAGE); });
    }
    const ListPage& last = *pages_.back();
    loadingPage_->setIndex(last.index() + 1);
    // This is its place with the list scrolled to the top, which the height below relies on: a
    // last page at 600, 400 high, with a gap of 10 puts it at 1010.
    loadingPage_->moveY(last.baseY() + last.height() + pageOffsetY_);
    pages_.push_back(loadingPage_);
    listHeight_ = loadingPage_->y() + loadingPage_->height();
}

void OnlineVerticalList::nextPageFailed(const std::string& text) {
    if (nextPage_ && loadingPage_ && !pages_.empty() && pages_.back() == loadingPage_) loadingPage_->showFailure(text);
}

void OnlineVerticalList::clear() {
    destroyPages();
    // The next addPage that expects more makes a new loading page, with its own listener.
    loadingPage_.reset();
    listHeight_ = 0;
    listY_ = 0;
}

}  // namespace varnelt::ui
