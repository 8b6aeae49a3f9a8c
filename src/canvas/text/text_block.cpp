/*
 * Lays the text out twice: first as given, to learn its lines, then with the spaces put round each
 * of them. The second layout is measured into one box per line, which the base class draws at the
 * inner scale.
 */
#include "canvas/text/text_block.h"

namespace varnelt::canvas {

void TextBlock::setFormat(const TextFormat& format) {
    field().setFormat(format);
    setFontSize(format.size);
}

Result<void> TextBlock::invalidate() {
    TextField& text = field();
    text.setText(text_);
    const std::string before(std::max(leftSpace, 0), ' ');
    const std::string after(std::max(rightSpace, 0), ' ');
    std::string padded;
    for (std::size_t i = 0; i < text.lines().size(); ++i) {
        const std::string& line = text.lines()[i].text;
        if (i > 0) padded += '\n';
        // Without a line break, `find` gives `npos` and the whole line is taken.
        padded.append(before).append(line, 0, line.find('\n')).append(after);
    }
    text.setText(padded);

    // Each line keeps the field's gutters beside it, where glyphs that overhang their advance still show.
    const double k = fontSizeK();
    const double fieldWidth = text.textWidth() + 2 * TextField::GUTTER;
    const auto& lines = text.lines();
    std::vector<LineSpec> specs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const double width = std::min(fieldWidth, line.width) + offsetW * k + 2 * TextField::GUTTER;
        // Only the last line is made taller by `offsetH`; `offsetW` widens each of them.
        const double height = line.height + (i + 1 == lines.size() ? offsetH * k : 0);
        specs.push_back({{line.x - TextField::GUTTER - offsetX * k, line.y}, {width, height}});
    }
    return renderLines(specs, innerScale_, 0);
}

}  // namespace varnelt::canvas
