#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace varnelt::inline platform {

struct TextInputStyle;

/// One face for Qt's one-line and many-line text widgets, without frame or background. Private to the platform.
class TextEditor {
public:
    struct Selection {
        int anchor = 0;
        int active = 0;
    };

    /// `onEdit` runs after the text may have changed, whoever changed it.
    static std::unique_ptr<TextEditor> make(bool multiline, std::function<void()> onEdit);
    virtual ~TextEditor() = default;

    virtual QWidget& widget() = 0;
    /// The part of the widget that takes the mouse.
    virtual QWidget& surface() = 0;

    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual Selection selection() const = 0;
    /// Both ends lie inside the text.
    virtual void select(Selection selection) = 0;
    /// `scale` is the widget's pixels to one of the stage's.
    virtual void applyStyle(const TextInputStyle& style, double scale) = 0;
};

}  // namespace varnelt::inline platform
