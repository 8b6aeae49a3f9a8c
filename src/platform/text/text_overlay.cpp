/*
 * Keeps weak references to text boxes in the order they were added, which the searches below read
 * as bottom to top. Every pass goes through `boxes()`, which holds the living boxes for as long as
 * it runs. Taps and typed characters become Qt events sent straight to the chosen box's editor,
 * once `focus` has settled who has the focus.
 */
#include "platform/text/text_overlay.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/runtime.h"
#include "platform/text/text_box.h"

namespace varnelt::inline platform {

void TextOverlay::add(const std::shared_ptr<TextBox>& box) {
    // Expired entries leave the list only here; elsewhere `boxes()` skips them.
    std::erase_if(boxes_, [](const auto& weak) { return weak.expired(); });
    boxes_.push_back(box);
    box->setWindow(window_, stageToWindow_);
}

void TextOverlay::setWindow(QWidget* window, const Matrix& stageToWindow) {
    window_ = window;
    stageToWindow_ = stageToWindow;
    for (const auto& box : boxes()) box->setWindow(window, stageToWindow);
}

std::vector<TextInput*> TextOverlay::showing() const {
    std::vector<TextInput*> inputs;
    for (const auto& box : boxes()) {
        if (box->showing()) inputs.push_back(&box->input());
    }
    return inputs;
}

void TextOverlay::focus(TextBox* box) {
    for (const auto& other : boxes()) {
        // The others let go first, so two boxes are never left focused together.
        if (other.get() != box) other->setFocused(false);
    }
    if (box) box->setFocused(true);
}

bool TextOverlay::hasFocus() const {
    return std::ranges::any_of(boxes(), [](const auto& box) { return box->showing() && box->focused(); });
}

QWidget* TextOverlay::widgetForKeys() {
    TextBox* chosen = nullptr;
    for (const auto& box : boxes()) {
        // Later boxes replace earlier ones until a focused one is chosen: of A, B, C with B
        // focused, B stays; with none focused, C wins.
        if (box->showing() && !(chosen && chosen->focused())) chosen = box.get();
    }
    if (!chosen) return nullptr;
    focus(chosen);
    return &chosen->editor().widget();
}

bool TextOverlay::tap(Point stagePosition) {
    TextBox* tapped = nullptr;
    for (const auto& box : boxes()) {
        // No break: where boxes overlap, the last added wins.
        if (box->viewport().contains(stagePosition)) tapped = box.get();
    }
    focus(tapped);
    if (!tapped) return false;

    // An offset, so mapped as a vector: (130, 50) against a corner at (100, 40) gives (30, 10), or
    // (60, 20) at a scale of 2.
    const Point local = stageToWindow_.mapVector(stagePosition - tapped->viewport().topLeft());
    const QPointF position(local.x, local.y);
    QMouseEvent press(QEvent::MouseButtonPress, position, position, Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, position, position, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&tapped->editor().surface(), &press);
    QCoreApplication::sendEvent(&tapped->editor().surface(), &release);
    return true;
}

bool TextOverlay::type(std::string_view character) {
    QWidget* widget = widgetForKeys();
    if (!widget) return false;
    const int key = character == "\n" ? Qt::Key_Return : character == "\b" ? Qt::Key_Backspace : Qt::Key_unknown;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // Other characters travel in the event's text alone.
        QKeyEvent event(type, key, Qt::NoModifier, QString::fromUtf8(character.data(), qsizetype(character.size())));
        QCoreApplication::sendEvent(widget, &event);
    }
    return true;
}

std::vector<std::shared_ptr<TextBox>> TextOverlay::boxes() const {
    std::vector<std::shared_ptr<TextBox>> alive;
    for (const auto& weak : boxes_) {
        if (auto box = weak.lock()) alive.push_back(std::move(box));
    }
    return alive;
}

TextOverlay& textOverlay() {
    return runtime().instanceOf<TextOverlay>();
}

}  // namespace varnelt::inline platform
