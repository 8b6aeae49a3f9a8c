#pragma once

#include <memory>
#include <string>

#include "ui/buttons/simple_button.h"

namespace varnelt::ui {

class ImageView;
class TextView;

/// A picture with a white label beside it, as the step bars and menu bars have them. Its height is the picture's; its
/// width runs from the first to the last of the two. `id` is the menu item that a tap stands for, where it has one.
class BarButton : public SimpleButton {
public:
    static constexpr double LABEL_SIZE = 27;
    static constexpr double LABEL_GAP = 14;

    int id() const { return id_; }

protected:
    /// With `pictureFirst` false the label comes first; `mirrored` turns the picture round.
    BarButton(std::string picture, std::string label, bool pictureFirst, bool mirrored, int id)
        : picture_(std::move(picture)),
          label_(std::move(label)),
          pictureFirst_(pictureFirst),
          mirrored_(mirrored),
          id_(id) {}

    void onDraw(bool propagate) override;

private:
    std::string picture_;
    std::string label_;
    bool pictureFirst_;
    bool mirrored_;
    int id_;
};

/// The arrow "step-menu-arrow" of the step bars, pointing back, or forward with `left` false; the label stands on the
/// side that the arrow points away from.
class ArrowButton : public BarButton {
public:
    explicit ArrowButton(std::string label = {}, bool left = true, int id = -1)
        : BarButton("step-menu-arrow", std::move(label), left, !left, id) {}
};

/// An icon with its label to the right.
class MainMenuButton : public BarButton {
public:
    MainMenuButton(std::string icon, std::string label, int id = -1)
        : BarButton(std::move(icon), std::move(label), true, false, id) {}
};

}  // namespace varnelt::ui
