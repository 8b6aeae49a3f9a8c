#pragma once

#include <memory>

#include "ui/view/view.h"

namespace varnelt::ui {
class SpriteView;
}

namespace varnelt::editor {

/// The base of the small pop-ups that the bottom panels open over themselves. It covers the screen from its edge to
/// the pop-up's far side with a clear area: the first tap there, or the back key, raises `CLOSE`, and the owner removes
/// the pop-up. Taps on the pop-up itself leave it open.
class ModalPanel : public ui::PanelView {
public:
    static constexpr Event<> CLOSE{"ModalPanelClose"};
    static constexpr std::string_view NAME = "ModalPanel";

    ModalPanel(double panelWidth, double panelHeight);

protected:
    void onBuild() override;
    void onAdded() override;

    /// Raises `CLOSE`, once.
    void close();

    /// Opaque 0x333333, as wide as the editor and as high as the pop-up; subclasses may move it.
    std::shared_ptr<ui::SpriteView> background_;
    std::shared_ptr<Sprite> hitArea_;

private:
    /// Presses anywhere outside the pop-up, the clear area included.
    Scope outside_{scope()};
    bool closed_ = false;
};

}  // namespace varnelt::editor
