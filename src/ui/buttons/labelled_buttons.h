#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/buttons/simple_button.h"

namespace varnelt::ui {

class ImageView;
class TextView;

/// The green of labels and tabs that are pressed or selected.
inline constexpr Color ACTIVE_GREEN = 0x589130;

/// The standard action button: a stretched face under a white label, which wraps when it is too wide.
class RegularButton : public TwoStateButton {
public:
    /// The size is in pixels; 128 × 60 dp when none is given.
    explicit RegularButton(std::string label, std::optional<double> width = {}, std::optional<double> height = {});

    void setBackgroundWidth(double width) { resize(width, boundsHeight()); }
    void setBackgroundHeight(double height) { resize(boundsWidth(), height); }

protected:
    void onDraw(bool propagate) override;
    void showActive(bool active) override;

    NineSliceBitmap& normalFace() const { return *normalFace_; }

private:
    void resize(double width, double height);

    std::shared_ptr<NineSliceBitmap> normalFace_;
    std::shared_ptr<NineSliceBitmap> pressedFace_;
    std::shared_ptr<TextView> labelView_;
};

/// The same in grey, for secondary choices.
class RegularGreyButton : public RegularButton {
public:
    using RegularButton::RegularButton;

protected:
    void onBuild() override;
};

/// A button as large as its picture. A suffix of the label picks the colour: ":bg", ":b", ":g", ":r", or none for grey.
class GreyButton : public SimpleButton {
public:
    explicit GreyButton(std::string_view spec);

protected:
    void onDraw(bool propagate) override;
    void onPress(const TouchEvent& touch) override;
    void onRelease(const TouchEvent& touch) override;

private:
    void showPressed(bool pressed);

    std::shared_ptr<ImageView> normalFace_;
    std::shared_ptr<ImageView> pressedFace_;
    std::shared_ptr<TextView> labelView_;
};

/// Bare text that turns green and bold. Its bounds are the text's; its touch area is a good deal larger.
class LabelButton : public TwoStateButton {
public:
    /// `data` becomes the assigned data.
    explicit LabelButton(const std::string& text, std::any data = {});

protected:
    void onDraw(bool propagate) override;
    void showActive(bool active) override;

private:
    std::shared_ptr<TextView> normalLabel_;
    std::shared_ptr<TextView> selectedLabel_;
};

}  // namespace varnelt::ui
