#pragma once

#include <memory>
#include <optional>

#include "editor/panels/modal_panel.h"
#include "mvc/notification.h"

namespace varnelt::document {
class LayerModel;
}
namespace varnelt::ui {
class Slider;
}

namespace varnelt::tools {

class SingleColorPanel;

/// A pop-up that a layer's panel lays over itself, across the screen: `thickness` high in portrait and as wide in
/// landscape. It edits the layer that was selected when it was drawn, and sends nothing once another is selected or
/// none; its owner removes it on `CLOSE`.
class LayerPopup : public editor::ModalPanel {
public:
    static constexpr Color BACKGROUND = 0x333333;

    explicit LayerPopup(double thickness);

protected:
    void onDraw(bool propagate) override;

    /// The layer it edits, while that is still the selection.
    std::shared_ptr<document::LayerModel> editedLayer() const;
    bool landscape() const { return landscape_; }

private:
    std::weak_ptr<document::LayerModel> layer_;
    bool landscape_;
};

/// The tint of the selected stamp or frame, picked on a colour map. Each pick that ends is sent at once as
/// "StampColorPanelCOLOR_CHANGE"; there is no OK, and a tap outside closes it.
class StampColorPanel : public LayerPopup {
public:
    /// The layer's tint, if it has one, is where the picker starts.
    explicit StampColorPanel(std::optional<Color> tint);

    const std::shared_ptr<SingleColorPanel>& colorPanel() const { return colorPanel_; }

protected:
    void onDraw(bool propagate) override;
    /// A pick that ended.
    virtual void picked(Color color);

private:
    std::optional<Color> tint_;
    std::shared_ptr<SingleColorPanel> colorPanel_;
};

/// The opacity of the selected layer on a slider, sent on every step of the drag and on release, as its notification
/// says. It starts at the layer's opacity.
class LayerAlphaPanel : public LayerPopup {
public:
    struct Kind {
        mvc::Notification<double> update;
        /// Whether it edits this kind of layer.
        bool (*edits)(const document::LayerModel&);
        /// Centred by the slider's layout height rather than by its drawn one.
        bool byLayoutHeight = false;
    };

    explicit LayerAlphaPanel(Kind kind);

    const std::shared_ptr<ui::Slider>& slider() const { return slider_; }

protected:
    void onDraw(bool propagate) override;

private:
    Kind kind_;
    std::shared_ptr<ui::Slider> slider_;
};

/// For a stamp or a cutout: "StampAlphaPanelUpdate".
class StampAlphaPanel : public LayerAlphaPanel {
public:
    StampAlphaPanel();
};

/// For the frame: "FrameAlphaPanelUpdate".
class FrameAlphaPanel : public LayerAlphaPanel {
public:
    FrameAlphaPanel();
};

}  // namespace varnelt::tools
