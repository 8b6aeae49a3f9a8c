#pragma once

#include <any>
#include <memory>

#include "platform/input/touch.h"
#include "ui/view/view.h"

namespace varnelt::ui {

class SimpleButton;

/// What buttons raise. Each carries the button.
struct InteractiveViewEvent {
    using Type = Event<std::shared_ptr<SimpleButton>>;

    static constexpr Type CLICK{"InteractiveViewEventCLICK"};
    /// In place of `CLICK`, from a member of a group.
    static constexpr Type SELECT{"InteractiveViewEventSelect"};
    static constexpr Type TOUCH_DOWN{"InteractiveViewEventTouchDown"};
    static constexpr Type TOUCH_UP{"InteractiveViewEventTouchUp"};
    /// Declared, and never raised.
    static constexpr Type PRESS{"InteractiveViewEventPress"};
};

/// The base of every button. It is itself the target of every touch on its content, and it has taken the platform's
/// `PRESS` and `CLICK`: owners listen for an `InteractiveViewEvent`.
class SimpleButton : public View {
public:
    SimpleButton();

    bool isSelected() const { return selected_; }
    /// Runs `onSelect` when that is a change.
    void select(bool selected);

    /// Whatever the owner wants to know the button by.
    const std::any& assignedData() const { return assignedData_; }
    void setAssignedData(std::any data) { assignedData_ = std::move(data); }

    /// Makes the touch area larger than the button by these fractions of its width and height, half on each side,
    /// and then shifts it. The area counts in `width()` and `height()`.
    void extendHitArea(double w, double h, double offsetX = 0, double offsetY = 0);

protected:
    // The base of each raises its event.

    virtual void onPress(const TouchEvent& touch);
    /// The finger has lifted, on the button or anywhere else.
    virtual void onRelease(const TouchEvent& touch);
    /// After a release on the button.
    virtual void onClick();

    virtual void onSelect() {}

    void onAdded() override;
    void onEnable() override { setTouchEnabled(true); }

    /// Makes the touch area exactly the bounds.
    void fitDummy();
    void raise(const InteractiveViewEvent::Type& event) { dispatch(event, shared<SimpleButton>()); }

private:
    std::shared_ptr<Sprite> dummyButton_;
    std::any assignedData_;
    bool selected_ = false;
    Scope pressed_{scope()};
};

/// A button that can join an `InteractiveGroup`, where a tap raises `SELECT` in place of `CLICK`.
class IIGroupable : public SimpleButton {
public:
    bool inGroup() const { return inGroup_; }
    void setInGroup(bool inGroup) { inGroup_ = inGroup; }
    /// As if it were tapped in a group.
    void forceSelect() { raise(InteractiveViewEvent::SELECT); }

protected:
    void onClick() override { raise(inGroup_ ? InteractiveViewEvent::SELECT : InteractiveViewEvent::CLICK); }

private:
    bool inGroup_ = false;
};

/// A button with two looks: its normal one, and an active one while it is pressed or selected.
/// In a group it is disabled while it is selected.
class TwoStateButton : public IIGroupable {
protected:
    /// Runs only on a drawn button: at the end of this class's `onDraw`, and at every change after it.
    virtual void showActive(bool active) = 0;

    void onDraw(bool propagate) override;
    void onPress(const TouchEvent& touch) override;
    void onRelease(const TouchEvent& touch) override;
    void onSelect() override;
};

}  // namespace varnelt::ui
