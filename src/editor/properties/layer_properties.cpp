/*
 * Turns the notifications of the editing panels into writes on the selected layer. A property
 * command fetches that layer from the template proxy, passes it with the value to a free function
 * given as its template argument, and sends on the canvas notification that the function returns.
 * A null result means that the layer's kind is not served, and then nothing is sent. Line spacing
 * follows the same path with a step in place of a value. The flips and the deletion differ: they
 * respect the template's lock and report to analytics, and the deletion first waits for an answer
 * from a dialog.
 */
#include "editor/properties/layer_properties.h"

#include "canvas/events/canvas_notifications.h"
#include "context/analytics.h"
#include "document/layers/artwork_layer_model.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/text_layer_model.h"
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
    // A stamp and both kinds of cutout report under one name. A type without a case gives an empty
    // view.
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

// The commands here all get their layer through this test, so a selected background or crop counts
// as no selection for the whole family.
bool editable(const LayerModel& model) {
    return model.type() != LayerModelType::BACKGROUND && model.type() != LayerModelType::CROP;
}

/// The selected layer, or null.
std::shared_ptr<LayerModel> editableSelection(const std::shared_ptr<document::TemplateProxy>& store) {
    // A missing proxy, an empty selection and a layer that may not be edited all end as null, so
    // callers need only one test.
    const auto model = store ? store->selectedModel() : nullptr;
    return model && editable(*model) ? model : nullptr;
}

// The selection is looked up when a command runs and is not kept between runs, so a command acts
// on whatever is selected at that moment.
class SelectionCommand : public mvc::Command {
protected:
    std::shared_ptr<LayerModel> selection() const { return editableSelection(proxy<document::TemplateProxy>()); }
};

/// Writes one property of the selected layer and names the canvas notification that shows the change, or returns
/// null for a layer of a kind that it does not serve, which it leaves alone.
template <class Value>
using Write = const mvc::Notification<>* (*)(LayerModel& layer, const Value& value);

/// The shape of the family: the selected layer, if its kind is served, takes the value and is redrawn.
template <class Value, Write<Value> WRITE>
class PropertyCommand : public SelectionCommand {
public:
    // The write comes before the notification, so whoever redraws on it reads the new value.
    // Without a layer the conditional gives null and `WRITE` is not called at all.
    void execute(const Value& value) {
        const auto model = selection();
        if (const auto* redraw = model ? WRITE(*model, value) : nullptr) sendNotification(*redraw);
    }
};

// Goes by the type tag, not the class: these three kinds share the rows for opacity, tint and
// shadow.
bool isStamp(const LayerModel& layer) {
    const auto type = layer.type();
    return type == LayerModelType::STAMP || type == LayerModelType::CUTOUT || type == LayerModelType::USER_CUTOUT;
}

// Null for a layer that is not a text, so a text row can start with this call and return null on a
// miss. The cast adds a second check: a layer with the text tag but another class gives null too.
document::TextLayerModel* textOf(LayerModel& layer) {
    return layer.type() == LayerModelType::TEXT ? dynamic_cast<document::TextLayerModel*>(&layer) : nullptr;
}

/// The shadow of a stamp, a cutout or a text.
document::Shadow* shadowOf(LayerModel& layer) {
    // Frames, callouts and masks give null here, which is how the shadow rows come to leave them
    // alone.
    return isStamp(layer) || layer.type() == LayerModelType::TEXT ? layer.dropShadow() : nullptr;
}

/// The face of a text, or the text of a callout, with the notification that redraws it.
std::pair<document::Fill*, const mvc::Notification<>*> faceOf(LayerModel& layer) {
    // The fill belongs to the layer's model, so the pointer is good only while the model lives;
    // the running command holds it by a shared pointer for that time.
    if (auto* text = textOf(layer)) return {&text->fill, &CanvasNotification::REDRAW_FILL};
    if (auto* callout = dynamic_cast<document::CalloutLayerModel*>(&layer)) {
        return {&callout->constrainedText.fill, &CanvasNotification::REDRAW_TEXT};
    }
    // Both halves are null together, and the callers rely on that.
    return {nullptr, nullptr};
}

void writeColor(document::Fill& fill, Color color) {
    fill.type = document::FillType::COLOR;
    fill.color = color;
}

/// Every stop becomes opaque, whatever the fill held before.
void writeGradient(document::Fill& fill, const GradientChange& gradient) {
    fill.type = document::FillType::GRADIENT;
    fill.ratios = gradient.ratios;
    fill.colorsOriginal = gradient.colors;
    fill.inverted = gradient.inverted;
    fill.angleOriginal = gradient.angle;
    fill.gradientType = gradient.type;
    // One alpha for each ratio: three ratios give 1, 1, 1. The count follows the ratios and not
    // the colours, so stops, colours and alphas line up only when the change carries as many
    // colours as ratios.
    fill.alphasOriginal.assign(gradient.ratios.size(), 1);
}

// The rows of the family.

const mvc::Notification<>* alpha(LayerModel& layer, const double& value) {
    // A mask is turned away here. Four panels' notifications lead to this row, and it does not
    // look at which one sent the value: the kind of the selected layer alone decides.
    const auto type = layer.type();
    if (!isStamp(layer) && type != LayerModelType::FRAME && type != LayerModelType::CALLOUT &&
        type != LayerModelType::TEXT) {
        return nullptr;
    }
    layer.alpha = value;
    return &CanvasNotification::CHANGE_ALPHA;
}

// Writes the same field as `alpha`, but for texts only, and asks for a redraw of the current layer
// instead of the change of alpha.
const mvc::Notification<>* textAlpha(LayerModel& layer, const double& value) {
    if (!textOf(layer)) return nullptr;
    layer.alpha = value;
    return &CanvasNotification::REDRAW_CURRENT;
}

// The value is a step and not a new spacing: if the text's leading is 1.2, a step of -0.1 sets
// 1.1, and repeated steps add up.
const mvc::Notification<>* leading(LayerModel& layer, const double& step) {
    auto* text = textOf(layer);
    if (!text) return nullptr;
    text->setLeading(text->leading() + step);
    return &CanvasNotification::REDRAW_CURRENT;
}

const mvc::Notification<>* outlineWidth(LayerModel& layer, const double& value) {
    auto* text = textOf(layer);
    if (!text) return nullptr;
    text->outlineWidthOriginal = value;
    return &CanvasNotification::REDRAW_OUTLINE;
}

// This alpha sits in the outline's fill, so the opacity of the text as a whole is not touched.
const mvc::Notification<>* outlineAlpha(LayerModel& layer, const double& value) {
    auto* text = textOf(layer);
    if (!text) return nullptr;
    text->outlineFill.alpha = value;
    return &CanvasNotification::REDRAW_OUTLINE;
}

const mvc::Notification<>* outlineColor(LayerModel& layer, const Color& color) {
    auto* text = textOf(layer);
    if (!text) return nullptr;
    writeColor(text->outlineFill, color);
    return &CanvasNotification::REDRAW_OUTLINE;
}

const mvc::Notification<>* outlineGradient(LayerModel& layer, const GradientChange& gradient) {
    auto* text = textOf(layer);
    if (!text) return nullptr;
    writeGradient(text->outlineFill, gradient);
    return &CanvasNotification::REDRAW_OUTLINE;
}

// The face of a text or a callout takes a colour; a stamp, a cutout or a frame takes a tint.
const mvc::Notification<>* fillColor(LayerModel& layer, const Color& color) {
    // No test is needed before the return: for a layer without a face nothing is written and
    // `redraw` is null already, which tells the command to stay quiet.
    const auto [fill, redraw] = faceOf(layer);
    if (fill) writeColor(*fill, color);
    return redraw;
}

const mvc::Notification<>* faceGradient(LayerModel& layer, const GradientChange& gradient) {
    const auto [fill, redraw] = faceOf(layer);
    if (fill) writeGradient(*fill, gradient);
    return redraw;
}

const mvc::Notification<>* fillColor(LayerModel& layer, const Tint& value) {
    // For artwork the class alone does not decide: the type must also be one of the stamp kinds,
    // or the layer is left alone. An empty tint is stored like a colour and so clears an earlier
    // one.
    if (auto* frame = dynamic_cast<document::FrameLayerModel*>(&layer)) {
        frame->fillColor = value.color;
    } else if (auto* artwork = dynamic_cast<document::ArtworkLayerModel*>(&layer); artwork && isStamp(layer)) {
        artwork->fillColor = value.color;
    } else {
        return nullptr;
    }
    return &CanvasNotification::REDRAW_CURRENT;
}

/// A row that writes one field of a shadow.
template <class Value, auto WRITE_SHADOW, const mvc::Notification<>& REDRAW = CanvasNotification::REDRAW_SHADOW>
const mvc::Notification<>* shadow(LayerModel& layer, const Value& value) {
    // Each instantiation is a plain function with the signature of `Write`, so it can be handed to
    // `PropertyCommand`. `REDRAW` is a reference parameter, so the address returned is that of the
    // shared constant and outlives the call.
    auto* cast = shadowOf(layer);
    if (!cast) return nullptr;
    WRITE_SHADOW(*cast, value);
    return &REDRAW;
}

void shadowAlpha(document::Shadow& shadow, double value) {
    shadow.fill.alpha = value;
}
void shadowBlur(document::Shadow& shadow, double value) {
    shadow.blurOriginal = value;
}
void shadowSpread(document::Shadow& shadow, double value) {
    shadow.spreadOriginal = value;
}
void shadowPosition(document::Shadow& shadow, Point value) {
    shadow.positionOriginal = value;
}
void shadowColor(document::Shadow& shadow, Color value) {
    writeColor(shadow.fill, value);
}
void shadowGradient(document::Shadow& shadow, const GradientChange& value) {
    writeGradient(shadow.fill, value);
}

// Each class ties a value type to its row. A new property needs three things: a function above, a
// class here, and a registration at the end, under a notification that carries the same value
// type.
class AlphaCommand final : public PropertyCommand<double, alpha> {};
class TextAlphaCommand final : public PropertyCommand<double, textAlpha> {};
class OutlineWidthCommand final : public PropertyCommand<double, outlineWidth> {};
class OutlineAlphaCommand final : public PropertyCommand<double, outlineAlpha> {};
class OutlineColorCommand final : public PropertyCommand<Color, outlineColor> {};
class OutlineGradientCommand final : public PropertyCommand<GradientChange, outlineGradient> {};
class FillGradientCommand final : public PropertyCommand<GradientChange, faceGradient> {};
class ShadowAlphaCommand final : public PropertyCommand<double, shadow<double, shadowAlpha>> {};
class ShadowBlurCommand final : public PropertyCommand<double, shadow<double, shadowBlur>> {};
class ShadowSpreadCommand final : public PropertyCommand<double, shadow<double, shadowSpread>> {};
// The one shadow row that replaces the default notification: a new offset asks for the shadow to
// be moved, where the others ask for it to be redrawn.
class ShadowPositionCommand final
    : public PropertyCommand<Point, shadow<Point, shadowPosition, CanvasNotification::TRANSLATE_SHADOW>> {};
class ShadowColorCommand final : public PropertyCommand<Color, shadow<Color, shadowColor>> {};
class ShadowGradientCommand final : public PropertyCommand<GradientChange, shadow<GradientChange, shadowGradient>> {};

// `fillColor` is overloaded, and the cast to `Write<Value>` picks the version: `Color` gives the
// one for faces, `Tint` the one for stamps, cutouts and frames.
template <class Value>
class FillColorCommand final : public PropertyCommand<Value, static_cast<Write<Value>>(fillColor)> {};

/// A step of 0.1 in the text's line spacing: down for "minus", up for every other name.
class FontLeadingCommand : public SelectionCommand {
public:
    // The two spacing notifications carry no value, so the direction is read from the name that
    // the command was sent under.
    void execute() {
        if (const auto model = selection()) {
            if (const auto* redraw = leading(*model, sentAs(LAYER_OPTIONS_PANEL_SPACING_MINUS) ? -0.1 : 0.1)) {
                sendNotification(*redraw);
            }
        }
    }
};

/// Asks, and deletes the layer that was selected when it asked.
class DeleteCommand : public SelectionCommand {
public:
    void execute() {
        const auto model = selection();
        const auto order = proxy<LayerOrderProxy>();
        // A locked layer never gets as far as the question.
        if (!model || model->stageLocked || !order) return;
        // The deletion is sent with the layer's item in the layer order, so a layer without one
        // cannot be deleted here and is not asked about.
        const auto item = order->getItemByLayerModel(*model);
        if (!item) return;
        // The answer comes later, when the selection may have changed. The item and the type are
        // therefore captured by value now: the deletion hits the layer that was asked about, and
        // its type can still be reported once it is gone.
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

template <FlipAxis AXIS>
void FlipCommand<AXIS>::execute() {
    const auto model = editableSelection(proxy<document::TemplateProxy>());
    if (!model || model->stageLocked) return;
    constexpr bool vertically = AXIS == FlipAxis::Y;
    // False only for a vertical flip of a mask: a horizontal flip of a mask does turn it, and is
    // reported as well.
    const bool turns = !vertically || model->type() != LayerModelType::MASK;
    if (turns) vertically ? model->flipY() : model->flipX();
    sendNotification(CanvasNotification::REDRAW_CURRENT);
    if (turns) context::TA::event("editor", buttonsOf(model->type()), vertically ? "flip y" : "flip x");
}
// The body of `execute` is in this source file, so these two lines provide the versions that
// `FlipXCommand` and `FlipYCommand` in the header link against.
template class FlipCommand<FlipAxis::X>;
template class FlipCommand<FlipAxis::Y>;

void registerLayerProperties(mvc::Facade& facade) {
    for (const auto* update : {&STAMP_ALPHA_PANEL_UPDATE, &FRAME_ALPHA_PANEL_UPDATE, &TEXT_ALPHA_PANEL_UPDATE,
                               &CALLOUT_ALPHA_PANEL_UPDATE}) {
        facade.registerCommand<AlphaCommand>(*update);
    }
    facade.registerCommand<TextAlphaCommand>(LAYER_OPTIONS_PANEL_LAYER_OPACITY);
    facade.registerCommand<FontLeadingCommand>(LAYER_OPTIONS_PANEL_SPACING_MINUS);
    facade.registerCommand<FontLeadingCommand>(LAYER_OPTIONS_PANEL_SPACING_PLUS);
    facade.registerCommand<OutlineWidthCommand>(LAYER_OPTIONS_PANEL_OUTLINE_SIZE);
    facade.registerCommand<OutlineWidthCommand>(OUTLINE_OPTIONS_PANEL_SIZE);
    facade.registerCommand<OutlineAlphaCommand>(OUTLINE_OPTIONS_PANEL_OPACITY);
    facade.registerCommand<OutlineColorCommand>(OUTLINE_PANEL.color);
    facade.registerCommand<OutlineGradientCommand>(OUTLINE_PANEL.gradient);
    // Both colour panels lead to the same commands. Whether a text's face or a callout's text is
    // changed depends on the selected layer.
    for (const ColorPanelChanges* face : {&FONT_FACE_PANEL, &EDIT_COLOR_PANEL}) {
        facade.registerCommand<FillColorCommand<Color>>(face->color);
        facade.registerCommand<FillGradientCommand>(face->gradient);
    }
    facade.registerCommand<FillColorCommand<Tint>>(STAMP_COLOR_PANEL_COLOR_CHANGE);
    facade.registerCommand<ShadowAlphaCommand>(LAYER_OPTIONS_PANEL_SHADOW_INTENSITY);
    // The text and stamp editors share these commands too, so a new slider in
    // `ShadowAnglePanelChanges` is registered once for both.
    for (const ShadowAnglePanelChanges* shadow : {&TEXT_SHADOW_ANGLE_PANEL, &STAMP_SHADOW_ANGLE_PANEL}) {
        facade.registerCommand<ShadowAlphaCommand>(shadow->alpha);
        facade.registerCommand<ShadowBlurCommand>(shadow->blur);
        facade.registerCommand<ShadowSpreadCommand>(shadow->spread);
        facade.registerCommand<ShadowPositionCommand>(shadow->position);
    }
    for (const ColorPanelChanges* shadow : {&TEXT_SHADOW_COLOR_PANEL, &STAMP_SHADOW_COLOR_PANEL}) {
        facade.registerCommand<ShadowColorCommand>(shadow->color);
        facade.registerCommand<ShadowGradientCommand>(shadow->gradient);
    }
    // A panel offers only what it has: `FACE_PANEL` has no vertical flip and no delete, and
    // `LAYER_OPTIONS_PANEL` has no delete. The seven panels thus give 7 horizontal flips, 6
    // vertical ones and 5 deletes.
    for (const PanelActions* panel : {&LAYER_OPTIONS_PANEL, &EDIT_TEXT_PANEL, &EDIT_STAMP_PANEL, &EDIT_CUTOUT_PANEL,
                                      &CALLOUTS_EDIT_PANEL, &EDIT_FRAME_PANEL, &FACE_PANEL}) {
        facade.registerCommand<FlipXCommand>(panel->flipX);
        if (panel->flipY) facade.registerCommand<FlipYCommand>(*panel->flipY);
        if (panel->remove) facade.registerCommand<DeleteCommand>(*panel->remove);
    }
}

}  // namespace varnelt::editor
