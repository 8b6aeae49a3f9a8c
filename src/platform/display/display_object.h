#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/core/object.h"

namespace varnelt::inline platform {

class Account;

class Painter;
class Sprite;

/// Raised on an object, and then on everything inside it, within the call that connects it to the stage.
inline constexpr Event<> ADDED_TO_STAGE{"addedToStage"};
/// Raised likewise, right after the object was taken off the stage.
inline constexpr Event<> REMOVED_FROM_STAGE{"removedFromStage"};

/// A node of the display list. It is always held by `std::shared_ptr`; its parent is one of the holders.
/// Setters ignore NaN and infinity.
class DisplayObject : public Object {
public:
    ~DisplayObject() override;

    Sprite* parent() const { return parent_; }
    bool onStage() const { return onStage_; }
    /// May release the last holder of this object, unless a dispatch or the caller keeps one.
    void removeFromParent();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The words that a user reads on this object. Text that was flattened into pixels is given them by hand.
    virtual std::string label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

    double x() const { return matrix_.tx; }
    double y() const { return matrix_.ty; }
    Point position() const { return {x(), y()}; }
    void setX(double x) { setPosition(x, y()); }
    void setY(double y) { setPosition(x(), y); }
    void setPosition(double x, double y);
    void setPosition(Point position) { setPosition(position.x, position.y); }

    /// A negative scale mirrors.
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double scale) { setScale(scale, scaleY_); }
    void setScaleY(double scale) { setScale(scaleX_, scale); }
    void setScale(double scale) { setScale(scale, scale); }
    void setScale(double scaleX, double scaleY);

    /// Degrees clockwise, kept within -180..180.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);

    /// From this object's coordinates to its parent's. Setting it updates scale and rotation; a mirroring matrix
    /// reads as a negative `scaleY`.
    const Matrix& matrix() const { return matrix_; }
    void setMatrix(const Matrix& matrix);

    /// The transformed bounds in the parent, hidden and alpha-0 children included. Writing them changes the scale.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double width);
    virtual void setHeight(double height);
    void setSize(double width, double height);

    /// Clamped to 0..1.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& transform);
    /// Shows every pixel in one colour with its own alpha; no colour restores the object's own.
    void setTint(std::optional<Color> color);

    /// Shows only this part of the content, moved so that its top left lies on the object's origin. It clips touches
    /// too, and the object measures as large as the rectangle.
    const std::optional<Rect>& scrollRect() const { return scrollRect_; }
    void setScrollRect(std::optional<Rect> rect);

    /// Shows this object only as far as `mask` has alpha; touches are limited to the mask's content. A mask is not
    /// drawn itself. One that has a parent lies where the display list puts it; one without lies in the coordinates
    /// of this object's parent. It must not be an ancestor of this object.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return masked_ != nullptr; }
    /// From the mask's content to this object's content.
    Matrix maskMatrix() const;

    /// From the content's coordinates to the parent's: the scroll rectangle's shift, and then `matrix()`.
    Matrix contentMatrix() const;
    /// From the content's coordinates to those of the stage, or of the topmost ancestor's would-be parent.
    Matrix globalMatrix() const;
    Matrix matrixTo(const DisplayObject& space) const;
    Point localToGlobal(Point point) const { return globalMatrix().map(point); }
    Point globalToLocal(Point point) const { return globalMatrix().inverted().map(point); }

    /// The bounds in the object's own coordinates; all zero when it has no content.
    Rect localBounds() const;
    Rect boundsIn(const DisplayObject& space) const;
    Rect boundsInParent() const;

    /// Where the first finger is, or last was, in this object's coordinates.
    Point pointer() const;

    // What each kind of object supplies to the renderer and to hit testing. Neither includes children.

    virtual void paint(Painter&) const {}
    virtual bool contentContains(Point point) const;

protected:
    DisplayObject() = default;

    /// Around the content, children included. The result is kept until `invalidateBounds`.
    virtual std::optional<Rect> measure() const = 0;
    /// The content has another size: measure again, here and in every ancestor, and repaint.
    void invalidateBounds();
    /// The content looks different.
    void invalidatePicture();

private:
    friend class Sprite;
    friend class Stage;

    const std::optional<Rect>& cachedBounds() const;
    void composeMatrix();
    void placementChanged();

    // The two links upward are plain pointers; the holder clears them when it lets go.
    Sprite* parent_ = nullptr;
    DisplayObject* masked_ = nullptr;
    std::shared_ptr<DisplayObject> mask_;

    Matrix matrix_;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double rotation_ = 0;
    double alpha_ = 1;
    ColorTransform colorTransform_;
    std::optional<Rect> scrollRect_;
    std::string name_;
    std::string label_;
    mutable std::optional<Rect> bounds_;
    mutable bool boundsValid_ = false;
    bool visible_ = true;
    bool onStage_ = false;
};

/// A display object that can be the target of a touch. Bitmaps and shapes cannot: they count for their container.
class InteractiveObject : public DisplayObject {
public:
    /// While it is off, touches pass through the object's own content. Its interactive children still take theirs.
    bool touchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

    /// What a touch, a wheel or a gesture on this object or inside it works for: the work that it starts is charged to
    /// `account`, each input a turn of its own (`ChargedTurn`). By default, the nearest container's.
    void chargeInputTo(std::shared_ptr<Account> account) { inputAccount_ = std::move(account); }
    /// Of this object, or of the nearest container that has one; null for none.
    std::shared_ptr<Account> inputAccount() const;

private:
    bool touchEnabled_ = true;
    std::shared_ptr<Account> inputAccount_;
};

}  // namespace varnelt::inline platform
