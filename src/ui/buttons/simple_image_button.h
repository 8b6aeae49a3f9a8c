#pragma once

#include <memory>
#include <string_view>

#include "ui/buttons/simple_button.h"

namespace varnelt::ui {

class ImageView;

/// A button made of two pictures of the interface. Once drawn, its bounds are the normal one's size.
class SimpleImageButton : public TwoStateButton {
public:
    SimpleImageButton(std::string_view iconID, std::string_view iconSelectedID);

protected:
    void onDraw(bool propagate) override;
    void showActive(bool active) override;

private:
    std::shared_ptr<ImageView> icon_;
    std::shared_ptr<ImageView> iconSelected_;
};

}  // namespace varnelt::ui
