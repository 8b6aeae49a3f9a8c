/*
 * Copies a fill's values into a colour panel's model and keeps a pointer to the fill itself, which
 * must therefore outlive its use through the model.
 */
#include "tools/common/color_complex_model.h"

namespace varnelt::tools {

void ColorComplexModel::readFill(document::Fill& source, bool withPattern) {
    color = source.color;
    alphas = source.alphas();
    ratios = source.ratios;
    colors = source.colors();
    gradientType = source.gradientType;
    angle = source.angle();
    fillType = source.type;
    fill = &source;
    if (withPattern && source.type == document::FillType::PATTERN) patternId = source.patternId.value_or(0);
    if (colors.empty()) {
        // Fills the model's copies only. Ratios run from 0 to 255, so 128 puts the middle colour
        // about halfway.
        colors = {0x000000, 0xABCDEF, 0xFFFFFF};
        ratios = {0, 128, 255};
    }
}

}  // namespace varnelt::tools
