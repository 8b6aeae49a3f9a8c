/*
 * Keeps the tree of display objects: a container holds its children by shared pointers, each child
 * points back through a plain `parent_`, and the two sides are changed together. Adding and
 * removing alter the tree first and then hand the moved subtree to `updateStagePresence`, which
 * calls listeners last because they may move or release objects. Measuring merges the container's
 * own drawing with its children, while painting covers the drawing alone.
 */
#include "platform/display/sprite.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "platform/display/painter.h"

namespace varnelt::inline platform {
namespace {

void paintFigures(Painter& painter, const Graphics& graphics) {
    for (const Figure& figure : graphics.figures()) painter.drawFigure(figure);
}

}  // namespace

Sprite::Sprite() : graphics_([this] { invalidateBounds(); }) {}

// Children may be held elsewhere and outlive this container, so their back pointers must not be
// left dangling.
Sprite::~Sprite() {
    for (const auto& child : children_) child->parent_ = nullptr;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a copy, since the list it leaves may be all that holds it
void Sprite::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    const auto* container = dynamic_cast<const Sprite*>(child.get());
    // `contains` is also true of the container itself, so adding a sprite to itself is refused
    // along with longer cycles.
    if (!child || (container && container->contains(*this))) {
        throw std::invalid_argument("A child must exist, and must not contain its parent");
    }
    // Listeners called below may drop the last outside reference to this container.
    const auto alive = weak_from_this().lock();
    if (child->parent_ != this) child->removeFromParent();
    // A child already here is taken out without stage events, so a mere change of order stays
    // silent. The index is clamped only afterwards: with three children `addChild` passes 3, two
    // remain, and 2 is the top.
    if (child->parent_) child->parent_->detach(*child);

    children_.insert(children_.begin() + std::clamp(index, 0, numChildren()), child);
    child->parent_ = this;
    invalidateBounds();
    updateStagePresence(child);
}

void Sprite::removeChild(DisplayObject& child) {
    if (child.parent_ != this) return;
    // Detaching may drop the last other reference, yet the child must still be told. Nothing
    // touches this container once listeners run.
    const auto kept = child.shared<DisplayObject>();
    detach(child);
    updateStagePresence(kept);
}

void Sprite::removeChildren() {
    const auto alive = weak_from_this().lock();
    // A copy, since listeners may change `children_`; `removeChild` skips a child that has moved
    // elsewhere meanwhile.
    for (const auto& child : std::vector(children_)) removeChild(*child);
}

void Sprite::detach(DisplayObject& child) {
    child.parent_ = nullptr;
    children_.erase(children_.begin() + childIndex(child).value());
    invalidateBounds();
}

void Sprite::updateStagePresence(const std::shared_ptr<DisplayObject>& object) {
    // First the whole subtree learns where it is, so that listeners see a consistent tree. They may move things again:
    // whoever is no longer in the state that it was to be told of has been told the newer one meanwhile.
    const bool onStage = object->parent_ && object->parent_->onStage_;
    std::vector<std::shared_ptr<DisplayObject>> changed;
    // Without memory to list them all, the subtree is still marked whole; only those listed are told.
    bool listing = true;
    const auto mark = [&](const auto& self, const std::shared_ptr<DisplayObject>& node) -> void {
        // A node already in the new state ends the descent, as its subtree shares that state.
        if (std::exchange(node->onStage_, onStage) == onStage) return;
        try {
            if (listing) changed.push_back(node);
        } catch (const std::bad_alloc&) {
            listing = false;
        }
        if (const auto* container = dynamic_cast<const Sprite*>(node.get())) {
            for (const auto& child : container->children_) self(self, child);
        }
    };
    mark(mark, object);
    for (const auto& node : changed) {
        if (node->onStage_ == onStage) node->dispatch(onStage ? ADDED_TO_STAGE : REMOVED_FROM_STAGE);
    }
}

std::optional<int> Sprite::childIndex(const DisplayObject& child) const {
    const auto found = std::ranges::find(children_, &child, &std::shared_ptr<DisplayObject>::get);
    if (found == children_.end()) return std::nullopt;
    return static_cast<int>(found - children_.begin());
}

// Of several children with the same name, the lowest is returned.
std::shared_ptr<DisplayObject> Sprite::childByName(std::string_view name) const {
    const auto found = std::ranges::find(children_, name, &DisplayObject::name);
    return found == children_.end() ? nullptr : *found;
}

bool Sprite::contains(const DisplayObject& object) const {
    const DisplayObject* ancestor = &object;
    while (ancestor && ancestor != this) ancestor = ancestor->parent_;
    return ancestor != nullptr;
}

// Stays empty when neither the drawing nor a child has bounds.
std::optional<Rect> Sprite::measure() const {
    std::optional<Rect> bounds = graphics_.bounds();
    for (const auto& child : children_) {
        if (!child->cachedBounds()) continue;
        const Rect childBounds = child->boundsInParent();
        bounds = bounds ? bounds->united(childBounds) : childBounds;
    }
    return bounds;
}

void Sprite::paint(Painter& painter) const {
    paintFigures(painter, graphics_);
}

Shape::Shape() : graphics_([this] { invalidateBounds(); }) {}

void Shape::paint(Painter& painter) const {
    paintFigures(painter, graphics_);
}

}  // namespace varnelt::inline platform
