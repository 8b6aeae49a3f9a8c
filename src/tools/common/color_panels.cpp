/*
 * Builds the panels that edit a fill: a lone colour map, a gradient bar tied to a colour map, and
 * the full panel that sets previews of the kinds beside the editor of the chosen one. The two
 * smaller panels turn touches into `ColorViewEvent`s, raised when a touch ends. In the full panel
 * a press on a preview goes through the group to `switchTo`, which opens the editor by `showPanel`
 * and may ask the canvas to redraw. Children exist only after `onDraw`; `setColor`,
 * `setColorsRatios` and `layOut` allow for earlier calls.
 */
#include "tools/common/color_panels.h"

#include <algorithm>

#include "canvas/events/canvas_notifications.h"
#include "catalog/items/item_models.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor/view_models/view_model_map.h"
#include "platform/core/arithmetic.h"
#include "tools/colour/gradient_bar/gradient_map_view.h"
#include "tools/colour/gradient_types/gradient_type_view.h"
#include "tools/colour/patterns/pattern_commands.h"
#include "tools/colour/patterns/pattern_panel.h"
#include "tools/colour/preview/color_preview.h"
#include "tools/common/color_complex_model.h"
#include "ui/buttons/labelled_buttons.h"

namespace varnelt::tools {
namespace {

using document::FillType;
using editor::InteractiveViewID;

}  // namespace

// Centres the map by the width it reports, hue map plus strip, which need not be the width asked
// for. A colour that came early is applied last, because `setColor` needs a drawn map, and the
// exchange empties `waiting_` so that it is used once.
void SingleColorPanel::onDraw(bool propagate) {
    map_ = addView(ui::make<HSLColorMapView>(getWidth(), getHeight()));
    listen(*map_, ColorMapEvent::PICK_END,
           [this](Color color) { dispatch(ColorViewEvent::COLOR_CHANGE, ColorChoice{.color = color}); });
    PanelView::onDraw(propagate);
    map_->setX(halve(getWidth() - map_->getWidth()));
    if (waiting_) map_->setColor(*std::exchange(waiting_, std::nullopt));
}

// Before the draw only the latest colour is kept; a further call replaces it.
void SingleColorPanel::setColor(Color color) {
    if (map_ && map_->isDrawn()) return map_->setColor(color);
    waiting_ = color;
}

// Starts with three stops, at 0, 128 and 255, so `lists_` is never null and the bar has a gradient
// before the host sets one.
GradientPanel::GradientPanel(double width, double height)
    : PanelView(width, height),
      lists_(std::make_shared<GradientLists>(
          GradientLists{{0x000000, 0xABCDEF, 0xFFFFFF}, std::vector<double>{0, 128, 255}})) {}

// The bar and the map drive each other without a loop: selecting a stop calls the map's
// `setColor`, which raises nothing, while a pick on the map recolours the selected stop. PICK only
// updates the bar; PICK_END updates it and then tells the host. `selectFirstPointer` comes last
// because it returns unless the bar is drawn, and the selection it causes uses the map.
void GradientPanel::onDraw(bool propagate) {
    const double width = atLeastOne(getWidth() - dp(NARROWER));
    map_ = addView(ui::make<HSLColorMapView>(width, atLeastOne(getHeight() - dp(MAP_LOWER))));
    bar_ = addView(ui::make<GradientMapView>(width, dp(BAR_HEIGHT)));
    bar_->setColorsAndRatios(lists_);
    listen(*bar_, GradientMapEvent::SELECT, [this](const GradientMapEvent::Body& body) {
        selected_ = body.pointer;
        if (selected_) map_->setColor(selected_->color());
    });
    listen(*bar_, GradientMapEvent::CHANGE_END, [this] { raiseChange(); });
    listen(*map_, ColorMapEvent::PICK, [this](Color color) { bar_->update(selected_, color); });
    listen(*map_, ColorMapEvent::PICK_END, [this](Color color) {
        bar_->update(selected_, color);
        raiseChange();
    });
    PanelView::onDraw(propagate);
    map_->setX(halve(getWidth() - map_->getWidth()));
    bar_->setPosition(map_->x(), getHeight() - dp(BAR_ABOVE));
    selectFirstPointer();
}

// Writes into the one shared `GradientLists` instead of replacing it, so the bar and `ratios()`
// keep reading the same object. Before the draw the lists wait here and `onDraw` hands them over.
void GradientPanel::setColorsRatios(std::vector<Color> colors, std::vector<double> ratios) {
    lists_->colors = std::move(colors);
    lists_->ratios = std::move(ratios);
    if (bar_) bar_->setColorsAndRatios(lists_);
}

void GradientPanel::selectFirstPointer() {
    if (!bar_ || !bar_->isDrawn()) return;
    if (const auto first = bar_->firstPointer()) bar_->selectPointer(first);
}

void GradientPanel::hideGradient() {
    if (bar_) bar_->setVisible(false);
}

void GradientPanel::showGradient() {
    if (bar_) bar_->setVisible(true);
}

const std::vector<double>& GradientPanel::ratios() const {
    return lists_->ratios;
}

// The event carries copies of both lists, so later edits on the bar do not change what a listener
// has kept.
void GradientPanel::raiseChange() {
    dispatch(ColorViewEvent::GRADIENT_CHANGE, ColorChoice{.ratios = lists_->ratios, .colors = lists_->colors});
}

// Only the three kinds join the group; the gradient type preview is a plain button for the
// chooser. A form without patterns still creates the pattern preview and CLOSE, merely hidden, so
// `layOut` can place CLOSE without a null test. `layOut` must run before `assignModel`, because in
// a strip `subPanelFrame` reads the `rowHeight_` it sets.
void EditColorPanel::onDraw(bool propagate) {
    _container = content().addView(ui::make<ui::View>());
    _closeButton = content().addView(ui::make<ui::RegularButton>("CLOSE"));
    _patternButton = _container->addView(ui::make<ColorPreview>());
    _singleButton = _container->addView(ui::make<ColorPreview>());
    _gradientButton = _container->addView(ui::make<ColorPreview>());
    _gradTypeButton = _container->addView(ui::make<ColorPreview>());
    for (const auto& kind : {_patternButton, _singleButton, _gradientButton}) _btnGroup.add(kind);
    listen(_btnGroup, ui::InteractiveGroupEvent::SELECT,
           [this](const std::shared_ptr<ui::IIGroupable>& preview) { switchTo(preview); });
    listen(*_gradTypeButton, ui::InteractiveViewEvent::CLICK, [this] { toggleChooser(); });
    listen(*_closeButton, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(CLOSE); });
    _gradTypeButton->setVisible(false);
    if (!style_.editing.pattern) {
        _patternButton->setVisible(false);
        _closeButton->setVisible(false);
    }
    PanelView::onDraw(propagate);
    // The model places the editor of the kind, which goes below the previews.
    layOut();
    assignModel(style_.editing.key);
}

void EditColorPanel::onAdded() {
    PanelView::onAdded();
    layOut();
}

void EditColorPanel::layOut() {
    if (!_container) return;
    const Size frame = upright();
    const double width = frame.width;
    standUp();
    if (turnsItself()) {
        // The host lies along the edge of the turned screen: CLOSE waits beside it, at the far end.
        _closeButton->setPosition(-_closeButton->getWidth() - dp(CLOSE_ABOVE),
                                  frame.height - _closeButton->getHeight() - dp(CLOSE_INSET));
    } else {
        _closeButton->setPosition(width - _closeButton->getWidth() - dp(CLOSE_INSET),
                                  -_closeButton->getHeight() - dp(CLOSE_ABOVE));
    }
    std::vector<std::shared_ptr<ColorPreview>> column{_singleButton, _gradientButton, _gradTypeButton};
    if (style_.editing.pattern) column.insert(column.begin(), _patternButton);
    if (strip()) {
        // Upright in a tall strip: the previews stacked across the top, the editor of the kind below them.
        double y = 0;
        for (const auto& preview : column) {
            // The gradient type preview keeps its place even while hidden: `showPanel` shows and
            // hides it without a new layout.
            if (!preview->visible() && preview != _gradTypeButton) continue;
            preview->setScale(1);
            preview->setPosition(halve(width - preview->getWidth()), y);
            y += preview->getHeight() + dp(STRIP_GAP);
        }
        // Includes the gap after the last preview. With three previews 60 high and gaps of 10 this
        // is 210, so `subPanelFrame` starts the editor at 230.
        rowHeight_ = y;
        return;
    }
    double heights = 0;
    double widest = 0;
    for (const auto& preview : column) {
        heights += preview->getHeight();
        widest = std::max(widest, preview->getWidth());
    }
    // A panel lower than the column shrinks the previews, keeping a strip's gap between them.
    const double room = std::min(dp(style_.column), frame.height);
    const double gaps = double(column.size() - 1);
    // Four previews 80 high in a room of 290, with gaps of 10, give (290 - 30) / 320 = 0.8125, and
    // the gap below comes to (290 - 260) / 3 = 10. Previews 50 high stay at scale 1 and spread out
    // with gaps of 30. The column holds at least three previews, so `gaps` is never zero.
    const double scale = heights > 0 ? std::clamp((room - gaps * dp(STRIP_GAP)) / heights, 0.1, 1.0) : 1;
    const double gap = (room - heights * scale) / gaps;
    const double x = width - widest * scale - dp(INSET);
    double y = 0;
    for (const auto& preview : column) {
        preview->setScale(scale);
        preview->setPosition(x, y);
        y += preview->getHeight() * scale + gap;
    }
}

// Beside the column the editor takes the full height and leaves `SIDE` free: 400 dp across gives
// it 240, starting at 20. In a strip it takes what is left below the previews. `atLeastOne` keeps
// a small panel from giving a zero or negative size.
Rect EditColorPanel::subPanelFrame() const {
    const Size frame = upright();
    if (!strip()) return {dp(INSET), 0, atLeastOne(frame.width - dp(SIDE)), atLeastOne(frame.height)};
    const double top = toInt(rowHeight_ + dp(INSET));
    return {dp(INSET), top, atLeastOne(frame.width - 2 * dp(INSET)), atLeastOne(frame.height - top - dp(INSET))};
}

int EditColorPanel::shownPanel() const {
    return shownKind();
}

// Opens the editor directly and sends no redraw, unlike `switchTo`. Any kind other than single
// colour or gradient marks the pattern preview.
void EditColorPanel::chooseQuietly(int kind) {
    if (kind == SINGLE_COLOR) {
        showPanel(SINGLE_COLOR);
        _btnGroup.quietSelect(_singleButton);
    } else {
        _btnGroup.quietSelect(kind == GRADIENT ? _gradientButton : _patternButton);
        showPanel(kind);
    }
}

// `NONE` refreshes every preview the form offers, each with its own side of the fill; a single
// kind touches just that preview.
void EditColorPanel::showFill(const document::Fill& fill, int kind) {
    switch (kind) {
        case NONE:
            _singleButton->fillType(fill, FillType::COLOR);
            _gradientButton->fillType(fill, FillType::GRADIENT);
            if (style_.editing.pattern) _patternButton->fillType(fill, FillType::PATTERN);
            _gradTypeButton->fillMonoGradient(fill);
            return;
        case SINGLE_COLOR: return _singleButton->setFill(fill);
        case GRADIENT: return _gradientButton->setFill(fill);
        case PATTERN:
            // The pattern's preview shows the choice at once, as the grid does.
            return _patternButton->fillType(fill, FillType::PATTERN);
    }
}

// The old editor goes first, so two never stand together. The type preview returns only if a
// gradient editor was really added.
void EditColorPanel::showPanel(int id) {
    removeKindEditor();
    _gradTypeButton->setVisible(false);
    if (addKindEditor(id, subPanelFrame()) && id == GRADIENT) _gradTypeButton->setVisible(true);
}

// The redraw follows `showPanel`, once the new editor is in place. For a pattern it is sent only
// if the fill already holds one.
void EditColorPanel::switchTo(const std::shared_ptr<ui::IIGroupable>& preview) {
    if (preview == _singleButton) {
        showPanel(SINGLE_COLOR);
        sendNotification(canvas::CanvasNotification::REDRAW_CURRENT);
    } else if (preview == _gradientButton) {
        showPanel(GRADIENT);
        sendNotification(canvas::CanvasNotification::REDRAW_CURRENT);
    } else if (preview == _patternButton) {
        showPanel(PATTERN);
        // A pattern that was never loaded shows once one is picked.
        if (const auto* edited = fill(); edited && edited->pattern)
            sendNotification(canvas::CanvasNotification::REDRAW_CURRENT);
    }
}

// The chooser shares the editor's left edge and width, but its top is measured from the panel's
// bottom: in a panel 300 dp high it opens at 200 dp.
void EditColorPanel::toggleChooser() {
    if (typeStrip()) return closeTypeStrip();
    const Rect frame = subPanelFrame();
    openTypeStrip({frame.x, upright().height - dp(CHOOSER_ABOVE), frame.width, 0});
}

// `EditColorPanel` keeps a reference to its style, so a style must outlive its panels; the static
// members here do. This form and the next share key and pattern notification and differ in the
// view they name.
const ColorPanelStyle CalloutEditColor::STYLE{{editor::EDIT_COLOR_PANEL, &EDIT_COLOR_PANEL_SELECT_PATTERN,
                                               PatternPanel::FACE, InteractiveViewID::CALLOUT_TEXT_FILL},
                                              290,
                                              true};

CalloutEditColor::CalloutEditColor(double width, double height) : EditColorPanel(width, height, STYLE) {}

const ColorPanelStyle TextEditFaceColorPanel::STYLE{
    {editor::EDIT_COLOR_PANEL, &EDIT_COLOR_PANEL_SELECT_PATTERN, PatternPanel::FACE, InteractiveViewID::TEXT_FONT_FACE},
    290,
    true};

TextEditFaceColorPanel::TextEditFaceColorPanel(double width, double height) : EditColorPanel(width, height, STYLE) {}

// The null pattern notification is what `onDraw` and `layOut` test to drop the pattern preview and
// CLOSE. Three previews then share 224 dp, and shrink once they average more than (224 - 20) / 3 =
// 68 dp.
const ColorPanelStyle StampShadowColorPanel::STYLE{
    {editor::STAMP_SHADOW_COLOR_PANEL, nullptr, PatternPanel::FACE, InteractiveViewID::STAMPS_SHADOW}, 224, false};

StampShadowColorPanel::StampShadowColorPanel(double width, double height) : EditColorPanel(width, height, STYLE) {}

const ColorPanelStyle TextShadowColorPanel::STYLE{
    {editor::TEXT_SHADOW_COLOR_PANEL, nullptr, PatternPanel::FACE, InteractiveViewID::TEXT_SHADOW}, 224, false};

TextShadowColorPanel::TextShadowColorPanel(double width, double height) : EditColorPanel(width, height, STYLE) {}

// Only the two forms with patterns are offered here, not the shadow forms.
void offerColorPanels() {
    editor::offerPanel<CalloutEditColor>(editor::MenuPanelView::CALLOUT_EDIT_COLOR);
    editor::offerPanel<TextEditFaceColorPanel>(editor::MenuPanelView::TEXT_EDIT_FACE_COLOR);
}

}  // namespace varnelt::tools
