/*
 * Puts a picked pattern into a fill once its load has ended, then has the layer's view redraw. The
 * shared base command asks its subclass for the target at the moment of the pick, gives the pick a
 * number in a table kept for the whole runtime, and starts the load. When the load ends, that
 * number is compared with the table, and only a match may write. The subclasses differ just in the
 * fill they name and the redraw they ask for.
 */
#include "tools/colour/patterns/pattern_commands.h"

#include <cstdint>
#include <map>

#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/viewport/viewport.h"
#include "catalog/items/loaders.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "mvc/actors.h"
#include "platform/runtime.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::tools {
namespace {

using canvas::CanvasNotification;
using document::Fill;

/// The latest pick for each fill that waits for a pattern. A load that is not the latest for its fill changes nothing.
struct PatternChoices {
    // The fill's address serves as a key only; nothing is read through it here.
    std::map<const Fill*, std::uint64_t> latest;
    // One counter for all fills, raised before use, so the first pick is number 1 and no two picks
    // share a number.
    std::uint64_t next = 0;

    static PatternChoices& instance() { return runtime().instanceOf<PatternChoices>(); }
};

/// The fill that a pick writes, the layer that holds it and how that layer is redrawn.
struct Target {
    std::shared_ptr<document::LayerModel> layer;
    // Points into `layer`, which the target holds as well, so the pointer stays valid while a copy
    // of the target lives. Null means that there is nothing to write.
    Fill* fill = nullptr;
    const mvc::Notification<>* redraw = nullptr;
};

class PatternCommand : public mvc::Command {
public:
    void execute(const std::shared_ptr<catalog::PatternModel>& pattern) {
        // Looked up before the load starts: a later change of selection cannot redirect the
        // pattern to another layer.
        const Target target = find();
        if (!pattern || !target.fill) return;
        belongsTo(target.layer->scope());
        auto& choices = PatternChoices::instance();
        const std::uint64_t choice = ++choices.next;
        choices.latest[target.fill] = choice;
        catalog::PatternLoader(pattern).load(pending([this, target, choice](Result<catalog::LoadedPattern> loaded) {
            auto& latest = PatternChoices::instance().latest;
            const auto entry = latest.find(target.fill);
            // Say picks 1 and 2 wait for one fill. If load 1 ends first, the entry says 2 and load
            // 1 is dropped. If load 2 ends first, it writes and removes the entry, so load 1 then
            // finds none and is dropped too.
            const bool current = entry != latest.end() && entry->second == choice;
            // Removed before the result is checked, so that a failed latest pick also leaves no
            // entry behind.
            if (current) latest.erase(entry);
            if (!loaded) {
                ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_LOADING_PATTERN);
                return;
            }
            // Comes after the error branch: an overtaken load that fails still tells the user.
            if (!current) return;
            target.fill->setPattern(loaded->patternModel->id(), loaded->asset, loaded->preview);
            redraw(target);
        }));
    }

protected:
    virtual Target find() const = 0;

    std::shared_ptr<document::LayerModel> selection() const {
        const auto store = proxy<document::TemplateProxy>();
        return store ? store->selectedModel() : nullptr;
    }

private:
    /// The layer's own view, which need not be the selected one any more.
    void redraw(const Target& target) const {
        const auto canvas = mediator<editor::ViewportMediator>();
        const auto view = canvas ? canvas->viewport().layersManager().findByModel(target.layer) : nullptr;
        if (view && view->interestedIn(target.redraw->name())) view->handleNotification(target.redraw->name());
    }
};

class SelectPatternCommand : public PatternCommand {
protected:
    Target find() const override {
        const auto layer = selection();
        if (const auto text = std::dynamic_pointer_cast<document::TextLayerModel>(layer)) {
            return {layer, &text->fill, &CanvasNotification::REDRAW_FILL};
        }
        if (const auto callout = std::dynamic_pointer_cast<document::CalloutLayerModel>(layer)) {
            return {layer, &callout->constrainedText.fill, &CanvasNotification::REDRAW_TEXT};
        }
        // Also reached with nothing selected, since casting a null pointer gives null. The empty
        // target makes `execute` return at once.
        return {};
    }
};

class SelectOutlinePatternCommand : public PatternCommand {
protected:
    Target find() const override {
        const auto layer = selection();
        if (const auto text = std::dynamic_pointer_cast<document::TextLayerModel>(layer)) {
            return {layer, &text->outlineFill, &CanvasNotification::REDRAW_OUTLINE};
        }
        return {};
    }
};

}  // namespace

// Two panels share the face command; only the notification they send differs.
void registerPatternCommands(mvc::Facade& facade) {
    facade.registerCommand<SelectPatternCommand>(EDIT_COLOR_PANEL_SELECT_PATTERN);
    facade.registerCommand<SelectPatternCommand>(FONT_FACE_PANEL_SELECT_PATTERN);
    facade.registerCommand<SelectOutlinePatternCommand>(OUTLINE_PANEL_SELECT_PATTERN);
}

}  // namespace varnelt::tools
