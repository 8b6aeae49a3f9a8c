#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/display_object.h"

namespace varnelt::inline platform {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = "_sans";  ///< A name known to `Fonts`; any other shows as "_sans".
    double size = 12;            ///< Pixels to the em.
    Color color = 0x000000;
    bool bold = false;
    bool italic = false;
    TextAlign align = TextAlign::Left;
    double leading = 0;  ///< Pixels between lines.
};

struct TextLine {
    std::string text;    ///< With the break that ends it, always as "\n".
    int firstIndex = 0;  ///< In UTF-16 units, like every index and length of text.
    double x = 0;        ///< Its top left in the field, gutter included.
    double y = 0;
    double width = 0;  ///< Trailing spaces included.
    /// Ascent and descent, without the leading. They grow beyond the font's own for a glyph that would not fit.
    double height = 0;
    double ascent = 0;
    double descent = 0;
};

/// The length of UTF-8 text in UTF-16 units.
int textLength(std::string_view text);

/// Plain UTF-8 text in one format. CR, LF and CRLF all break lines. Glyphs are unhinted and scale linearly; those that
/// the font lacks come from the host's fonts.
class TextField : public InteractiveObject {
public:
    /// The margin on each side of the text.
    static constexpr double GUTTER = 2;

    explicit TextField(TextFormat format = {}, std::string text = {});
    ~TextField() override;

    const std::string& text() const;
    void setText(std::string text);
    const TextFormat& format() const;
    void setFormat(TextFormat format);
    void setTextColor(Color color);

    /// On at first: the field is as large as its text and the gutters, but for the width of one that wraps.
    /// Off, it has the size that it was given, and cuts off what does not fit.
    void setAutoSize(bool autoSize);
    /// Off at first. On, lines break at the field's width: between words, and inside a word that is too long.
    void setWordWrap(bool wordWrap);

    /// They size the field, not its scale.
    void setWidth(double width) override;
    void setHeight(double height) override;

    /// Without the gutters.
    double textWidth() const;
    double textHeight() const;
    /// At least one, even without text.
    const std::vector<TextLine>& lines() const;
    /// None for a line break and past the end.
    std::optional<Rect> charBounds(int index) const;

    std::string label() const override { return text(); }
    void paint(Painter& painter) const override;

protected:
    std::optional<Rect> measure() const override;

private:
    void invalidateLayout();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace varnelt::inline platform
