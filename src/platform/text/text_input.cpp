/*
 * Joins the public `TextInput` to the `TextBox` that does its work, and registers that box with
 * the overlay. Text, style and selection are read from the box each time and not copied here.
 * Viewport, attachment and visibility are kept here, and a change to one of them places the box
 * again.
 */
#include "platform/text/text_input.h"

#include "platform/text/text_box.h"
#include "platform/text/text_overlay.h"

namespace varnelt::inline platform {

struct TextInput::State {
    std::shared_ptr<TextBox> box;
    bool multiline = false;
    Rect viewport;
    bool attached = false;
    bool visible = true;

    // Hiding passes an empty rectangle and leaves `viewport` as it was, so the three values can be
    // set in any order. A new input is not attached, and so stays hidden.
    void place() const { box->place(attached && visible ? viewport : Rect{}); }
};

TextInput::TextInput(bool multiline) : state_(std::make_unique<State>()) {
    state_->box = std::make_shared<TextBox>(*this, multiline);
    state_->multiline = multiline;
    textOverlay().add(state_->box);
}

TextInput::~TextInput() = default;

bool TextInput::multiline() const {
    return state_->multiline;
}

std::string TextInput::text() const {
    return state_->box->editor().text().toStdString();
}

void TextInput::setText(const std::string& text) {
    state_->box->setText(QString::fromStdString(text));
}

const TextInputStyle& TextInput::style() const {
    return state_->box->style();
}

void TextInput::setStyle(TextInputStyle style) {
    state_->box->setStyle(std::move(style));
}

Rect TextInput::viewport() const {
    return state_->viewport;
}

void TextInput::setViewport(const Rect& viewport) {
    state_->viewport = viewport;
    state_->place();
}

void TextInput::setAttached(bool attached) {
    state_->attached = attached;
    state_->place();
}

bool TextInput::visible() const {
    return state_->visible;
}

void TextInput::setVisible(bool visible) {
    state_->visible = visible;
    state_->place();
}

void TextInput::assignFocus() {
    textOverlay().focus(state_->box.get());
}

void TextInput::selectRange(int anchorIndex, int activeIndex) {
    TextEditor& editor = state_->box->editor();
    // `select` demands ends inside the text. With 5 units of text, -1 and 9 become 0 and 5. An
    // anchor after the active end is kept, as a backward selection.
    const int length = int(editor.text().size());
    editor.select({std::clamp(anchorIndex, 0, length), std::clamp(activeIndex, 0, length)});
}

int TextInput::selectionAnchorIndex() const {
    return state_->box->editor().selection().anchor;
}

int TextInput::selectionActiveIndex() const {
    return state_->box->editor().selection().active;
}

Result<BitmapData> TextInput::snapshot() const {
    // Takes the size kept here, since the box's own viewport is empty while it is hidden.
    return state_->box->snapshot(state_->viewport.size());
}

}  // namespace varnelt::inline platform
