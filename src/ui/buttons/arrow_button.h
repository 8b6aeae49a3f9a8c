#pragma once

#include <memory>
#include <string>

#include "ui/buttons/simple_button.h"

namespace varnelt::ui {

class ImageView;
class TextView;

/// The button of the step bars: the arrow "step-menu-arrow" with its label beside it. Pointing left it reads arrow,
/// label; pointing right, label, arrow. `id` is the menu item that its tap stands for, where it has one.
class ArrowButton : public SimpleButton {
public:
    static constexpr double LABEL_SIZE = 27;
    static constexpr double LABEL_GAP = 14;

    explicit ArrowButton(std::string label = {}, bool left = true, int id = -1)
        : label_(std::move(label)), left_(left), id_(id) {}

    int id() const { return id_; }

protected:
    void onDraw(bool propagate) override;

private:
    std::string label_;
    bool left_;
    int id_;
    std::shared_ptr<ImageView> arrow_;
    std::shared_ptr<TextView> labelView_;
};

}  // namespace varnelt::ui
