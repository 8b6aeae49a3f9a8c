/*
 * Carries a view from its first drawing to its release and keeps its child views in step with the
 * display list. The public calls guard against repeats and destroyed views, then hand over to the
 * virtual hooks, whose base versions pass the work down the tree. Drawing and reaching the stage
 * may come in either order; flags hold back the later step until both are done. Removal detaches
 * first and destroys afterwards, so that the two can call each other without looping. Handlers may
 * drop the last owner of a view, which is why many methods hold a shared pointer to it while they
 * run.
 */
#include "ui/view/view.h"

#include <algorithm>

#include "platform/core/arithmetic.h"

namespace varnelt::ui {
namespace {

constexpr double INACTIVE_BRIGHTNESS = 0.3;

}  // namespace

View::View() {
    acceptOneListenerPerEvent();
}

void View::build() {
    onBuild();
    afterBuild();
}

void View::draw(bool propagate) {
    const auto alive = shared_from_this();
    // The base `onDraw` sets `drawn_`, not this method: an override that skips the base leaves the
    // view undrawn, and the next call runs it again.
    if (!drawn_ && !destroyed_) onDraw(propagate);
}

void View::onDraw(bool propagate) {
    // Set before the children are drawn, so that a nested `draw()` does nothing and a view
    // inserted from now on is drawn at once.
    drawn_ = true;
    if (propagate) forEachChild([](View& child) { child.draw(); });
    if (addAfterDraw_) announceAdded();
    if (model_) onModelAvailable();
}

void View::added() {
    if (alreadyAdded_ || destroyed_) return;
    // The link is made even when the view is still undrawn and `onAdded` has to wait.
    if (auto* view = dynamic_cast<View*>(parent())) parentView_ = view->weak<View>();
    if (drawn_) return announceAdded();
    addAfterDraw_ = true;
}

void View::announceAdded() {
    const auto alive = shared_from_this();
    // The flag goes up before the hook runs, so a call from inside `onAdded` cannot start it
    // again.
    if (!destroyed_ && !std::exchange(alreadyAdded_, true)) onAdded();
}

void View::onAdded() {
    // Freezes the measured size: a width of 120.6 becomes a bound of 121, and `getWidth` no longer
    // follows the content after that.
    if (boundsWidth_ == MEASURED) boundsWidth_ = roundHalfUp(width());
    if (boundsHeight_ == MEASURED) boundsHeight_ = roundHalfUp(height());
}

void View::attachTo(Sprite& host) {
    const auto self = host.addChild(shared<View>());
    draw();
    added();
}

void View::insertView(const std::shared_ptr<View>& view, std::optional<int> index) {
    // Listens before the view is added, because a parent already on the stage can raise the event
    // during `addChildAt`. `added()` then finds the view undrawn and leaves `onAdded` to the
    // `draw()` below. The plain pointer avoids a view that owns itself through its own listener.
    view->listen(*view, ADDED_TO_STAGE, [child = view.get()] { child->added(); });
    children_.push_back(view);
    // The index counts all display children, while `children_` holds only views in order of
    // addition; the two positions need not agree.
    addChildAt(view, index.value_or(numChildren()));
    if (drawn_) view->draw();
    onAddView(*view);
}

void View::onAddView(View& view) {
    if (preventScrolling_) view.preventFromScrolling();
}

void View::removeView(View& view, bool removeFromDisplayList) {
    const auto alive = shared_from_this();
    // Erasing the entry may drop the last other reference, and `removed()` still has to run on the
    // view.
    const auto child = view.shared<View>();
    if (const auto found = std::ranges::find(children_, child); found != children_.end()) children_.erase(found);
    if (removeFromDisplayList) child->removeFromParent();
    child->removed();
    onRemoveView(view);
}

// Takes the front entry afresh each time instead of iterating, since the hooks run by `removeView`
// may change the list.
void View::removeAllViews() {
    const auto alive = shared_from_this();
    while (!children_.empty()) removeView(*children_.front());
    onRemoveAll();
}

void View::removed(bool ignorePersistent) {
    const auto alive = shared_from_this();
    if (!destroyed_) onRemoved(ignorePersistent);
}

// A persistent view loses only its link to the parent and keeps its children and model. Otherwise
// the children go first, because `destroy()` does not release them itself.
void View::onRemoved(bool ignorePersistent) {
    parentView_.reset();
    if (persistent_ || ignorePersistent) return;
    removeAllViews();
    destroy();
}

void View::close() {
    const auto alive = shared_from_this();
    const auto owner = parentView();
    // The link is empty before `added()` and after `removed()`, so the display parent is tried
    // next. With a plain container as parent, the view detaches itself and runs `removed()` on its
    // own.
    if (auto* holder = owner ? owner.get() : dynamic_cast<View*>(parent())) return holder->removeView(*this);
    removeFromParent();
    removed();
}

void View::destroy() {
    const auto alive = shared_from_this();
    // While `removeView` is at work the view is detached already, and must not be removed again.
    if (const auto owner = parentView(); owner && parent()) owner->removeView(*this);
    removeFromParent();
    // For a view that is not persistent, `removeView` above has already come back here through
    // `onRemoved` and released everything, so the outer call stops. For a persistent one that
    // inner call never came, and the release happens now.
    if (std::exchange(destroyed_, true)) return;
    dropCurtain();
    // Listeners and scope still exist during the hook, but `destroyed_` is set, so a notification
    // sent from it is dropped.
    onDestroy();
    removeAllEventListeners();
    scope().end();
}

void View::onDestroy() {
    // After `cloneInSnapshot` the picture may still be moving on the parent, and disposing of its
    // pixels would blank it.
    if (!keepSnapshot_) clearSnapshot();
    model_.reset();
}

double View::getWidth() const {
    // Only -1 means unset; a bound of 0 is a real size.
    return boundsWidth_ == MEASURED ? width() : boundsWidth_;
}

double View::getHeight() const {
    return boundsHeight_ == MEASURED ? height() : boundsHeight_;
}

void View::setBounds(double width, double height) {
    boundsWidth_ = toInt(width);
    boundsHeight_ = toInt(height);
}

void View::changeOrientation() {
    if (context().orientation() == Orientation::Portrait) return onPortraitOrientation();
    onLandscapeOrientation();
}

void View::onPortraitOrientation() {
    forEachChild(&View::changeOrientation);
}

void View::onLandscapeOrientation() {
    forEachChild(&View::changeOrientation);
}

void View::onDisable() {
    setTouchEnabled(false);
    setTouchChildren(false);
}

void View::onEnable() {
    setTouchEnabled(true);
    setTouchChildren(true);
}

void View::setActive(bool active) {
    setColorTransform(active ? ColorTransform{} : ColorTransform::multiply(INACTIVE_BRIGHTNESS));
    active ? enable() : disable();
}

void View::onVisible(bool shown, bool propagate) {
    if (shown) draw(propagate);
    setVisible(shown);
}

void View::preventFromScrolling() {
    preventScrolling_ = true;
    forEachChild(&View::preventFromScrolling);
}

void View::assignModel(context::ViewModelKey key) {
    modelKey_ = key;
    requestModel();
}

void View::refreshModel() {
    const auto alive = shared_from_this();
    if (modelKey_) requestModel();
    forEachChild(&View::refreshModel);
}

void View::requestModel() {
    const auto arrive = [this](std::shared_ptr<context::ViewModel> model) {
        // A null answer also replaces the old model, but then no hook runs.
        model_ = std::move(model);
        if (model_) onAssignModel();
    };
    const auto alive = shared_from_this();
    if (!destroyed_) context().requestIVModel({*modelKey_, pending(arrive)});
}

void View::onAssignModel() {
    // Before the first drawing the model just waits; `onDraw` runs `onModelAvailable` for it
    // later.
    if (drawn_) onModelAvailable();
}

void View::sendNotification(const mvc::Notification<>& notification) {
    const auto alive = shared_from_this();
    if (!destroyed_) context().facade().sendNotification(notification);
}

const std::shared_ptr<Bitmap>& View::takeSnapshot() {
    // The same `Bitmap` is filled again each time, so that whoever holds it sees the new pixels.
    if (!snapshot_) snapshot_ = std::make_shared<Bitmap>();
    BitmapData pixels = BitmapData::transparent(getWidth(), getHeight()).orEmpty();
    pixels.draw(*this);
    snapshot_->setBitmapData(pixels);
    return snapshot_;
}

const std::shared_ptr<Bitmap>& View::cloneInSnapshot() {
    keepSnapshot_ = true;
    takeSnapshot()->setMatrix(Matrix{}.translate(x(), y()));
    snapshot_->setSize(getWidth(), getHeight());
    snapshot_->setRotation(rotation());
    const auto owner = parentView();
    if (Sprite* host = owner ? owner.get() : parent()) {
        host->addChild(snapshot_);
        if (!curtain_) {
            curtain_ = std::make_shared<Sprite>();
            curtain_->graphics().drawRect({0, 0, getWidth(), getHeight()}, SolidPaint{0xFFFFFF, 0});
        }
        // Taken out first so that it does not count in `numChildren()`. With three children before
        // the snapshot, the snapshot gets index 3 and the count is 4; the curtain goes in at 3 and
        // pushes the snapshot to 4.
        curtain_->removeFromParent();
        curtain_->setMatrix(Matrix{}.translate(x(), y()));
        curtain_->setRotation(rotation());
        host->addChildAt(curtain_, host->numChildren() - 1);
    }
    setVisible(false);
    return snapshot_;
}

void View::dropCurtain() {
    if (const auto curtain = std::exchange(curtain_, nullptr)) curtain->removeFromParent();
}

void View::restoreFromSnapshot() {
    keepSnapshot_ = false;
    dropCurtain();
    setVisible(true);
    if (snapshot_) snapshot_->removeFromParent();
    clearSnapshot();
}

void View::clearSnapshot() {
    if (snapshot_) snapshot_->bitmapData().dispose();
    // While the view lives, only the pixels go and the `Bitmap` stays for reuse, so a non-null
    // `snapshot()` does not prove that there is a picture.
    if (destroyed_) snapshot_.reset();
}

void View::forEachChild(const std::function<void(View&)>& action) {
    // The copy also keeps the children alive: one that an earlier action destroyed is still valid
    // to test, and is skipped. Children added meanwhile are not visited.
    for (const auto& child : std::vector(children_)) {
        if (!child->destroyed_) action(*child);
    }
}

void PanelView::setBounds(double width, double height) {
    // Keeps the exact size for the panel, while the base cuts it: 99.5 stays 99.5 here and becomes
    // a bound of 99.
    panelSize_ = {width, height};
    View::setBounds(width, height);
}

}  // namespace varnelt::ui
