/*
 * Shows text by way of two results that are made on demand: a layout, which measuring and
 * character lookup need, and a picture, which only painting needs. Setters change the plain values
 * in `State` and drop whatever depended on them; the next getter or paint makes it again. Const
 * methods can fill these caches because they reach `State` through a pointer.
 */
#include "platform/text/text_field.h"

#include "platform/display/painter.h"
#include "platform/text/text_layout.h"

namespace varnelt::inline platform {

// A character outside the Basic Multilingual Plane counts as two: an emoji of four UTF-8 bytes has
// length 2.
int textLength(std::string_view text) {
    return int(QString::fromUtf8(text.data(), qsizetype(text.size())).size());
}

struct TextField::State {
    TextFormat format;
    std::string text;
    Size givenSize{100, 100};
    bool autoSize = true;
    bool wordWrap = false;

    // Both are made when they are first needed: most layouts are only measured, and never drawn.
    std::optional<TextLayout> keptLayout;
    /// The last layout, whose lines serve another size of the same text without shaping them again: fitting a text
    /// tries many sizes.
    std::optional<TextLayout> shapedLayout;
    std::shared_ptr<const VectorPicture> picture;

    // None only when the field follows its text in both directions; the lines are then aligned
    // within the widest of them.
    std::optional<double> fixedWidth() const {
        return autoSize && !wordWrap ? std::nullopt : std::optional(givenSize.width);
    }

    // The reference holds until the next `invalidateLayout`, which moves the layout away.
    const TextLayout& layout() {
        if (keptLayout) return *keptLayout;
        if (shapedLayout && shapedLayout->rescales(text, format, wordWrap)) {
            keptLayout.emplace(*shapedLayout, format, fixedWidth());
        } else {
            keptLayout.emplace(text, format, fixedWidth(), wordWrap);
        }
        // Whichever way the new layout was made, it holds its own lines, so the old one can go.
        shapedLayout.reset();
        return *keptLayout;
    }
};

TextField::TextField(TextFormat format, std::string text)
    : state_(std::make_unique<State>(State{.format = std::move(format), .text = std::move(text)})) {}

TextField::~TextField() = default;

const std::string& TextField::text() const {
    return state_->text;
}

void TextField::setText(std::string text) {
    if (text == state_->text) return;
    state_->text = std::move(text);
    invalidateLayout();
}

const TextFormat& TextField::format() const {
    return state_->format;
}

void TextField::setFormat(TextFormat format) {
    state_->format = std::move(format);
    invalidateLayout();
}

// Colour moves no glyph, so the layout stays and only the picture is made again.
void TextField::setTextColor(Color color) {
    state_->format.color = color;
    state_->picture.reset();
    invalidatePicture();
}

void TextField::setAutoSize(bool autoSize) {
    state_->autoSize = autoSize;
    invalidateLayout();
}

void TextField::setWordWrap(bool wordWrap) {
    state_->wordWrap = wordWrap;
    invalidateLayout();
}

// A width that is not finite is ignored, and a negative one becomes 0. It is kept even while the
// field sizes itself, and counts once auto size goes off or word wrap on.
void TextField::setWidth(double width) {
    if (!std::isfinite(width)) return;
    state_->givenSize.width = std::max(0.0, width);
    invalidateLayout();
}

void TextField::setHeight(double height) {
    if (!std::isfinite(height)) return;
    state_->givenSize.height = std::max(0.0, height);
    invalidateLayout();
}

double TextField::textWidth() const {
    return state_->layout().size().width;
}

double TextField::textHeight() const {
    return state_->layout().size().height;
}

const std::vector<TextLine>& TextField::lines() const {
    return state_->layout().lines();
}

std::optional<Rect> TextField::charBounds(int index) const {
    return state_->layout().charBounds(index);
}

void TextField::paint(Painter& painter) const {
    if (state_->text.empty()) return;
    if (!state_->picture) {
        // A field of a given size clips to it; one that sizes itself has nothing to cut.
        state_->picture = state_->layout().picture(state_->format.color, state_->autoSize ? std::nullopt : measure());
    }
    painter.drawVector(state_->picture);
}

std::optional<Rect> TextField::measure() const {
    if (!state_->autoSize) return Rect{0, 0, state_->givenSize.width, state_->givenSize.height};
    // A text 50 wide and 14 high gives 54 by 18. With word wrap the width is the given one, and
    // only the height follows the text.
    return Rect{0, 0, state_->fixedWidth().value_or(textWidth() + 2 * GUTTER), textHeight() + 2 * GUTTER};
}

void TextField::invalidateLayout() {
    // After several setters in a row there is no kept layout to move, and the shaped one from
    // before the first of them survives.
    if (state_->keptLayout) {
        state_->shapedLayout.reset();
        state_->shapedLayout.emplace(std::move(*state_->keptLayout));
    }
    state_->keptLayout.reset();
    state_->picture.reset();
    invalidateBounds();
}

}  // namespace varnelt::inline platform
