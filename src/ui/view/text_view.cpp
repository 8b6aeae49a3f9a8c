/*
 * Puts a text field into a static view: the constructor makes and fills it, and the draw sets its
 * wrapping and adds it.
 */
#include "ui/view/text_view.h"

#include <cmath>

namespace varnelt::ui {

TextView::TextView(std::string text, const TextStyle& style)
    : field_(context::TextfieldFactory::createDevice({.color = style.color,
                                                      .size = std::trunc(style.size),
                                                      .font = style.font,
                                                      .bold = style.bold,
                                                      .centered = style.center,
                                                      .leading = style.leading})) {
    field_->setText(std::move(text));
}

void TextView::onDraw(bool propagate) {
    if (boundsWidth() != MEASURED) {
        field_->setWordWrap(true);
        field_->setWidth(boundsWidth());
    }
    // Comes before the base's draw, which may flatten the view and would otherwise picture it
    // without the text.
    addChild(field_);
    StaticView::onDraw(propagate);
}

}  // namespace varnelt::ui
