#pragma once

#include <QObject>
#include <memory>

#include "platform/text/text_editor.h"
#include "platform/text/text_input.h"

namespace varnelt::inline platform {

/// The widget behind a `TextInput`, in a window or off screen. Private to the platform.
///
/// It raises its input's events on the loop's next turn, never inside Qt's handling of a key: a listener may well
/// destroy the input.
class TextBox final : public QObject {
public:
    TextBox(TextInput& input, bool multiline);
    ~TextBox() override;

    TextInput& input() const { return input_; }
    TextEditor& editor() const { return *editor_; }

    void setText(const QString& text);
    const TextInputStyle& style() const { return style_; }
    void setStyle(TextInputStyle style);

    /// A null window keeps the box off screen.
    void setWindow(QWidget* window, const Matrix& stageToWindow);
    /// An empty rectangle hides the box.
    void place(const Rect& viewport);
    bool showing() const { return !viewport_.empty(); }
    const Rect& viewport() const { return viewport_; }

    /// Ours rather than Qt's, which has none off screen and none while the window is in the background.
    bool focused() const { return focused_; }
    void setFocused(bool focused);

    Result<BitmapData> snapshot(Size size) const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onEdit();
    void updateWidget();

    template <class Body, class... Args>
    void raise(const Event<Body>& event, Args... body);

    TextInput& input_;
    TextInputStyle style_;
    Rect viewport_;
    Matrix stageToWindow_;
    QString acceptedText_;
    bool focused_ = false;
    std::unique_ptr<TextEditor> editor_;
};

}  // namespace varnelt::inline platform
