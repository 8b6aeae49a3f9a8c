/*
 * Finds what a touch lands on by walking down the display tree from the stage, topmost child
 * first, and mapping the point into each object's own coordinates on the way. `hitInParent` rules
 * out what cannot be hit there, and `hitInside` looks at children and content. A `Hit` keeps
 * whether there was content apart from who takes the touch.
 */
#include "platform/input/hit_test.h"

#include <ranges>

#include "platform/display/stage.h"

namespace varnelt::inline platform {
namespace {

struct Hit {
    bool content = false;
    /// Null while the content still looks for a container to count for.
    InteractiveObject* target = nullptr;
};

Hit hitInParent(DisplayObject& object, Point point);

/// `point` is in the coordinates of the object's content.
Hit hitInside(DisplayObject& object, Point point) {
    bool content = false;
    if (const auto* container = dynamic_cast<const Sprite*>(&object)) {
        const auto& children = container->displayChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            const Hit hit = hitInParent(**child, point);
            // Content without a target does not end the search: a bitmap over a button lets the
            // loop go on to the button. With nothing under it, the bitmap counts as this
            // container's content.
            if (hit.target && container->touchChildren()) return hit;
            content = content || hit.content;
        }
    }
    if (!content && !object.contentContains(point)) return {};
    auto* interactive = dynamic_cast<InteractiveObject*>(&object);
    return {true, interactive && interactive->touchEnabled() ? interactive : nullptr};
}

bool maskLetsThrough(const DisplayObject& object, Point point) {
    if (!object.mask()) return true;
    const Matrix fromMask = object.maskMatrix();
    // Calls `hitInside` because `hitInParent` turns masks away. A mask scaled to nothing lets no
    // point through.
    return fromMask.determinant() != 0 && hitInside(*object.mask(), fromMask.inverted().map(point)).content;
}

Hit hitInParent(DisplayObject& object, Point point) {
    if (!object.visible() || object.isMask() || object.matrix().determinant() == 0) return {};
    const Point local = object.contentMatrix().inverted().map(point);
    if (object.scrollRect() && !object.scrollRect()->contains(local)) return {};
    return maskLetsThrough(object, local) ? hitInside(object, local) : Hit{};
}

}  // namespace

std::shared_ptr<InteractiveObject> touchTargetAt(Point stagePosition) {
    const bool onStage =
        Rect{0, 0, double(stage().stageWidth()), double(stage().stageHeight())}.contains(stagePosition);
    InteractiveObject* target = onStage ? hitInside(stage(), stagePosition).target : nullptr;
    return (target ? *target : stage()).shared<InteractiveObject>();
}

}  // namespace varnelt::inline platform
