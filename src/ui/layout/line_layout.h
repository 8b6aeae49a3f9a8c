#pragma once

#include <concepts>
#include <memory>
#include <variant>
#include <vector>

#include "platform/display/display_object.h"

namespace varnelt::ui {

/// What a layout places: anything with a position that it can set, and a displayed size. Layouts are such elements
/// too, so they nest.
template <class T>
concept ILayoutElement = requires(T& element, const T& shown, double at) {
    { shown.x() } -> std::convertible_to<double>;
    { shown.y() } -> std::convertible_to<double>;
    { shown.width() } -> std::convertible_to<double>;
    { shown.height() } -> std::convertible_to<double>;
    element.setX(at);
    element.setY(at);
};

/// Places elements along one axis, with the free space shared out into equal gaps. It measures them as they are
/// displayed, not by their bounds, and only when it is asked to: it does not follow their changes.
class LineLayout {
public:
    void add(std::shared_ptr<DisplayObject> element) { elements_.emplace_back(std::move(element)); }
    /// `nested` has been laid out already, and lasts for as long as this layout is used.
    void add(LineLayout& nested) { elements_.emplace_back(&nested); }

    void layout();

    double x() const { return position_.x; }
    double y() const { return position_.y; }
    /// Each lays out again.
    void setX(double x) { setPosition(x, y()); }
    void setY(double y) { setPosition(x(), y); }
    void setPosition(double x, double y);

    /// Along the axis, the given length; across it, the largest element of the last layout.
    double width() const { return isRow() ? length_ : breadth_; }
    double height() const { return isRow() ? breadth_ : length_; }

protected:
    enum class Axis { Horizontal, Vertical };

    LineLayout(Axis axis, double length, bool center, bool spread)
        : axis_(axis), length_(length), center_(center), spread_(spread) {}

private:
    using Element = std::variant<std::shared_ptr<DisplayObject>, LineLayout*>;

    bool isRow() const { return axis_ == Axis::Horizontal; }
    double extentOf(const Element& element, bool alongAxis) const;

    Axis axis_;
    double length_;
    bool center_;
    bool spread_;
    std::vector<Element> elements_;
    Point position_;
    double breadth_ = 0;
};

/// A row. `center` centres the elements on the tallest; `spread` leaves a gap at both ends too.
class HLayout : public LineLayout {
public:
    explicit HLayout(double width, bool center = false, bool spread = false)
        : LineLayout(Axis::Horizontal, width, center, spread) {}
};

/// A column. `center` centres the elements on the widest.
class VLayout : public LineLayout {
public:
    explicit VLayout(double height, bool center = false) : LineLayout(Axis::Vertical, height, center, false) {}
};

static_assert(ILayoutElement<DisplayObject> && ILayoutElement<LineLayout>);

}  // namespace varnelt::ui
