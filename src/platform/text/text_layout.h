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
    /// The same lines as `shaped` at another size or alignment, without shaping them again: exactly what laying out
    /// its text anew would give. Only for a layout that `rescales` to `format`.
    TextLayout(const TextLayout& shaped, const TextFormat& format, std::optional<double> fieldWidth);
    /// Whether the lines of this layout, which did not wrap, serve `format` of the same text: a text that does not
    /// wrap breaks into the same lines at every size, and is measured once for all sizes.
    bool rescales(const std::string& text, const TextFormat& format, bool wordWrap) const;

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
        /// The same two in the typeface's units, for the layout at another size.
        Typeface::Extent extent;
        double hangingUnits = 0;
    };

    void addLine(std::string text, int firstIndex, const Shaping& shaping);

    void addParagraph(const QString& text, int firstIndex, bool endsInBreak, std::optional<double> wrapWidth);
    void place(const TextFormat& format, std::optional<double> fieldWidth);

    /// The lines and their shaping, to the account of the work that laid them out.
    Charge charge_;
    std::shared_ptr<const Typeface> typeface_;
    double scale_;
    std::string text_;
    bool wrapped_ = false;
    std::vector<TextLine> lines_;
    std::vector<Shaping> shapings_;
    Size size_;
};

}  // namespace varnelt::inline platform
