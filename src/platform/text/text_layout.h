#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/account.h"
#include "platform/text/text_field.h"
#include "platform/text/typeface.h"

namespace varnelt::inline platform {

class VectorPicture;

/// Where the lines of a text field's text lie, in the field's pixels. Private to the platform.
class TextLayout {
public:
    /// Lines are aligned in a field of `fieldWidth`, or among themselves when there is none. Wrapping needs one.
    TextLayout(const std::string& text, const TextFormat& format, std::optional<double> fieldWidth, bool wordWrap);

    const std::vector<TextLine>& lines() const { return lines_; }
    /// Without the gutters.
    Size size() const { return size_; }
    std::optional<Rect> charBounds(int index) const;

    std::shared_ptr<const VectorPicture> picture(Color color, std::optional<Rect> clip) const;

private:
    /// What drawing needs of a line beyond its `TextLine`.
    struct Shaping {
        Typeface::Line line;
        double hanging = 0;  ///< The width of the spaces at which it was wrapped. They do not count for alignment.
    };

    void addParagraph(const QString& text, int firstIndex, bool endsInBreak, std::optional<double> wrapWidth);
    void place(const TextFormat& format, std::optional<double> fieldWidth);

    /// The lines and their shaping, to the account of the work that laid them out.
    Charge charge_;
    std::shared_ptr<const Typeface> typeface_;
    double scale_;
    std::vector<TextLine> lines_;
    std::vector<Shaping> shapings_;
    Size size_;
};

}  // namespace varnelt::inline platform
