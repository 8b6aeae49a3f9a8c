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

/// However low or narrow the panel, a part keeps a pixel.
double atLeastOne(double pixels) {
    return std::max(1.0, pixels);
}

}  // namespace

void SingleColorPanel::onDraw(bool propagate) {
    map_ = addView(ui::make<HSLColorMapView>(getWidth(), getHeight()));
    listen(*map_, ColorMapEvent::PICK_END,
           [this](Color color) { dispatch(ColorViewEvent::COLOR_CHANGE, ColorChoice{.color = color}); });
    PanelView::onDraw(propagate);
    map_->setX(halve(getWidth() - map_->getWidth()));
    if (waiting_) map_->setColor(*std::exchange(waiting_, std::nullopt));
}

void SingleColorPanel::setColor(Color color) {
    if (map_ && map_->isDrawn()) return map_->setColor(color);
    waiting_ = color;
}

GradientPanel::GradientPanel(double width, double height)
    : PanelView(width, height),
      lists_(std::make_shared<GradientLists>(
          GradientLists{{0x000000, 0xABCDEF, 0xFFFFFF}, std::vector<double>{0, 128, 255}})) {}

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

void GradientPanel::raiseChange() {
    dispatch(ColorViewEvent::GRADIENT_CHANGE, ColorChoice{.ratios = lists_->ratios, .colors = lists_->colors});
}

const ColorPanelStyle EditColorPanel::FULL{editor::EDIT_COLOR_PANEL, &EDIT_COLOR_PANEL_SELECT_PATTERN, 290, true};

void EditColorPanel::onDraw(bool propagate) {
    holder_ = addView(ui::make<ui::View>());
    _container = holder_->addView(ui::make<ui::View>());
    _closeButton = holder_->addView(ui::make<ui::RegularButton>("CLOSE"));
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
    if (!style_.pattern) {
        _patternButton->setVisible(false);
        _closeButton->setVisible(false);
    }
    PanelView::onDraw(propagate);
    // The model places the editor of the kind, which goes below the previews.
    layOut();
    assignModel(modelKey_);
}

void EditColorPanel::onAdded() {
    PanelView::onAdded();
    layOut();
}

void EditColorPanel::layOut() {
    if (!_container) return;
    const Size upright = frame();
    const double width = upright.width;
    holder_->setRotation(turnsItself() ? 90 : 0);
    if (turnsItself()) {
        // The host lies along the edge of the turned screen: CLOSE waits beside it, at the far end.
        _closeButton->setPosition(-_closeButton->getWidth() - dp(CLOSE_ABOVE),
                                  upright.height - _closeButton->getHeight() - dp(CLOSE_INSET));
    } else {
        _closeButton->setPosition(width - _closeButton->getWidth() - dp(CLOSE_INSET),
                                  -_closeButton->getHeight() - dp(CLOSE_ABOVE));
    }
    std::vector<std::shared_ptr<ColorPreview>> column{_singleButton, _gradientButton, _gradTypeButton};
    if (style_.pattern) column.insert(column.begin(), _patternButton);
    if (strip()) {
        // Upright in a tall strip: the previews stacked across the top, the editor of the kind below them.
        double y = 0;
        for (const auto& preview : column) {
            if (!preview->visible() && preview != _gradTypeButton) continue;
            preview->setScale(1);
            preview->setPosition(halve(width - preview->getWidth()), y);
            y += preview->getHeight() + dp(STRIP_GAP);
        }
        rowHeight_ = y;
        return;
    }
    double heights = 0;
    double widest = 0;
    for (const auto& preview : column) {
        heights += preview->getHeight();
        widest = std::max(widest, preview->getWidth());
    }
    // A panel lower than the column shrinks the previews, keeping a tenth of it for the gaps.
    const double room = std::min(dp(style_.column), upright.height);
    const double scale = heights > 0 ? std::min(1.0, room / (heights * 1.1)) : 1;
    const double gap = (room - heights * scale) / double(column.size() - 1);
    const double x = width - widest * scale - dp(INSET);
    double y = 0;
    for (const auto& preview : column) {
        preview->setScale(scale);
        preview->setPosition(x, y);
        y += preview->getHeight() * scale + gap;
    }
}

Size EditColorPanel::frame() const {
    if (turnsItself()) return {double(boundsHeight()), double(boundsWidth())};
    return {double(boundsWidth()), double(boundsHeight())};
}

Rect EditColorPanel::subPanelFrame() const {
    const Size upright = frame();
    if (!strip()) return {dp(INSET), 0, atLeastOne(upright.width - dp(SIDE)), atLeastOne(upright.height)};
    const double top = toInt(rowHeight_ + dp(INSET));
    return {dp(INSET), top, atLeastOne(upright.width - 2 * dp(INSET)), atLeastOne(upright.height - top - dp(INSET))};
}

document::Fill* EditColorPanel::fill() const {
    const auto values = model<ColorComplexModel>();
    return values ? values->fill : nullptr;
}

int EditColorPanel::shownPanel() const {
    if (std::dynamic_pointer_cast<SingleColorPanel>(_currentPanel)) return SINGLE_COLOR;
    if (std::dynamic_pointer_cast<GradientPanel>(_currentPanel)) return GRADIENT;
    if (std::dynamic_pointer_cast<PatternPanel>(_currentPanel)) return PATTERN;
    return NONE;
}

void EditColorPanel::onModelAvailable() {
    // Held here: showing a sub-panel asks for a new model while this one is being read.
    const auto values = model<ColorComplexModel>();
    if (!values || !values->fill || !values->fillType) return;
    document::Fill& edited = *values->fill;
    _singleButton->fillType(edited, FillType::COLOR);
    _gradientButton->fillType(edited, FillType::GRADIENT);
    if (style_.pattern) _patternButton->fillType(edited, FillType::PATTERN);
    _gradTypeButton->fillMonoGradient(edited);
    switch (*values->fillType) {
        case FillType::COLOR:
            if (shownPanel() != SINGLE_COLOR) {
                showPanel(SINGLE_COLOR);
                _btnGroup.quietSelect(_singleButton);
            }
            if (const auto colors = std::dynamic_pointer_cast<SingleColorPanel>(_currentPanel))
                colors->setColor(values->color.value_or(edited.color));
            return;
        case FillType::GRADIENT:
            if (shownPanel() != GRADIENT) {
                _btnGroup.quietSelect(_gradientButton);
                showPanel(GRADIENT);
            }
            if (const auto gradient = std::dynamic_pointer_cast<GradientPanel>(_currentPanel)) {
                gradient->setColorsRatios(edited.colorsOriginal, edited.ratios);
                gradient->selectFirstPointer();
            }
            return;
        case FillType::PATTERN:
            if (style_.pattern && shownPanel() != PATTERN) {
                _btnGroup.quietSelect(_patternButton);
                showPanel(PATTERN);
            }
            return;
    }
}

void EditColorPanel::showPanel(int id) {
    if (_currentPanel) holder_->removeView(*_currentPanel);
    _currentPanel.reset();
    closeChooser();
    _gradTypeButton->setVisible(false);
    document::Fill* edited = fill();
    const Rect frame = subPanelFrame();
    const double width = frame.width;
    const double height = frame.height;
    if (id == SINGLE_COLOR) {
        const auto colors = ui::make<SingleColorPanel>(width, height);
        listen(*colors, ColorViewEvent::COLOR_CHANGE, [this](const ColorChoice& choice) { onColorChange(choice); });
        if (edited) edited->type = FillType::COLOR;
        _currentPanel = colors;
    } else if (id == GRADIENT) {
        const auto gradient = ui::make<GradientPanel>(width, height);
        listen(*gradient, ColorViewEvent::GRADIENT_CHANGE,
               [this](const ColorChoice& choice) { handleGradientChange(choice); });
        if (edited) edited->type = FillType::GRADIENT;
        _gradTypeButton->setVisible(true);
        _currentPanel = gradient;
    } else if (id == PATTERN && style_.pattern) {
        const auto patterns = ui::make<PatternPanel>(width, height, PatternPanel::FACE, PatternPanel::TEXT_PANELS);
        if (edited) patterns->setPatternID(edited->patternId);
        listen(*patterns, ui::VerticalSimpleListEvent::SELECT,
               [this](const std::shared_ptr<ui::ISimpleListRenderer>& cell) {
                   const auto picked = std::dynamic_pointer_cast<PatternRenderer>(cell);
                   if (!picked || !picked->pattern()) return;
                   sendNotification(*style_.pattern, picked->pattern());
                   // The fill takes the pattern once it has loaded; the preview shows the choice at once, as the
                   // grid does.
                   if (const auto* now = fill()) {
                       document::Fill chosen = *now;
                       chosen.patternId = picked->pattern()->id();
                       _patternButton->fillType(chosen, FillType::PATTERN);
                   }
               });
        if (edited) edited->type = FillType::PATTERN;
        _currentPanel = patterns;
    }
    if (!_currentPanel) return;
    _currentPanel->setPosition(frame.x, frame.y);
    holder_->addView(_currentPanel);
    assignModel(modelKey_);
}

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

void EditColorPanel::onColorChange(const ColorChoice& choice) {
    sendNotification(style_.changes.color, choice.color);
    if (const auto* edited = fill()) _singleButton->setFill(*edited);
}

void EditColorPanel::handleGradientChange(const ColorChoice& choice) {
    const auto values = model<ColorComplexModel>();
    const auto* edited = fill();
    if (!values || !edited) return;
    sendGradient({choice.colors, choice.ratios, values->gradientType.value_or(edited->gradientType),
                  edited->angleOriginal, edited->inverted});
    if (const auto* now = fill()) _gradientButton->setFill(*now);
}

void EditColorPanel::onGradientTypeChange(const GradientTypeChoice& choice) {
    const auto* edited = fill();
    if (!edited) return;
    sendGradient({edited->colorsOriginal, edited->ratios, choice.gradientType, choice.angle, choice.inverted});
    assignModel(modelKey_);
    if (const auto* now = fill(); now && _gradientType)
        _gradientType->update(now->colorsOriginal, now->ratios, now->alphasOriginal, now->inverted);
}

void EditColorPanel::sendGradient(editor::GradientChange change) {
    sendNotification(style_.changes.gradient, change);
}

void EditColorPanel::toggleChooser() {
    if (_gradientType) return closeChooser();
    const auto* edited = fill();
    const auto gradient = std::dynamic_pointer_cast<GradientPanel>(_currentPanel);
    if (!edited || !gradient) return;
    gradient->hideGradient();
    const Rect frame = subPanelFrame();
    _gradientType = ui::make<GradientTypeView>(frame.width, dp(CHOOSER_HEIGHT), GradientTypeView::TEXT_PANELS);
    _gradientType->setPosition(frame.x, this->frame().height - dp(CHOOSER_ABOVE));
    listen(*_gradientType, GradientTypeView::CLOSE, [this] { closeChooser(); });
    listen(*_gradientType, GradientTypeEvent::CHANGE,
           [this](const GradientTypeChoice& choice) { onGradientTypeChange(choice); });
    holder_->addView(_gradientType);
    _gradientType->update(edited->colorsOriginal, edited->ratios, edited->alphasOriginal, edited->inverted);
    _gradientType->select(edited->angleOriginal, edited->gradientType);
}

void EditColorPanel::closeChooser() {
    if (!_gradientType) return;
    if (const auto gradient = std::dynamic_pointer_cast<GradientPanel>(_currentPanel)) gradient->showGradient();
    const auto chooser = std::exchange(_gradientType, nullptr);
    holder_->removeView(*chooser);
}

CalloutEditColor::CalloutEditColor(double width, double height)
    : EditColorPanel(width, height, InteractiveViewID::CALLOUT_TEXT_FILL) {}

TextEditFaceColorPanel::TextEditFaceColorPanel(double width, double height)
    : EditColorPanel(width, height, InteractiveViewID::TEXT_FONT_FACE) {}

const ColorPanelStyle StampShadowColorPanel::STYLE{editor::STAMP_SHADOW_COLOR_PANEL, nullptr, 224, false};

StampShadowColorPanel::StampShadowColorPanel(double width, double height)
    : EditColorPanel(width, height, InteractiveViewID::STAMPS_SHADOW, STYLE) {}

const ColorPanelStyle TextShadowColorPanel::STYLE{editor::TEXT_SHADOW_COLOR_PANEL, nullptr, 224, false};

TextShadowColorPanel::TextShadowColorPanel(double width, double height)
    : EditColorPanel(width, height, InteractiveViewID::TEXT_SHADOW, STYLE) {}

void offerColorPanels() {
    editor::offerPanel<CalloutEditColor>(editor::MenuPanelView::CALLOUT_EDIT_COLOR);
    editor::offerPanel<TextEditFaceColorPanel>(editor::MenuPanelView::TEXT_EDIT_FACE_COLOR);
}

}  // namespace varnelt::tools
