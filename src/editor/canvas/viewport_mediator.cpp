/*
 * Joins the canvas to the editor's notifications in both directions. Events of the viewport go out
 * as `ViewportNotification`s, and `CanvasNotification`s come in as calls on the viewport. Calls
 * that add or redraw content mostly pass through `charged`, which runs them against the account of
 * the open picture and takes back an added layer when memory runs out. `onRegister` sets up the
 * charging and both directions before the first draw, and `onRemove` ends the painting charge and
 * the listening before it destroys the view.
 */
#include "editor/canvas/viewport_mediator.h"

#include "canvas/events/canvas_notifications.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/notifications.h"
#include "document/template_proxy.h"
#include "platform/core/trace.h"
#include "platform/time/event_loop.h"

namespace varnelt::editor {
namespace {

using canvas::CanvasNotification;
using canvas::Layer;
using canvas::ViewportEvent;
using canvas::ViewportMediatorNotification;
using canvas::ViewportNotification;

}  // namespace

void ViewportMediator::onRegister() {
    // What a finger does on the canvas is the picture's work, as what the editor's commands ask of it is.
    // and so is painting it on the screen.
    if (const auto store = proxy<document::TemplateProxy>()) {
        // Without a store the canvas is still wired and drawn, only with no account to charge.
        view().chargeInputTo(store->account());
        loop().chargePaintingTo(store->account());
    }
    forwardEvents();
    handleCanvasCalls();
    handleLayerNotifications();
    // Drawing comes last, so that whatever the canvas reports while it draws already finds its
    // listeners.
    view().draw();
}

void ViewportMediator::onRemove() {
    // The painting charge sits on the loop and not on the view, so destroying the view would not
    // end it.
    loop().chargePaintingTo(nullptr);
    // Listening ends first, so that nothing the view reports while it is destroyed is sent on to
    // the editor.
    unlisten(view());
    view().destroy();
}

void ViewportMediator::forwardEvents() {
    canvas::Viewport& canvas = view();
    // The two helpers capture by reference because they are used only within this method. The
    // listeners they install stay after it returns, so those copy the notification.
    const auto withLayer = [&](const Event<std::shared_ptr<Layer>>& event,
                               const mvc::Notification<std::shared_ptr<Layer>>& notification) {
        listen(canvas, event,
               [this, notification](const std::shared_ptr<Layer>& layer) { sendNotification(notification, layer); });
    };
    // These events carry a layer too, but the listener takes no argument and drops it, since the
    // notification has no room for one.
    const auto plain = [&](const Event<std::shared_ptr<Layer>>& event, const mvc::Notification<>& notification) {
        listen(canvas, event, [this, notification] { sendNotification(notification); });
    };
    withLayer(ViewportEvent::SELECT_LAYER, ViewportNotification::SELECT_LAYER);
    withLayer(ViewportEvent::LAYER_ADDED, ViewportNotification::LAYER_ADDED);
    withLayer(ViewportEvent::EDIT_TEXT, ViewportNotification::EDIT_TEXT);
    withLayer(ViewportEvent::CALLOUT_EDIT_TEXT, ViewportNotification::CALLOUT_EDIT_TEXT);
    withLayer(ViewportEvent::MASK_DOUBLE_TAP, ViewportNotification::MASK_DOUBLE_TAP);
    plain(ViewportEvent::DESELECT, ViewportNotification::DESELECT);
    plain(ViewportEvent::LONG_TAP, ViewportNotification::LONG_TAP);
    plain(ViewportEvent::BACKGROUND_TAP, ViewportNotification::BACKGROUND_TAP);
    plain(ViewportEvent::BACKGROUND_SWIPE_LEFT, ViewportNotification::BACKGROUND_SWIPE_LEFT);
    plain(ViewportEvent::BACKGROUND_SWIPE_RIGHT, ViewportNotification::BACKGROUND_SWIPE_RIGHT);
    plain(ViewportEvent::BACKGROUND_SWIPE_UP, ViewportNotification::BACKGROUND_SWIPE_UP);
    plain(ViewportEvent::BACKGROUND_COMPLETE, ViewportNotification::BACKGROUND_COMPLETE);
}

// Runs `change` at once, before returning, which is why callers may pass lambdas that capture by
// reference. `added` is the layer to take out of the document if memory runs out, or null when
// there is none to take back.
void ViewportMediator::charged(const std::shared_ptr<document::LayerModel>& added,
                               const std::function<void()>& change) {
    const auto store = proxy<document::TemplateProxy>();
    if (!store) return change();
    const std::shared_ptr<Account>& account = store->account();
    // A change that a tap or a key makes is a turn of its own; one inside the picture's work is part of that.
    try {
        // The turn lives inside the `try`, so it has already ended when the handler below runs,
        // and the clean-up is not part of it.
        const ChargedTurn turn(account);
        change();
    } catch (const std::bad_alloc&) {
        trace("Canvas: the picture's allowance stopped a change");
        // The document must not keep a layer that the canvas could not finish adding.
        if (added) store->deleteModel(added);
        // While a picture is opening, the failure goes on to the caller, so that the opening can
        // fail as a whole. At other times it stops here and the account is told, and the editor
        // carries on. The layer is removed first in both cases.
        if (store->isOpening()) throw;
        account->refuse();
    }
}

void ViewportMediator::handleCanvasCalls() {
    using namespace document;
    // The handlers keep this bare pointer, so the view has to outlive them. The variable does not
    // hide the namespace `canvas` in names such as `canvas::CutoutReplacement`.
    canvas::Viewport* canvas = &view();
    using N = CanvasNotification;
    handle(N::ADD_STAMP, [this, canvas](const AddedLayer<StampLayerModel>& added) {
        charged(added.model, [&] { canvas->addStamp(added.model, added.select); });
    });
    handle(N::ADD_CUTOUT, [this, canvas](const AddedLayer<CutoutLayerModel>& added) {
        charged(added.model, [&] { canvas->addCutout(added.model, added.select); });
    });
    handle(N::REPLACE_CUTOUT, [this, canvas](const canvas::CutoutReplacement& replacement) {
        // A replacement passes null, so a failure deletes no model from the document.
        charged(nullptr, [&] { canvas->replaceCutout(replacement.source, replacement.destination); });
    });
    handle(N::ADD_CALLOUT, [this, canvas](const AddedLayer<CalloutLayerModel>& added) {
        charged(added.model, [&] { canvas->addCallout(added.model, added.select); });
    });
    handle(N::ADD_MASK, [this, canvas](const std::shared_ptr<MaskLayerModel>& mask) {
        charged(mask, [&] { canvas->addMask(mask); });
    });
    handle(N::ADD_TEXT, [this, canvas](const std::shared_ptr<TextLayerModel>& text) {
        charged(text, [&] { canvas->addText(text); });
    });
    // From here on only `ADD_FRAME` goes through `charged`; the other handlers call the canvas
    // directly, with no turn of their own and no layer to take back.
    handle(TEMPLATE_COUNTED, [canvas](double pixels) { canvas->countPicture(pixels); });
    handle(N::DELETE_CURRENT, [canvas] { canvas->deleteCurrentLayer(); });
    handle(N::ADD_FRAME, [this, canvas](const AddedFrame& added) {
        // A frame that takes the place of another passes null and its model stays in the document
        // after a failure; a frame that replaces nothing is removed again like any other added
        // layer.
        charged(added.replaced ? nullptr : added.model, [&] { canvas->addFrame(added.model, added.replaced); });
    });
    handle(N::DELETE_LAYER, [canvas](const std::shared_ptr<Layer>& layer) { canvas->deleteLayer(layer); });
    handle(N::SELECT_LAYER, [canvas](const std::shared_ptr<Layer>& layer) { canvas->selectLayer(layer); });
    handle(N::SELECT_LAYER_BY_MODEL,
           [canvas](const std::shared_ptr<LayerModel>& model) { canvas->selectLayerByModel(model); });
    handle(N::DESELECT, [canvas] { canvas->deselect(); });
    handle(N::REARRANGE, [canvas] { canvas->rearrangeLayers(); });
    handle(N::LAYER_LOCK_CHANGE, [canvas](const std::shared_ptr<Layer>& layer) { canvas->layerLockChange(layer); });
    handle(N::LAYER_VISIBILITY_CHANGE,
           [canvas](const std::shared_ptr<Layer>& layer) { canvas->layerVisibilityChange(layer); });
    handle(N::NEW_CUTOUT_MODE, [canvas](const BitmapData& photo) { canvas->newCutoutMode(photo); });
    handle(N::NORMAL_MODE, [canvas] { canvas->normalMode(); });
    handle(N::CUTOUT_DELETE_LAYER, [canvas] { canvas->deleteCutoutLayer(); });
    handle(N::INVALIDATE_CANVAS, [canvas] { canvas->invalidateCanvas(); });
    handle(N::ZOOM_TO_CUTOUT,
           [canvas](const std::shared_ptr<CutoutLayerModel>& model) { canvas->zoomToCutout(model); });
    handle(N::ZOOM_TO_LAYER, [canvas](const std::shared_ptr<LayerModel>& model) { canvas->zoomToLayer(model); });
    handle(ViewportMediatorNotification::ORIENTATION_CHANGE, [canvas] { canvas->orientationChange(); });
    handle(ViewportMediatorNotification::PANE_ZOOM_TOGGLE, [canvas] { canvas->panZoomToggle(); });
}

void ViewportMediator::handleLayerNotifications() {
    using N = CanvasNotification;
    canvas::Viewport* canvas = &view();
    // These notifications carry no data and differ only by name, so one handler serves them all
    // and `notifyLayer` receives the name. A new one of this kind reaches the canvas only when it
    // is added to this list.
    for (const mvc::Notification<>* note : {&N::REDRAW_CURRENT,    &N::REDRAW_FILL,         &N::REDRAW_TEXT,
                                            &N::REDRAW_OUTLINE,    &N::REDRAW_SHADOW,       &N::TRANSLATE_SHADOW,
                                            &N::CHANGE_ALPHA,      &N::CUTOUT_BRUSH_UPDATE, &N::CUTOUT_FEATHER_UPDATE,
                                            &N::CUTOUT_EDIT_ERASE, &N::CUTOUT_EDIT_REVEAL,  &N::COMMIT_CROP,
                                            &N::CROP_SIZE,         &N::CROP_NONUNIFORM,     &N::CROP_UNIFORM,
                                            &N::REDRAW_CUTOUT,     &N::CUTOUT_PAINT,        &N::CUTOUT_ERASE,
                                            &N::CUTOUT_PAN,        &N::CUTOUT_PREVIEW,      &N::CUTOUT_CLEAR,
                                            &N::CUTOUT_FILL_MASK}) {
        // The name is captured by value because the handler runs long after the loop has ended.
        // Each redraw is charged, with no layer to take back.
        handle(*note, [this, canvas, name = note->name()] { charged(nullptr, [&] { canvas->notifyLayer(name); }); });
    }
}

}  // namespace varnelt::editor
