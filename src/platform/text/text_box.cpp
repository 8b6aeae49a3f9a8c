/*
 * Lets the user edit a text input through a Qt editor widget laid over the stage. Each edit is
 * compared with the last accepted text, cut to what the style permits and written back if anything
 * was refused. Placement, visibility and focus meet in `updateWidget`, which brings the widget in
 * line with the stored state, so that state is set before the call. Events for the input go
 * through the event loop.
 */
#include "platform/text/text_box.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "platform/host/device.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/qt_images.h"
#include "platform/render/qt_geometry.h"
#include "platform/text/text_overlay.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

/// An edit, as the text that it put between two parts that it left alone.
struct Edit {
    QString head;
    QString inserted;
    QString tail;
};

/// The cursor stands behind what was inserted, which settles the case of a letter typed beside its like.
Edit editBetween(const QString& before, const QString& after, qsizetype cursor) {
    const qsizetype shorter = std::min(before.size(), after.size());
    // The tail is matched first and may not reach before the cursor. When "aa" becomes "aaa" with
    // the cursor at 3, the tail is empty and the last letter is the new one; with the cursor at 1,
    // the tail is 2 long and the first letter is.
    qsizetype tail = 0;
    while (tail < std::min(shorter, after.size() - cursor) && before.rbegin()[tail] == after.rbegin()[tail]) ++tail;
    qsizetype head = 0;
    while (head < shorter - tail && before[head] == after[head]) ++head;
    // Two emoji can share their first half. Stepping back keeps the pair whole in the inserted
    // part.
    if (head > 0 && after[head - 1].isHighSurrogate()) --head;
    return {after.first(head), after.sliced(head, after.size() - head - tail), after.last(tail)};
}

/// As much of the insertion as the style allows, never half a character.
QString permittedPart(const Edit& edit, const TextInputStyle& style) {
    const QString allowed = QString::fromStdString(style.allowed);
    // Counted in UTF-16 units, so an emoji takes two: with a limit of 10 and 9 units around the
    // insertion, it is left out. The number has no meaning when `maxChars` is 0, which sets no
    // limit.
    const qsizetype room = style.maxChars - edit.head.size() - edit.tail.size();
    QString permitted;
    for (const char32_t code : edit.inserted.toStdU32String()) {
        const QString character = QString::fromUcs4(&code, 1);
        // A character that is not allowed is skipped and the rest still considered, while the
        // first that does not fit ends the insertion.
        if (!allowed.isEmpty() && !allowed.contains(character)) continue;
        if (style.maxChars > 0 && permitted.size() + character.size() > room) break;
        permitted += character;
    }
    return permitted;
}

}  // namespace

TextBox::TextBox(TextInput& input, bool multiline)
    : input_(input), editor_(TextEditor::make(multiline, [this] { onEdit(); })) {
    editor_->widget().setFocusPolicy(Qt::ClickFocus);
    editor_->widget().installEventFilter(this);
}

TextBox::~TextBox() {
    // The members are destroyed after this body, and the widget must not call back into the box by
    // then.
    editor_->widget().removeEventFilter(this);
    editor_->widget().blockSignals(true);
}

// The handler holds the input and copies of the event and its arguments, not the box, and runs
// from the loop instead of inside the widget's own event handling.
template <class Body, class... Args>
void TextBox::raise(const Event<Body>& event, Args... body) {
    loop().after({}, input_.pending([&input = input_, event, body...] { input.dispatch(event, body...); }));
}

void TextBox::setText(const QString& text) {
    // Blocked signals keep a change made by the program from coming back through `onEdit`.
    const QSignalBlocker quiet(editor_->widget());
    editor_->setText(text);
    acceptedText_ = editor_->text();
    editor_->select({int(acceptedText_.size()), int(acceptedText_.size())});
}

void TextBox::setStyle(TextInputStyle style) {
    style_ = std::move(style);
    editor_->applyStyle(style_, stageToWindow_.scaleY());
}

void TextBox::setWindow(QWidget* window, const Matrix& stageToWindow) {
    QWidget& widget = editor_->widget();
    // Qt hides a widget when its parent is set, even to the same one, so this is done only on a
    // change; `updateWidget` shows it again.
    if (widget.parentWidget() != window) widget.setParent(window);
    widget.setAttribute(Qt::WA_DontShowOnScreen, !window);
    stageToWindow_ = stageToWindow;
    editor_->applyStyle(style_, stageToWindow_.scaleY());
    updateWidget();
}

void TextBox::place(const Rect& viewport) {
    if (showing() && viewport.empty()) setFocused(false);
    viewport_ = viewport;
    updateWidget();
}

void TextBox::setFocused(bool focused) {
    // A repeated call raises nothing. The flag is also set before `updateWidget` gives the widget
    // the focus, so `eventFilter` does not take the resulting FocusIn for a new request.
    if (std::exchange(focused_, focused) == focused) return;
    updateWidget();
    raise(focused ? TextInput::FOCUS_IN : TextInput::FOCUS_OUT);
    if (device().isDesktop()) return;
    if (focused) raise(TextInput::SOFT_KEYBOARD_ACTIVATING);
    raise(focused ? TextInput::SOFT_KEYBOARD_ACTIVATE : TextInput::SOFT_KEYBOARD_DEACTIVATE);
}

Result<BitmapData> TextBox::snapshot(Size size) const {
    auto picture = BitmapData::transparent(size.width, size.height);
    QImage* image = picture ? BitmapAccess::write(*picture) : nullptr;
    if (!image) return picture;

    const Rect box = stageToWindow_.map(Rect{0, 0, size.width, size.height});
    QWidget& widget = editor_->widget();
    if (!showing()) widget.resize(QSizeF(box.width, box.height).toSize());
    ImagePainter painter(*image);
    // The widget is sized in window pixels, the picture in stage units: at a stage scale of 2, a
    // width of 200 is 400 in the widget and is drawn at 0.5.
    painter.scale(size.width / box.width, size.height / box.height);
    widget.render(&painter, {}, {}, QWidget::DrawChildren);
    return picture;
}

bool TextBox::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !focused_) textOverlay().focus(this);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        raise(event->type() == QEvent::KeyPress ? TextInput::KEY_DOWN : TextInput::KEY_UP,
              key == Qt::Key_Return || key == Qt::Key_Enter ? Key::Enter : Key::Other);
    }
    // The event goes on to the widget, which still has to handle it.
    return false;
}

void TextBox::onEdit() {
    const QString before = acceptedText_;
    acceptedText_ = editor_->text();
    const Edit edit = editBetween(before, acceptedText_, editor_->selection().active);
    // With a limit of 5, pasting "xyz" into the middle of "abcd" leaves room for one character:
    // the text becomes "abxcd". `setText` puts the cursor at the end, so it is moved back to 3,
    // behind the "x".
    if (const QString permitted = permittedPart(edit, style_); permitted != edit.inserted) {
        setText(edit.head + permitted + edit.tail);
        const int cursor = int(edit.head.size() + permitted.size());
        editor_->select({cursor, cursor});
    }
    // An insertion refused as a whole leaves the text as it was and raises nothing.
    if (acceptedText_ != before) raise(TextInput::CHANGE);
}

void TextBox::updateWidget() {
    QWidget& widget = editor_->widget();
    const Rect box = stageToWindow_.map(viewport_);
    if (showing()) widget.setGeometry(toQt(box).toRect());
    widget.setVisible(showing());
    if (QWidget* window = widget.parentWidget()) {
        if (focused_ && showing()) widget.setFocus();
        // Focus is taken away only if this widget holds it, so another one in the window keeps its
        // own.
        if (!focused_ && window->focusWidget() == &widget) window->setFocus();
    }
}

}  // namespace varnelt::inline platform
