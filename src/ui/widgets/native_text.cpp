/*
 * Wraps a platform text input in a display object that draws the border and works out where the
 * input belongs. Setters store a value or edit the field's style, and those that affect the layout
 * call `render()`, which waits until the object is on the stage. The field is attached on entering
 * the stage and given up for good on leaving it; after that, setters have no field to change and
 * getters return empty values. `freeze()` swaps the live input for a picture of it, and
 * `unfreeze()` brings it back.
 */
#include "ui/widgets/native_text.h"

#include <cmath>

#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/text/text_field.h"

namespace varnelt::ui {
namespace {

/// What the font's height is measured on.
constexpr const char* PROBE_TEXT = "OOO";
/// Room above and below the lines, in pixels.
constexpr double SPARE_HEIGHT = 4;
/// The viewport loses this many border thicknesses of its width.
constexpr double BORDER_WIDTH_SHARE = 2.5;

}  // namespace

NativeText::NativeText(unsigned numberOfLines)
    : field_(std::make_shared<TextInput>(numberOfLines > 1)), numberOfLines_(numberOfLines) {
    // The field's events are raised again from this object, so callers never need the field
    // itself.
    forward(TextInput::CHANGE);
    forward(TextInput::FOCUS_IN);
    forward(TextInput::FOCUS_OUT);
    forward(TextInput::KEY_DOWN);
    forward(TextInput::KEY_UP);
    forward(TextInput::SOFT_KEYBOARD_ACTIVATING);
    forward(TextInput::SOFT_KEYBOARD_ACTIVATE);
    forward(TextInput::SOFT_KEYBOARD_DEACTIVATE);
    listen(*this, ADDED_TO_STAGE, [this] {
        // The field does not come back once the object has left the stage, so adding it a second
        // time attaches nothing.
        if (!field_) return;
        field_->setAttached(true);
        render();
    });
    // Final, not a pause: text that is still needed must be read before the object leaves the
    // stage.
    listen(*this, REMOVED_FROM_STAGE, [this] { dispose(); });
}

NativeText::~NativeText() {
    dispose();
}

template <class Body>
void NativeText::forward(const Event<Body>& event) {
    if constexpr (std::is_void_v<Body>) {
        // Captures the event by reference, so only events that outlive the listener may be passed,
        // such as the static ones of `TextInput`. An event without a body needs a listener without
        // a parameter, hence the two branches.
        listen(*field_, event, [this, &event] { dispatch(event); });
    } else {
        listen(*field_, event, [this, &event](const Body& body) { dispatch(event, body); });
    }
}

void NativeText::dispose() {
    // Clearing `field_` first makes a second call harmless, as when the destructor follows removal
    // from the stage. Anything that calls back during the detaching already finds no field.
    if (const auto field = std::exchange(field_, nullptr)) field->setAttached(false);
}

void NativeText::setPosition(double x, double y) {
    Sprite::setPosition(x, y);
    // The input does not move with its container; its viewport has to be worked out again from the
    // new position.
    render();
}

void NativeText::setWidth(double width) {
    // Whole pixels, and not below zero: 200.9 becomes 200 and -5 becomes 0.
    width_ = std::max(0, toInt(width));
    render();
}

void NativeText::setFontSize(unsigned size) {
    editStyle([size](TextInputStyle& style) { style.format.size = size; });
    // The line height depends on the size, and with it the viewport and the border.
    render();
}

void NativeText::setBorderThickness(unsigned thickness) {
    borderThickness_ = thickness;
    render();
}

void NativeText::setBorderColor(Color color) {
    borderColor_ = color;
    render();
}

void NativeText::setBorderCornerSize(unsigned size) {
    borderCornerSize_ = size;
    render();
}

std::string NativeText::text() const {
    return field_ ? field_->text() : std::string();
}

void NativeText::setText(const std::string& text) {
    if (field_) field_->setText(text);
}

void NativeText::setVisible(bool visible) {
    if (field_) field_->setVisible(visible);
}

// Changes a copy and sets the style as a whole. `change` runs before this returns and at most
// once, so callers may capture their arguments by reference and move out of them.
void NativeText::editStyle(const std::function<void(TextInputStyle&)>& change) {
    if (!field_) return;
    TextInputStyle style = field_->style();
    change(style);
    field_->setStyle(std::move(style));
}

void NativeText::setFontFamily(std::string family) {
    editStyle([&](TextInputStyle& style) { style.format.font = std::move(family); });
}

void NativeText::setFontWeight(bool bold) {
    editStyle([&](TextInputStyle& style) { style.format.bold = bold; });
}

void NativeText::setFontPosture(bool italic) {
    editStyle([&](TextInputStyle& style) { style.format.italic = italic; });
}

void NativeText::setColor(Color color) {
    editStyle([&](TextInputStyle& style) { style.format.color = color; });
}

void NativeText::setTextAlign(TextAlign align) {
    editStyle([&](TextInputStyle& style) { style.format.align = align; });
}

void NativeText::setMaxChars(int count) {
    editStyle([&](TextInputStyle& style) { style.maxChars = count; });
}

void NativeText::setRestrict(std::string allowed) {
    editStyle([&](TextInputStyle& style) { style.allowed = std::move(allowed); });
}

void NativeText::setEditable(bool editable) {
    editStyle([&](TextInputStyle& style) { style.editable = editable; });
}

void NativeText::setDisplayAsPassword(bool password) {
    editStyle([&](TextInputStyle& style) { style.password = password; });
}

void NativeText::setSoftKeyboardType(TextInputStyle::Keyboard keyboard) {
    editStyle([&](TextInputStyle& style) { style.keyboard = keyboard; });
}

void NativeText::setReturnKeyLabel(TextInputStyle::ReturnKey key) {
    editStyle([&](TextInputStyle& style) { style.returnKey = key; });
}

void NativeText::setAutoCapitalize(bool on) {
    editStyle([&](TextInputStyle& style) { style.autoCapitalize = on; });
}

void NativeText::setAutoCorrect(bool on) {
    editStyle([&](TextInputStyle& style) { style.autoCorrect = on; });
}

void NativeText::setLocale(std::string locale) {
    editStyle([&](TextInputStyle& style) { style.locale = std::move(locale); });
}

int NativeText::selectionAnchorIndex() const {
    return field_ ? field_->selectionAnchorIndex() : 0;
}

int NativeText::selectionActiveIndex() const {
    return field_ ? field_->selectionActiveIndex() : 0;
}

void NativeText::assignFocus() {
    if (field_) field_->assignFocus();
}

void NativeText::selectRange(int anchorIndex, int activeIndex) {
    if (field_) field_->selectRange(anchorIndex, activeIndex);
}

double NativeText::shownHeight() const {
    // The height of the input's viewport, not of the bordered frame, which `render()` keeps in
    // `height_`.
    return field_ ? viewport(fontHeight()).height : 0;
}

// Lays out a probe text in the field's own font and adds the first line's ascent and descent.
// Needs a field; each caller checks that first.
double NativeText::fontHeight() const {
    const TextFormat& format = field_->style().format;
    const TextField probe({.font = format.font, .size = format.size, .bold = format.bold, .italic = format.italic},
                          PROBE_TEXT);
    const TextLine& line = probe.lines().front();
    return line.ascent + line.descent;
}

// The input's rectangle inside the border; needs a field. At 10, 10 with width 200, border 2, font
// size 20 and a font height of 24, one line gives 195 by 28 at 12, 12: 200 - 2.5 * 2, and 24 + (24
// - 20). Three lines count as 2.5, which makes the height 70.
Rect NativeText::viewport(double fontHeight) const {
    const double border = borderThickness_;
    const double lines = numberOfLines_ > 1 ? numberOfLines_ - 0.5 : numberOfLines_;
    const double fontSize = field_->style().format.size;
    return {x() + border, y() + border, double(roundHalfUp(width_ - BORDER_WIDTH_SHARE * border)),
            double(roundHalfUp((fontHeight + (fontHeight - fontSize)) * lines))};
}

void NativeText::drawBorder(Graphics& graphics) const {
    const double thickness = borderThickness_;
    // The corner size is a diameter and is halved for the radius, so 12 gives 6. `std::monostate`
    // stands for no fill.
    graphics.drawRoundRect({0, 0, width_ - thickness, height_}, borderCornerSize_ / 2.0, std::monostate{},
                           Stroke{.width = thickness, .color = borderColor_});
}

void NativeText::render() {
    // Setters called before the object is on the stage only store their values; the listener for
    // `ADDED_TO_STAGE` then applies them together.
    if (!onStage() || !field_) return;
    const double lineHeight = fontHeight();
    // Font height 24, one line and border 2 give 24 + 4 + 4 = 32. Set before `drawBorder`, which
    // reads it.
    height_ = toInt(lineHeight * numberOfLines_ + 2.0 * borderThickness_ + SPARE_HEIGHT);
    field_->setViewport(viewport(lineHeight));
    if (borderThickness_ == 0) return;
    graphics().clear();
    drawBorder(graphics());
}

void NativeText::freeze() {
    if (!field_) return;
    const Rect area = viewport(fontHeight());
    BitmapData picture = field_->snapshot().orEmpty();
    if (picture && borderThickness_ > 0) {
        const auto border = std::make_shared<Shape>();
        drawBorder(border->graphics());
        // The field's picture starts at the viewport's corner, inside the border. The shift is
        // therefore minus the thickness, -2, -2 for a border of 2, and what falls outside the
        // picture is cut off.
        picture.draw(*border, {.matrix = Matrix{}.translate(x() - area.x, y() - area.y)});
    }
    // A second `freeze()` replaces the earlier picture instead of stacking another on it.
    if (frozen_) frozen_->removeFromParent();
    frozen_ = addChild(std::make_shared<Bitmap>(picture));
    // The box lies upright on the stage, whatever turns the container's parents give it; so must its picture.
    frozen_->setMatrix(Matrix{}.translate(area.x, area.y).then(globalMatrix().inverted()));
    // Hidden only after its picture has been taken, so that the two do not show at once.
    field_->setVisible(false);
}

void NativeText::unfreeze() {
    // Without a frozen picture the field's visibility is left as `setVisible` put it.
    if (!frozen_) return;
    std::exchange(frozen_, nullptr)->removeFromParent();
    if (field_) field_->setVisible(true);
}

}  // namespace varnelt::ui
