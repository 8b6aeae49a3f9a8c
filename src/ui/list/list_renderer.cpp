/*
 * Runs a cell's load as a small state machine and can show a spinner in the cell. load enters the
 * loading state and calls onLoad; finishLoad or stopLoading leaves it and raises COMPLETE. Both do
 * nothing in any other state, which keeps a late or repeated finish from answering twice.
 */
#include "ui/list/list_renderer.h"

#include "platform/core/arithmetic.h"
#include "platform/input/touch.h"
#include "ui/dialogs/spinner.h"

namespace varnelt::ui {
namespace {

constexpr Duration SPINNER_DELAY = 100ms;
/// Of the cell's width and height.
constexpr double SPINNER_SHARE = 1.0 / 3;

}  // namespace

ListRenderer::ListRenderer(int index, double width, double height)
    : index_(index), width_(width), height_(height), spinnerDelay_(SPINNER_DELAY, 1) {
    // Gaps inside a cell's picture still count as the cell.
    container_->graphics().drawRect({0, 0, width, height}, SolidPaint{0xFFFFFF, 0});
    listen(*container_, PRESS, [this] { dispatch(ListRendererEvent::PRESS, shared<ListRenderer>()); });
}

ListRenderer::~ListRenderer() = default;

void ListRenderer::load() {
    // A loaded cell may load again; only a running load or an earlier destroy refuses the call.
    if (destroyed_ || loadingState_ == STATE_LOADING) return;
    const auto alive = shared_from_this();
    loadingState_ = STATE_LOADING;
    onLoad();
}

void ListRenderer::finishLoad() {
    if (loadingState_ != STATE_LOADING) return;
    loadingState_ = STATE_LOADED;
    dispatch(COMPLETE);
}

void ListRenderer::stopLoading() {
    if (loadingState_ != STATE_LOADING) return;
    const auto alive = shared_from_this();
    onStopLoading();
    loadingState_ = STATE_UNLOADED;
    dispatch(COMPLETE);
}

void ListRenderer::unload() {
    const auto alive = shared_from_this();
    stopLoading();
    onUnload();
    loadingState_ = STATE_UNLOADED;
}

void ListRenderer::destroy() {
    if (std::exchange(destroyed_, true)) return;
    const auto alive = shared_from_this();
    removeAllEventListeners();
    // The listeners are gone already, so the load is dropped through onStopLoading directly,
    // without going through stopLoading and its COMPLETE.
    if (loadingState_ == STATE_LOADING) onStopLoading();
    loadingState_ = STATE_UNLOADED;
    setLoading(false);
    spinner_.reset();
    container_->removeFromParent();
    scope().end();
}

void ListRenderer::setLoading(bool loading) {
    spinnerDelay_.stop();
    if (!loading) {
        if (spinner_) spinner_->stop(), spinner_->removeFromParent();
        return;
    }
    if (destroyed_) return;
    // A spinner kept from an earlier load comes back at once, without the delay.
    if (spinner_) return showSpinner();
    spinnerDelay_.start(pending([this] {
        spinner_ = std::make_shared<Spinner>("general-preloader-big", Spinner::Direction::Anticlockwise);
        const double side = spinner_->diameter();
        // A cell of 300 by 240 with a picture 50 high gets scales of 2 and 1.6. A picture without
        // a height stays unscaled, which avoids dividing by zero.
        if (side > 0) spinner_->setScale(width_ * SPINNER_SHARE / side, height_ * SPINNER_SHARE / side);
        spinner_->setPosition(halve(width_), halve(height_));
        showSpinner();
    }));
}

void ListRenderer::showSpinner() {
    container_->addChild(spinner_);
    spinner_->start();
}

}  // namespace varnelt::ui
