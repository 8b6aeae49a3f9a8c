/*
 * Runs the listing behind the filter bar: entering, a filter tap or a search sets the model's
 * filter or search text and starts a fetch, and the answer fills the grid or brings up a notice.
 * The model holds the pages and the state of the request; the view draws from them. Waiting for a
 * first page and waiting for a next page share `waiting_`, so starting one wait drops the callback
 * of the other. The listener goes on before the model is asked. The grid comes with the first
 * answer or with `restore`, and it can be dropped and built again while the bar stays.
 */
#include "tools/online/online_gallery.h"

#include "context/analytics.h"
#include "online/settings/service_settings.h"
#include "platform/core/arithmetic.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/dialogs/spinner.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::tools {
namespace {

constexpr double NOTICE_SIZE = 27;
constexpr double LABEL_BELOW_SPINNER = 70;
constexpr double NOTICE_WIDTH_SHARE = 0.9;
constexpr const char* UNREACHABLE = "The gallery could not be reached.";
// Appended to UNREACHABLE or to the model's own refusal text, so the line break has to be part of
// it.
constexpr const char* TRY_AGAIN = "\nPull down or tap a filter to try again.";
constexpr const char* NEXT_PAGE_FAILED = "The next page could not be loaded.";
constexpr const char* SCROLL_BACK = "\nScroll back here to try again.";
constexpr const char* NOT_SET_UP = "No online gallery is set up.\nThe README says how, under Outside services.";

ui::TextStyle noticeStyle() {
    return {.size = dp(NOTICE_SIZE), .color = 0xFFFFFF, .bold = true};
}

}  // namespace

template <class Model, class Cell>
OnlineGalleryContent<Model, Cell>::OnlineGalleryContent(double width, double height, OnlineGalleryLook look)
    : PanelView(width, height), look_(std::move(look)) {}

// Children are added first, then the base class draws, and positions come last because they are
// worked out from the children's widths and heights.
template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::onDraw(bool propagate) {
    const double width = panelWidth();
    const double height = panelHeight();

    spinner_ = std::make_shared<ui::Spinner>("general-preloader-big", ui::Spinner::Direction::Anticlockwise);
    spinner_->setPosition(width / 2, height / 3);
    spinner_->setVisible(false);
    addChild(spinner_);
    loadingLabel_ = addView(ui::make<ui::TextView>("Loading the gallery...", noticeStyle()));

    double labelsWidth = 0;
    for (std::size_t index = 0; index < ONLINE_FILTERS.size(); ++index) {
        labels_[index] = addView(ui::make<ui::LabelButton>(std::string(ONLINE_FILTERS[index].label)));
        group_.add(labels_[index]);
    }
    noResults_ = addView(ui::make<ui::TextView>("No results", noticeStyle()));
    ui::TextStyle centred = noticeStyle();
    centred.center = true;
    // Where no gallery is set up, trying again cannot help: the notice says what is missing instead.
    auto unreachable = ui::make<ui::TextView>(
        online::ServiceSettings::instance().gallery.isSetUp() ? std::string(UNREACHABLE) + TRY_AGAIN : NOT_SET_UP,
        centred);
    // The width is fixed and the height is left to be measured, since the notice text can change
    // in `updateNoResults`.
    unreachable->setBounds(toInt(width * NOTICE_WIDTH_SHARE), MEASURED);
    unreachable_ = addView(unreachable);
    PanelView::onDraw(propagate);

    loadingLabel_->setPosition(halve(width - loadingLabel_->width()), toInt(height / 3 + dp(LABEL_BELOW_SPINNER)));
    loadingLabel_->setShown(false);
    for (const auto& label : labels_) labelsWidth += label->getWidth();
    // Each of the four labels has a gap on both sides, hence 8. With a width of 640 and labels of
    // 400 in total the gap is 30: the first label starts at 30, a separator stands 30 after its
    // end, and the next label 30 after that. Another filter in ONLINE_FILTERS changes this
    // divisor.
    const double gap = (width - labelsWidth) / 8;
    double x = gap;
    for (std::size_t index = 0; index < labels_.size(); ++index) {
        auto& label = *labels_[index];
        label.setPosition(toInt(x), halve(dp(BAR_HEIGHT) - label.getHeight()));
        x += label.getWidth();
        if (index + 1 < labels_.size()) {
            auto line = ui::make<ui::ImageView>("step-menu-separator");
            line->setFillWidth(true);
            line->setBounds(1, MEASURED);
            const auto separator = addView(line);
            separator->setPosition(toInt(x + gap), halve(dp(BAR_HEIGHT) - separator->getHeight()));
        }
        x += 2 * gap;
    }
    // "Featured" is marked before the listeners below are attached, so marking it here starts no
    // request; `enter` does the first fetch.
    group_.quietSelect(labels_[0]);
    listen(group_, ui::InteractiveGroupEvent::SELECT, [this](const ui::InteractiveGroup::Member& member) {
        for (std::size_t index = 0; index < labels_.size(); ++index) {
            // The position in `labels_` is the position in ONLINE_FILTERS, so both must keep the
            // same order.
            if (labels_[index] == member) chooseFilter(ONLINE_FILTERS[index]);
        }
    });
    listen(group_, ui::InteractiveGroupEvent::RESELECT, [this](const ui::InteractiveGroup::Member&) { askAgain(); });
    noResults_->setPosition(halve(width - noResults_->width()), toInt(height / 3));
    noResults_->setShown(false);
    unreachable_->setPosition(halve(width - unreachable_->width()), toInt(height / 3));
    unreachable_->setShown(false);
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::onDestroy() {
    // The model outlives this view, so its later COMPLETE must not reach a destroyed one. The
    // model's request itself is not cancelled here, unlike in `disposeGrid`.
    waiting_.cancel();
    if (spinner_) spinner_->stop();
    PanelView::onDestroy();
}

template <class Model, class Cell>
bool OnlineGalleryContent<Model, Cell>::spinning() const {
    return spinner_ && spinner_->visible();
}

// The labels are null until `onDraw` has run, which is why marking one depends on `isDrawn`; a
// later draw marks "Featured" by itself. The fetch is not forced, as for a tap on "Featured".
template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::enter() {
    if (!model_) return;
    context::TA::event(look_.enterCategory, look_.tabAction, ONLINE_FILTERS[0].analytics);
    // An earlier search is over once the user comes back: the tab says "Featured", so it shows the featured page.
    if (isDrawn()) group_.quietSelect(labels_[0]);
    model_->filter = ONLINE_FILTERS[0].value;
    model_->search.clear();
    fetch(false);
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::chooseFilter(const OnlineFilter& filter) {
    if (!model_) return;
    context::TA::event(look_.filterCategory, look_.tabAction, filter.analytics);
    // A filter and a search text exclude each other: this clears the text, and `search` clears the
    // filter and unmarks the bar.
    model_->search.clear();
    model_->filter = filter.value;
    // Forces the load for every filter but the first: "popular" passes true, "featured" passes
    // false.
    fetch(filter.value != ONLINE_FILTERS[0].value);
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::askAgain() {
    // A repeated tap counts only after a failure and while no request runs. Filter and search text
    // stay as they are in the model, so the same listing is asked for.
    if (!model_ || !model_->failed() || model_->waiting()) return;
    fetch(true);
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::search(const std::string& query) {
    if (!model_) return;
    group_.deselect();
    model_->filter.clear();
    model_->search = query;
    fetch(true);
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::fetch(bool forceLoad) {
    // The spinner goes on before the model is asked; an answer that came within the call would
    // otherwise be followed by a spinner that nobody turns off.
    showSpinner(true);
    listenForFirstPage();
    model_->fetch(forceLoad);
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::listenForFirstPage() {
    // Drops the wait for an earlier first page or next page, so that one COMPLETE runs one
    // handler.
    waiting_.cancel();
    model_->addEventListener(COMPLETE, waiting_.pending([this] { firstPageArrived(); }));
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::firstPageArrived() {
    waiting_.cancel();
    showSpinner(false);
    // An existing grid is emptied and kept, with its listeners. There is no test for failure here:
    // `updateNoResults` reads it from the model and picks the notice.
    if (grid_) {
        grid_->clear();
    } else {
        makeGrid();
    }
    addPage(model_->lastPage());
    updateNoResults();
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::refreshRequested() {
    context::TA::event(look_.filterCategory, look_.refreshAction);
    // Unlike `fetch`, this shows no spinner, and the old cells stay in view until
    // `firstPageArrived` clears them.
    listenForFirstPage();
    model_->fetch(true);
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::nextPageRequested() {
    // The loading row may come into view again and again while its page is on the way.
    if (!model_ || !model_->nextPage() || model_->waiting()) return;
    waiting_.cancel();
    model_->addEventListener(COMPLETE, waiting_.pending([this] { nextPageArrived(); }));
    model_->fetchNext();
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::nextPageArrived() {
    waiting_.cancel();
    if (!grid_) return;
    // A failure leaves the cells in place and is told in the grid itself; the model's refusal
    // text, if there is one, replaces the general sentence.
    if (model_->failed()) {
        return grid_->nextPageFailed((model_->refusal().empty() ? NEXT_PAGE_FAILED : model_->refusal()) + SCROLL_BACK);
    }
    addPage(model_->lastPage());
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::makeGrid() {
    grid_ = ui::make<VerticalOnlineMemeList>(ui::VerticalList::renderer<Cell>(), panelWidth(),
                                             panelHeight() - dp(BAR_HEIGHT), model_->perPage(), look_.cellSize,
                                             look_.columns);
    listen(*grid_, ui::VerticalListEvent::SELECT, [this](const std::shared_ptr<ui::ListRenderer>& cell) {
        // The cell is passed on while it is still selected. Clearing the selection afterwards
        // leaves no cell marked, so the same one can be tapped again.
        dispatch(ui::VerticalListEvent::SELECT, cell);
        grid_->deselectAll();
    });
    listen(*grid_, ui::VerticalListEvent::REQUEST_REFRESH, [this] { refreshRequested(); });
    listen(*grid_, ui::VerticalListEvent::REQUEST_NEXT_PAGE, [this] { nextPageRequested(); });
    grid_->setName(look_.gridName);
    grid_->setRefreshable(true);
    grid_->setY(toInt(dp(BAR_HEIGHT)));
    addView(grid_);
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::addPage(const typename Model::Page& page) {
    using Entry = typename Model::Entry;
    ui::ListModel items;
    // Each cell gets its own copy of the entry, so a change made to a cell's entry does not reach
    // the model's page.
    for (const Entry& entry : page) items.emplace_back(std::make_shared<Entry>(entry));
    grid_->addPage(items, model_->nextPage());
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::restore() {
    if (!model_ || grid_) return;
    makeGrid();
    for (const auto& page : model_->pages()) addPage(page);
    // The scroll position is restored after the pages are in, since an empty grid has nowhere to
    // scroll to.
    grid_->restoreScroll();
    updateNoResults();
    // Comes last on purpose: for a model without pages `updateNoResults` has just shown a notice,
    // and if the first page was abandoned, `resume` hides it again behind the spinner.
    resume();
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::resume() {
    if (!model_ || !model_->abandoned()) return;
    // Pages already held mean that the new answer is added below them; with none, it is treated as
    // a first page, with the spinner.
    const bool firstPage = model_->pages().empty();
    if (firstPage) {
        showSpinner(true);
        listenForFirstPage();
    } else {
        waiting_.cancel();
        model_->addEventListener(COMPLETE, waiting_.pending([this] { nextPageArrived(); }));
    }
    model_->askAgain();
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::disposeGrid() {
    // The spinner, the wait and the model's request are ended even when no grid exists, as while
    // the first page is still loading.
    showSpinner(false);
    waiting_.cancel();
    if (model_) model_->cancel();
    if (!grid_) return;
    unlisten(*grid_);
    // `grid_` is already null while the view is being removed, and the temporary pointer keeps the
    // grid alive until that is done.
    removeView(*std::exchange(grid_, nullptr));
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::updateNoResults() {
    // Stays true when there are no pages at all. One page with 0 entries and no failure gives "No
    // results"; a failure with nothing loaded gives the other notice; a page of 20 followed by a
    // failed one gives neither.
    bool empty = true;
    for (const auto& page : model_->pages()) empty = empty && page.empty();
    // A failed next page only ends the grid: what came before still shows.
    const bool unreachable = empty && model_->failed();
    noResults_->setShown(empty && !unreachable);
    // A certificate that was refused is worth telling: nothing else will say why the gallery stays empty.
    const bool retries = unreachable && online::ServiceSettings::instance().gallery.isSetUp();
    if (retries) {
        unreachable_->setText((model_->refusal().empty() ? std::string(UNREACHABLE) : model_->refusal()) + TRY_AGAIN);
        // The new text may have another width, so the notice is centred again.
        unreachable_->setX(halve(panelWidth() - unreachable_->width()));
    }
    unreachable_->setShown(unreachable);
    // The group keeps its marked label disabled; after a failure a tap on it is how the user asks again.
    if (const auto& marked = group_.selected()) retries ? marked->enable() : marked->disable();
}

template <class Model, class Cell>
void OnlineGalleryContent<Model, Cell>::showSpinner(bool on) {
    // The spinner is made in `onDraw` together with the notices used below, so before the first
    // draw there is nothing to switch.
    if (!spinner_) return;
    if (on) {
        noResults_->setShown(false);
        unreachable_->setShown(false);
        // Undoes the enabling done after a failure, so the marked filter takes no second tap while
        // its listing loads.
        if (const auto& marked = group_.selected()) marked->disable();
        if (grid_) grid_->setShown(false);
        spinner_->setVisible(true);
        spinner_->start();
    } else {
        if (grid_) grid_->setShown(true);
        spinner_->stop();
        spinner_->setVisible(false);
    }
    loadingLabel_->setShown(on);
}

// The member functions are defined in this source file, so each pair of model and cell needs its
// line here, or other files that use it fail to link.
template class OnlineGalleryContent<online::MemeListModel, OnlineMemeRenderer>;
template class OnlineGalleryContent<online::CutoutListModel, OnlineCutoutRenderer>;

}  // namespace varnelt::tools
