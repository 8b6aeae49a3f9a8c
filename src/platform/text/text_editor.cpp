/*
 * Puts QLineEdit and QTextEdit behind one interface, so that a caller chooses between them once,
 * in `make`, and then treats them alike. Text and selection live in the Qt widget itself. Its
 * textChanged signal is tied to the given callback, which therefore also runs when `setText`
 * changes the text. A style goes through `applyCommonStyle` first, and each class then adds what
 * its own widget needs.
 */
#include "platform/text/text_editor.h"

#include <QLineEdit>
#include <QLocale>
#include <QTextEdit>
#include <limits>

#include "platform/core/arithmetic.h"
#include "platform/text/font_registry.h"
#include "platform/text/text_input.h"

namespace varnelt::inline platform {
namespace {

// QColor ignores the alpha of a QRgb, so both colours are opaque although their top byte is zero.
constexpr QRgb SELECTION_COLOR = 0x3B82D6;
constexpr QRgb SELECTED_TEXT_COLOR = 0xFFFFFF;

Qt::Alignment alignmentOf(TextAlign align) {
    if (align == TextAlign::Center) return Qt::AlignHCenter;
    return align == TextAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
}

// Qt words the first two as prohibitions, so they are the inverse of the style's flags:
// autoCorrect false sets ImhNoPredictiveText. The default keyboard sets none of the other three.
Qt::InputMethodHints hintsOf(const TextInputStyle& style) {
    Qt::InputMethodHints hints;
    hints.setFlag(Qt::ImhNoAutoUppercase, !style.autoCapitalize);
    hints.setFlag(Qt::ImhNoPredictiveText, !style.autoCorrect);
    hints.setFlag(Qt::ImhPreferNumbers, style.keyboard == TextInputStyle::Keyboard::Number);
    hints.setFlag(Qt::ImhEmailCharactersOnly, style.keyboard == TextInputStyle::Keyboard::Email);
    hints.setFlag(Qt::ImhUrlCharactersOnly, style.keyboard == TextInputStyle::Keyboard::Url);
    return hints;
}

void applyCommonStyle(QWidget& widget, const TextInputStyle& style, double scale) {
    QFont font = qtFont(style.format);
    // Qt rejects a pixel size of zero or less, hence the floor of 1: size 12 at scale 1.5 gives
    // 18, while at scale 0.01 it rounds to 0 and becomes 1.
    font.setPixelSize(std::max(1, roundHalfUp(style.format.size * scale)));
    widget.setFont(font);

    // Starts from the widget's palette, so that roles not set here keep their colours.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, QColor(style.format.color));
    palette.setColor(QPalette::PlaceholderText, QColor(style.hintColor));
    palette.setColor(QPalette::Highlight, QColor(SELECTION_COLOR));
    palette.setColor(QPalette::HighlightedText, QColor(SELECTED_TEXT_COLOR));
    widget.setPalette(palette);

    // The call replaces all hints. QTextEdit marks itself as multi-line, and that flag has to be
    // carried over for input methods to know that Enter breaks a line.
    widget.setInputMethodHints(widget.inputMethodHints() & Qt::ImhMultiLine ? hintsOf(style) | Qt::ImhMultiLine
                                                                            : hintsOf(style));
    widget.setLocale(style.locale.empty() ? QLocale() : QLocale(QString::fromStdString(style.locale)));
}

class LineEditor final : public TextEditor {
public:
    explicit LineEditor(std::function<void()> onEdit) {
        edit_.setFrame(false);
        // By default QLineEdit cuts text at 32767 characters, even text that the program sets.
        edit_.setMaxLength(std::numeric_limits<int>::max());
        QObject::connect(&edit_, &QLineEdit::textChanged, std::move(onEdit));
    }

    QWidget& widget() override { return edit_; }
    QWidget& surface() override { return edit_; }
    QString text() const override { return edit_.text(); }
    void setText(const QString& text) override { edit_.setText(text); }

    // QLineEdit reports a selection's ends in text order, so the anchor is the end where the
    // cursor is not: with 2 to 5 selected and the cursor at 2, the anchor is 5. Without a
    // selection its start is -1, hence the early return.
    Selection selection() const override {
        const int active = edit_.cursorPosition();
        if (!edit_.hasSelectedText()) return {active, active};
        return {active == edit_.selectionStart() ? edit_.selectionEnd() : edit_.selectionStart(), active};
    }

    void select(Selection selection) override {
        // This also drops an old selection, which is all that a bare caret needs.
        edit_.setCursorPosition(selection.active);
        if (selection.anchor != selection.active) {
            // A negative length selects backwards and leaves the cursor at the lower end: anchor 5
            // and active 2 become a start of 5 and a length of -3.
            edit_.setSelection(selection.anchor, selection.active - selection.anchor);
        }
    }

    void applyStyle(const TextInputStyle& style, double scale) override {
        applyCommonStyle(edit_, style, scale);
        edit_.setAlignment(alignmentOf(style.format.align) | Qt::AlignVCenter);
        edit_.setReadOnly(!style.editable);
        edit_.setEchoMode(style.password ? QLineEdit::Password : QLineEdit::Normal);
        edit_.setPlaceholderText(QString::fromStdString(style.hint));
    }

private:
    QLineEdit edit_;
};

class BlockEditor final : public TextEditor {
public:
    explicit BlockEditor(std::function<void()> onEdit) {
        edit_.setFrameShape(QFrame::NoFrame);
        edit_.setAcceptRichText(false);
        // Tab moves the focus on, as in a QLineEdit, instead of entering a tab.
        edit_.setTabChangesFocus(true);
        edit_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(&edit_, &QTextEdit::textChanged, std::move(onEdit));
    }

    QWidget& widget() override { return edit_; }
    // A scroll area receives the mouse on its viewport.
    QWidget& surface() override { return *edit_.viewport(); }
    QString text() const override { return edit_.toPlainText(); }
    void setText(const QString& text) override { edit_.setPlainText(text); }
    Selection selection() const override { return {edit_.textCursor().anchor(), edit_.textCursor().position()}; }

    void select(Selection selection) override {
        // This is a copy, so the editor changes only at setTextCursor. The first setPosition moves
        // both ends, the second only the active one.
        QTextCursor cursor = edit_.textCursor();
        cursor.setPosition(selection.anchor);
        cursor.setPosition(selection.active, QTextCursor::KeepAnchor);
        edit_.setTextCursor(cursor);
    }

    void applyStyle(const TextInputStyle& style, double scale) override {
        applyCommonStyle(edit_, style, scale);
        QTextDocument& document = *edit_.document();
        // The document's default option reaches all paragraphs, where QTextEdit::setAlignment
        // would align only the current one.
        QTextOption option = document.defaultTextOption();
        option.setAlignment(alignmentOf(style.format.align));
        document.setDefaultTextOption(option);
        // The inset of a `TextField`, in widget pixels: 2 at scale 1.5 gives 3.
        document.setDocumentMargin(TextField::GUTTER * scale);
        edit_.setReadOnly(!style.editable);
        edit_.setPlaceholderText(QString::fromStdString(style.hint));
    }

private:
    QTextEdit edit_;
};

}  // namespace

std::unique_ptr<TextEditor> TextEditor::make(bool multiline, std::function<void()> onEdit) {
    if (multiline) return std::make_unique<BlockEditor>(std::move(onEdit));
    return std::make_unique<LineEditor>(std::move(onEdit));
}

}  // namespace varnelt::inline platform
