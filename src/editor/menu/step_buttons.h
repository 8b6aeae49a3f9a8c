#pragma once

#include <memory>
#include <string>

#include "ui/buttons/simple_button.h"

namespace varnelt::ui {
class ImageView;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::editor {

/// What a button of the menu bar stands for.
struct MenuButtonData {
    /// The menu id that a tap sends, or -1.
    int notification = -1;
    std::string label;
    std::string icon;
};

/// A step of the menu bar: a picture and an optional white label. A left button reads picture, label and a right
/// one label, picture, with an arrow turned to point forward. In landscape the label is shrunk to the bar's width
/// and stands below the picture (left) or above it (right). Selecting one changes nothing on screen.
class StepButton : public ui::SimpleButton {
public:
    static constexpr double LABEL_SIZE = 27;
    static constexpr double LABEL_GAP = 14;

    StepButton(std::string icon, std::string label, bool left, int notification, bool arrow);

    int notification() const { return data().notification; }
    const MenuButtonData& data() const { return std::any_cast<const MenuButtonData&>(assignedData()); }

protected:
    void onDraw(bool propagate) override;
    void onPortraitOrientation() override { layOut(); }
    void onLandscapeOrientation() override { layOut(); }

private:
    void layOut();

    bool left_;
    bool arrow_;
    std::shared_ptr<ui::ImageView> image_;
    std::shared_ptr<ui::TextView> label_;
    std::shared_ptr<ui::TextView> narrowLabel_;
};

/// The step with the arrow "step-menu-arrow".
class ArrowButton : public StepButton {
public:
    explicit ArrowButton(std::string label, bool left = true, int notification = -1)
        : StepButton("step-menu-arrow", std::move(label), left, notification, true) {}
};

/// The step with an icon of its own.
class MainMenuButton : public StepButton {
public:
    MainMenuButton(std::string icon, std::string label, bool left = true, int notification = -1)
        : StepButton(std::move(icon), std::move(label), left, notification, false) {}
};

/// A tool button in the middle of the bar: its icon centred in a fixed box, all of which takes touches.
class MainMenuExtraButton : public ui::SimpleButton {
public:
    static constexpr double WIDTH = 96;
    static constexpr double HEIGHT = 80;

    MainMenuExtraButton(std::string icon, int notification);

    int notification() const { return std::any_cast<const MenuButtonData&>(assignedData()).notification; }

protected:
    void onDraw(bool propagate) override;

private:
    std::string icon_;
};

}  // namespace varnelt::editor
