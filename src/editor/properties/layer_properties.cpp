#include "editor/properties/layer_properties.h"

#include "canvas/events/canvas_notifications.h"
#include "context/analytics.h"
#include "document/layers/artwork_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/template_proxy.h"
#include "editor/layers/layers_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/selection.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::editor {
namespace {

using canvas::CanvasNotification;
using document::LayerModel;
using document::LayerModelType;

/// The analytics action of a layer's panel buttons.
std::string_view buttonsOf(LayerModelType type) {
    switch (type) {
        case LayerModelType::STAMP:
        case LayerModelType::CUTOUT:
        case LayerModelType::USER_CUTOUT: return "stamp button";
        case LayerModelType::TEXT: return "text button";
        case LayerModelType::MASK: return "mask button";
        case LayerModelType::CALLOUT: return "callout button";
        case LayerModelType::FRAME: return "frame button";
        default: return {};
    }
}

bool editable(const LayerModel& model) {
    return model.type() != LayerModelType::BACKGROUND && model.type() != LayerModelType::CROP;
}

/// The selected layer, or null.
class PropertyCommand : public mvc::Command {
protected:
    std::shared_ptr<LayerModel> selection() const {
        const auto store = proxy<document::TemplateProxy>();
        const auto model = store ? store->selectedModel() : nullptr;
        return model && editable(*model) ? model : nullptr;
    }
};

class AlphaCommand : public PropertyCommand {
public:
    void execute(double alpha) {
        const auto model = selection();
        if (!model || model->type() == LayerModelType::MASK) return;
        model->alpha = alpha;
        sendNotification(CanvasNotification::CHANGE_ALPHA);
    }
};

/// The stamp's and the frame's tint.
class FillColorCommand : public PropertyCommand {
public:
    void execute(const Tint& tint) {
        const auto model = selection();
        if (const auto artwork = std::dynamic_pointer_cast<document::ArtworkLayerModel>(model);
            artwork && model->type() != LayerModelType::CALLOUT) {
            artwork->fillColor = tint.color;
        } else if (const auto frame = std::dynamic_pointer_cast<document::FrameLayerModel>(model)) {
            frame->fillColor = tint.color;
        } else {
            return;
        }
        sendNotification(CanvasNotification::REDRAW_CURRENT);
    }
};

class FlipCommand : public PropertyCommand {
public:
    void execute() {
        const auto model = selection();
        if (!model || model->stageLocked) return;
        const bool vertically = isFlipY();
        // A mask is not turned over vertically.
        if (vertically && model->type() == LayerModelType::MASK) return;
        vertically ? model->flipY() : model->flipX();
        sendNotification(CanvasNotification::REDRAW_CURRENT);
        context::TA::event("editor", buttonsOf(model->type()), vertically ? "flip y" : "flip x");
    }

private:
    bool isFlipY() const {
        for (const PanelActions* panel : {&LAYER_OPTIONS_PANEL, &EDIT_TEXT_PANEL, &EDIT_STAMP_PANEL, &EDIT_CUTOUT_PANEL,
                                          &CALLOUTS_EDIT_PANEL, &EDIT_FRAME_PANEL}) {
            if (panel->flipY && sentAs(*panel->flipY)) return true;
        }
        return false;
    }
};

/// Asks, and deletes the layer that was selected when it asked.
class DeleteCommand : public PropertyCommand {
public:
    void execute() {
        const auto model = selection();
        const auto order = proxy<LayerOrderProxy>();
        if (!model || model->stageLocked || !order) return;
        const auto item = order->getItemByLayerModel(*model);
        if (!item) return;
        ui::dialog().ask("Are you sure you want to delete this layer?", {"Cancel", "OK"},
                         pending([this, item, type = model->type()](const std::string& button) {
                             if (button != "OK") return;
                             sendNotification(LAYERS_DELETE, {item, true});
                             sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::NONE});
                             sendNotification(SecondaryMenuMediator::HIDE);
                             showHelpButton(facade(), true);
                             context::TA::event("editor", buttonsOf(type), "delete");
                         }));
    }
};

}  // namespace

void registerLayerProperties(mvc::Facade& facade) {
    for (const auto* update : {&STAMP_ALPHA_PANEL_UPDATE, &FRAME_ALPHA_PANEL_UPDATE, &TEXT_ALPHA_PANEL_UPDATE,
                               &CALLOUT_ALPHA_PANEL_UPDATE}) {
        facade.registerCommand<AlphaCommand>(*update);
    }
    facade.registerCommand<FillColorCommand>(STAMP_COLOR_PANEL_COLOR_CHANGE);
    for (const PanelActions* panel : {&LAYER_OPTIONS_PANEL, &EDIT_TEXT_PANEL, &EDIT_STAMP_PANEL, &EDIT_CUTOUT_PANEL,
                                      &CALLOUTS_EDIT_PANEL, &EDIT_FRAME_PANEL, &FACE_PANEL}) {
        facade.registerCommand<FlipCommand>(panel->flipX);
        if (panel->flipY) facade.registerCommand<FlipCommand>(*panel->flipY);
        if (panel->remove) facade.registerCommand<DeleteCommand>(*panel->remove);
    }
}

}  // namespace varnelt::editor
