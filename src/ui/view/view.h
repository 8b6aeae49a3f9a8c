#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <vector>

#include "context/context.h"
#include "context/view_model.h"
#include "mvc/facade.h"
#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"

namespace varnelt::ui {

class ViewData;

/// The base of every screen, panel and widget: a container with a tree of child views and a fixed life cycle.
///
///     make -> onBuild -> draw -> onDraw -> (on the stage) onAdded ... removed -> onRemoved -> destroy -> onDestroy
///
/// A top-level view is attached to a plain container, drawn and told `added()`, which `attachTo` does; everything
/// below it goes in with `addView`. A view accepts one listener per event: a second one is dropped.
/// `destroy()` releases and marks but never frees, so a view may remove itself inside its own handler.
class View : public Sprite {
public:
    /// A bound that is not set: the measured size counts.
    static constexpr int MEASURED = -1;

    View();

    /// Runs `onBuild`. Only `make` calls it.
    void build();
    /// Runs `onDraw`, the first time only.
    void draw(bool propagate = true);
    bool isDrawn() const { return drawn_; }
    /// The view has reached the stage. `onAdded` runs once, as soon as the view is also drawn.
    void added();
    /// Opens a top-level view: attaches it to `host`, draws it and tells it `added()`.
    void attachTo(Sprite& host);
    /// Runs `onRemoved`, which destroys the view with its subtree unless it is persistent or `ignorePersistent` is set.
    void removed(bool ignorePersistent = false);
    /// Takes the view off the screen and destroys it with its subtree, whether its parent is a view or not.
    void close();
    /// Detaches and releases the view. Without a parent view, its child views are left to their owner. May run twice.
    void destroy();
    bool isDestroyed() const { return destroyed_; }
    void setPersistent(bool persistent) { persistent_ = persistent; }

    /// Puts `view` on top, or at a display index, and draws it if this view is drawn. Returns it.
    template <class V>
    std::shared_ptr<V> addView(std::shared_ptr<V> view, std::optional<int> index = {}) {
        insertView(view, index);
        return view;
    }
    /// Runs the view's `removed`, also when it is not among the children.
    void removeView(View& view, bool removeFromDisplayList = true);
    void removeAllViews();
    /// In order of addition, not of display.
    const std::vector<std::shared_ptr<View>>& children() const { return children_; }
    /// Known from `added()` until `removed()`.
    std::shared_ptr<View> parentView() const { return parentView_.lock(); }

    /// The bound, or the measured size while there is none.
    virtual double getWidth() const;
    virtual double getHeight() const;
    /// Bounds lose their fractions.
    virtual void setBounds(double width, double height);

    /// Lays the view, and by default its whole subtree, out for the context's orientation.
    virtual void changeOrientation();

    void disable() { onDisable(); }
    void enable() { onEnable(); }
    /// An inactive view is dimmed and disabled.
    void setActive(bool active);
    /// Runs `onVisible`, which draws a view before it shows it.
    void setShown(bool shown, bool propagate = true) { onVisible(shown, propagate); }

    /// A touch that starts on a marked view must not scroll the strip around it. The mark covers the whole subtree,
    /// later children included.
    void preventFromScrolling();
    bool preventScrolling() const { return preventScrolling_; }

    /// Asks for the model under `key`. It is in place when this returns, unless nobody builds that key.
    void assignModel(context::ViewModelKey key);
    /// Asks again, for this view and its whole subtree. A view whose values come from elsewhere may read them again
    /// here as well.
    virtual void refreshModel();

    /// Null unless the view has asked for data, or its description has some.
    ViewData* getData() const { return data_.get(); }

    /// Offers `note` to the child views, and then to this one.
    void notify(const mvc::Notification<>& note);
    /// The names of the notes for which `notify` runs `onNotification`.
    virtual std::vector<std::string_view> listNotificationInterests() const { return {}; }

protected:
    // Hooks. An override calls the base wherever it needs the base's behaviour.

    /// Makes what does not depend on the size or on the stage.
    virtual void onBuild() {}
    /// Sets what `onBuild` must not see yet, such as a panel's bounds or a button's default size.
    virtual void afterBuild() {}
    /// Makes the content. The base draws the child views, and then runs `onAdded` and `onModelAvailable` if they are
    /// due.
    virtual void onDraw(bool propagate);
    /// The base turns each missing bound into the rounded measured size.
    virtual void onAdded();
    virtual void onRemoved(bool ignorePersistent);
    virtual void onAddView(View& view);
    virtual void onRemoveView(View&) {}
    virtual void onRemoveAll() {}
    /// The base of both passes the change on to the child views.
    virtual void onPortraitOrientation();
    virtual void onLandscapeOrientation();
    virtual void onDisable();
    virtual void onEnable();
    virtual void onVisible(bool shown, bool propagate);
    /// A model has arrived. The base runs `onModelAvailable` if the view is drawn.
    virtual void onAssignModel();
    /// The view is drawn and has a model; again whenever a new one arrives.
    virtual void onModelAvailable() {}
    virtual void onData() {}
    virtual void onDataChange(const std::string& /*key*/) {}
    virtual void onNotification(const mvc::Notification<>&) {}
    /// Runs once. Afterwards the view's scope ends: its listeners, timers, tweens and loads need no undoing here.
    virtual void onDestroy();

    /// For `onBuild`: takes position, bounds and data from the resources' description of that id, if there is one.
    void describeAs(std::string_view viewId);
    /// The view's data, made on first use.
    ViewData& initData();

    /// A destroyed view sends nothing.
    void sendNotification(const mvc::Notification<>& notification);

    template <class Body>
    void sendNotification(const mvc::Notification<Body>& notification, const std::type_identity_t<Body>& body) {
        const auto alive = shared_from_this();
        if (!destroyed_) context().facade().sendNotification(notification, body);
    }

    static context::Context& context() { return context::Context::instance(); }

    /// Null when there is no model, or one of another kind.
    template <class Model>
    std::shared_ptr<Model> model() const {
        return std::dynamic_pointer_cast<Model>(model_);
    }

    int boundsWidth() const { return boundsWidth_; }
    int boundsHeight() const { return boundsHeight_; }

    // A transition animates a flat picture of the view in its place. One that outlasts the view binds its callbacks
    // to the picture: `picture->pending(...)`.

    /// Draws the content, at the view's size and in its own coordinates, into `snapshot()`.
    const std::shared_ptr<Bitmap>& takeSnapshot();
    /// Hides the view and shows its snapshot in its place, on top of its siblings. That one survives the view's
    /// release. Until the view is shown again or released, a clear curtain of its size lies under the snapshot, so
    /// that a touch beside a picture that grows or fades does not reach what the view covers.
    const std::shared_ptr<Bitmap>& cloneInSnapshot();
    void restoreFromSnapshot();
    void clearSnapshot();
    /// Lets touches through again while the view stays hidden, once its snapshot has gone.
    void dropCurtain();
    const std::shared_ptr<Bitmap>& snapshot() const { return snapshot_; }

private:
    void insertView(const std::shared_ptr<View>& view, std::optional<int> index);
    void requestModel();
    void announceAdded();
    /// On a copy of the list, so that `action` may add and remove.
    void forEachChild(const std::function<void(View&)>& action);

    std::weak_ptr<View> parentView_;
    std::vector<std::shared_ptr<View>> children_;
    std::shared_ptr<Bitmap> snapshot_;
    std::shared_ptr<Sprite> curtain_;
    std::shared_ptr<ViewData> data_;
    std::shared_ptr<context::ViewModel> model_;
    std::optional<context::ViewModelKey> modelKey_;
    int boundsWidth_ = MEASURED;
    int boundsHeight_ = MEASURED;
    bool drawn_ = false;
    bool addAfterDraw_ = false;
    bool alreadyAdded_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool keepSnapshot_ = false;
    bool preventScrolling_ = false;
};

/// A view whose size is given when it is made. Its bounds are in place from the end of `onBuild`.
class PanelView : public View {
public:
    PanelView(double panelWidth, double panelHeight) : panelSize_{panelWidth, panelHeight} {}

    void setBounds(double width, double height) override;

protected:
    void afterBuild() override { setBounds(panelSize_.width, panelSize_.height); }

    /// Unlike the bounds, these keep their fractions.
    double panelWidth() const { return panelSize_.width; }
    double panelHeight() const { return panelSize_.height; }

private:
    Size panelSize_;
};

/// The only way to make a view: a constructor can neither call `onBuild` nor hand out `shared()`.
/// What containers and screens may do with a view, whatever its kind.
template <class V>
concept IView = requires(V& view, bool flag) {
    view.added();
    view.removed(flag);
    view.removeAllViews();
    view.build();
    view.disable();
    view.enable();
    view.destroy();
    view.draw(flag);
    view.setVisible(flag);
    { view.getWidth() } -> std::convertible_to<double>;
    { view.getHeight() } -> std::convertible_to<double>;
};

template <IView V, class... Args>
std::shared_ptr<V> make(Args&&... args) {
    auto view = std::make_shared<V>(std::forward<Args>(args)...);
    view->build();
    return view;
}

}  // namespace varnelt::ui
