/*
 * Lays elements out in two passes: the first measures the free length and the largest breadth, the
 * second places each element after the last.
 */
#include "ui/layout/line_layout.h"

#include <algorithm>

#include "platform/core/arithmetic.h"

namespace varnelt::ui {

void LineLayout::setPosition(double x, double y) {
    position_ = {x, y};
    layout();
}

double LineLayout::extentOf(const Element& element, bool alongAxis) const {
    return std::visit([&](const auto& each) { return isRow() == alongAxis ? each->width() : each->height(); }, element);
}

void LineLayout::layout() {
    double free = length_;
    breadth_ = 0;
    for (const Element& element : elements_) {
        free -= extentOf(element, true);
        breadth_ = std::max(breadth_, extentOf(element, false));
    }
    // Three elements have two gaps between them, or four when spread: a length of 100 with 40
    // taken gives gaps of 30 or 15. A lone unspread element has none, which the next line keeps
    // from dividing by zero.
    const int gaps = static_cast<int>(elements_.size()) + (spread_ ? 1 : -1);
    const double gap = gaps > 0 ? free / gaps : 0;

    double along = spread_ ? gap : 0;
    for (const Element& element : elements_) {
        const double across = center_ ? halve(breadth_ - extentOf(element, false)) : 0;
        const Point place = position_ + (isRow() ? Point{along, across} : Point{across, along});
        std::visit([&](const auto& each) { each->setPosition(place.x, place.y); }, element);
        along += extentOf(element, true) + gap;
    }
}

}  // namespace varnelt::ui
