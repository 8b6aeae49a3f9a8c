#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/display/graphics.h"

namespace varnelt::inline platform {

/// A container, with a vector drawing of its own under its children. Later children lie above earlier ones.
class Sprite : public InteractiveObject {
public:
    Sprite();
    ~Sprite() override;

    /// Takes the child from its old parent; adding it again raises it to the top. Returns the child.
    template <class T>
    std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        addChildAt(child, numChildren());
        return child;
    }
    /// The index is clamped to the places that exist.
    void addChildAt(std::shared_ptr<DisplayObject> child, int index);
    /// Does nothing for an object that is not a child.
    void removeChild(DisplayObject& child);
    void removeChildren();

    const std::vector<std::shared_ptr<DisplayObject>>& displayChildren() const { return children_; }
    int numChildren() const { return static_cast<int>(children_.size()); }
    std::optional<int> childIndex(const DisplayObject& child) const;
    std::shared_ptr<DisplayObject> childByName(std::string_view name) const;
    /// Whether `object` is this container or lies anywhere inside it.
    bool contains(const DisplayObject& object) const;

    Graphics& graphics() { return graphics_; }

    /// While it is off, a touch on anything inside counts as a touch on this container.
    bool touchChildren() const { return touchChildren_; }
    void setTouchChildren(bool enabled) { touchChildren_ = enabled; }

    void paint(Painter& painter) const override;
    bool contentContains(Point point) const override { return graphics_.contains(point); }

protected:
    std::optional<Rect> measure() const override;

private:
    void detach(DisplayObject& child);
    static void updateStagePresence(const std::shared_ptr<DisplayObject>& object);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    Graphics graphics_;
    bool touchChildren_ = true;
};

/// A vector drawing that is never itself the target of a touch.
class Shape : public DisplayObject {
public:
    Shape();

    Graphics& graphics() { return graphics_; }

    void paint(Painter& painter) const override;
    bool contentContains(Point point) const override { return graphics_.contains(point); }

protected:
    std::optional<Rect> measure() const override { return graphics_.bounds(); }

private:
    Graphics graphics_;
};

}  // namespace varnelt::inline platform
