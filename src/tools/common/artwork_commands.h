#pragma once

#include <memory>
#include <random>
#include <string_view>

#include "context/analytics.h"
#include "context/errors.h"
#include "document/notifications.h"
#include "document/template_proxy.h"
#include "mvc/actors.h"
#include "tools/common/editor_command.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::tools {

/// Heard by nobody.
inline constexpr mvc::Notification<std::shared_ptr<document::LayerModel>> LAYER_ORDER_SELECT_MODEL{
    "LayerOrderViewSelectLayerModel"};

/// A command that works on the open document, and ends with it.
class DocumentCommand : public mvc::Command {
protected:
    /// Null when no editor is open; otherwise the command now ends with the document.
    std::shared_ptr<document::TemplateProxy> openDocument() {
        auto store = proxy<document::TemplateProxy>();
        if (!store || !store->document()) return nullptr;
        belongsTo(store->scope());
        return store;
    }

    /// Has the canvas show a layer that has joined the document and, when `named`, names it to the right panel's
    /// layer list, which nobody hears.
    template <class Model, const auto& KIND>
    void showAdded(const std::shared_ptr<Model>& layer, bool select, bool named) {
        sendNotification(KIND.add, {layer, select});
        if (named) sendNotification(LAYER_ORDER_SELECT_MODEL, layer);
    }
};

/// How adding and copying differ between stamps and cutouts.
template <class Model>
struct ArtworkKind {
    /// What the user reads when the artwork cannot be read or decoded.
    context::ErrorModel loadError;
    /// Has the canvas show the new layer.
    mvc::Notification<document::AddedLayer<Model>> add;
    /// The analytics action of the copy.
    std::string_view buttons;
    /// Whether a selected new layer is named to the right panel's layer list, as a copy always is.
    bool addNamedToOrder = false;
};

/// The artwork tapped in a gallery goes on top of the picture once it is read; one that cannot be read says so.
template <class Model, const ArtworkKind<Model>& KIND, class Choice>
class AddArtworkCommand : public DocumentCommand {
public:
    void execute(const Choice& choice) {
        const auto store = openDocument();
        if (!choice.model || !store) return;
        const auto layer = std::make_shared<Model>(choice.model);
        // Into the document that asked for it, whatever is registered by then.
        layer->loadArtwork(pending([this, store, layer, select = choice.select](const Result<void>& loaded) {
            if (!loaded) return ui::ErrorDisplay::show(KIND.loadError);
            if (!hasRoomFor(*store, *layer)) return;
            store->addLayer(layer);
            this->template showAdded<Model, KIND>(layer, select, KIND.addNamedToOrder && select);
        }));
    }
};

/// A copy of the selected layer, its artwork read afresh, on top and a little beside it, and selected. It is dropped
/// when its source leaves the picture first.
template <class Model, const ArtworkKind<Model>& KIND>
class CopyArtworkCommand : public DocumentCommand {
public:
    void execute() {
        const auto store = openDocument();
        const auto source = store ? store->template selected<Model>() : nullptr;
        if (!source) return;
        belongsTo(source->scope());
        const auto copy = std::static_pointer_cast<Model>(source->clone());
        copy->loadArtwork(pending([this, store, copy](const Result<void>& loaded) {
            if (!loaded) return ui::ErrorDisplay::show(KIND.loadError);
            if (!hasRoomFor(*store, *copy)) return;
            static thread_local std::mt19937 random{std::random_device{}()};
            std::uniform_real_distribution<double> unit(0, 1);
            copy->placement.setX(copy->placement.x() + 100 * unit(random) - 50);
            copy->placement.setY(copy->placement.y() + 100 * unit(random) - 50);
            store->addLayer(copy);
            store->selectModel(copy);
            context::TA::event("editor", KIND.buttons, "copy");
            this->template showAdded<Model, KIND>(copy, true, true);
        }));
    }
};

}  // namespace varnelt::tools
