/*
 * Gives a text its starting gradient and guards the values that must change together or stay in
 * range.
 */
#include "document/style/styled_text.h"

#include <algorithm>

#include "catalog/items/item_models.h"

namespace varnelt::document {

StyledText::StyledText() {
    fill.colorsOriginal = {0xFFFFFF, 0xB4DBFC, 0x000000};
}

void StyledText::setFont(std::shared_ptr<catalog::FontModel> item) {
    // The name and id are read before the move empties `item`, which must not be null.
    font = item->fontName();
    fontID = item->id();
    fontModel = std::move(item);
}

void StyledText::setLeading(double leading) {
    leading_ = std::max(-1.0, leading);
}

void StyledText::setDefaultPattern(int id) {
    if (!fill.patternId) fill.patternId = id;
}

}  // namespace varnelt::document
