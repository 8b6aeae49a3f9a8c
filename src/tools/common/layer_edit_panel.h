#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/buttons/icon_buttons.h"
#include "ui/view/view.h"

namespace varnelt::catalog {
class AssetItem;
}
namespace varnelt::document {
class LayerModel;
}
namespace varnelt::editor {
class ModalPanel;
}

namespace varnelt::tools {

/// The shape that the edit panels of stamps, frames, texts, callouts and cutouts share: a square icon tile that
/// leads a row of small buttons, some stacked in pairs, and the pop-ups that the buttons lay over the panel. In
/// portrait the controls stand across the panel in columns, a pair filling the panel's height; in landscape the
/// content is turned and they stand in one line. Every action reads the selection when it runs: with no layer of the
/// panel's kind selected, a button does nothing.
///
/// A panel names its kind and builds its controls in `buildControls`, then says how they stand:
///
///     std::shared_ptr<document::LayerModel> editedLayer() const override { return selected<CalloutLayerModel>(); }
///     void buildControls() override {
///         icon(ui::CalloutStyleButton::EDIT_TYPE, [this] { sendNotification(ICON_TAP); });
///         auto color = button({"EDIT\rCOLOR", {}, squareSide(), squareSide()}, [this] {
///             openPopup(colorPopup_, [this] { return ui::make<StampColorPanel>(tint()); }, LayerEditPanel::OVER);
///         });
///         auto flip = button({"FLIP", "editor/flip-x-icon"}, [this] { sendNotification(FLIP_X); });
///         ...
///         arrange({{iconTile()}, {color}, {flip, flipY}, {remove}}, {iconTile(), color, flip, flipY, remove});
///     }
class LayerEditPanel : public ui::PanelView {
public:
    struct ButtonLook {
        std::string label;
        std::string icon;
        double width = ui::SmallIconButton::DEFAULT_WIDTH;    ///< dp
        double height = ui::SmallIconButton::DEFAULT_HEIGHT;  ///< dp
        std::optional<ui::IconButtonColors> colors;
    };
    /// Where a pop-up lies: with its far edge 15 dp past the panel's (`OVER`), or starting 15 dp before the panel.
    enum Placement { OVER, BEFORE };
    /// Top to bottom in portrait; a column holds one control or a pair.
    using Column = std::vector<std::shared_ptr<ui::View>>;

    /// The faces of the panels' blue, green and red buttons.
    static constexpr ui::IconButtonColors BLUE{0x00AEEF, 0xFFFFFF, 0xFFFFFF, 0x000000};
    static constexpr ui::IconButtonColors GREEN{0x589130, 0xFFFFFF, 0xFFFFFF, 0x000000};
    static constexpr ui::IconButtonColors RED{0xCF0000, 0xFFFFFF, 0xFFFFFF, 0x000000};

    using PanelView::PanelView;

    /// Shows the icon of the layer selected now. The host calls it when it shows the panel again.
    void refreshModel() override;
    /// The panels take no sub-menus.
    void selectSubMenu(int) {}

    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::CalloutStyleButton>& iconTile() const { return icon_; }
    /// The open pop-ups, if any.
    std::vector<std::shared_ptr<editor::ModalPanel>> popups() const;

protected:
    /// The selected layer when it is of the panel's kind, else null.
    virtual std::shared_ptr<document::LayerModel> editedLayer() const = 0;
    /// Makes the controls with `icon` and `button`, and places them with `arrange`.
    virtual void buildControls() = 0;
    /// Shows the selected layer's picture in the icon tile; by default its icon, loaded from `itemOf` if need be.
    virtual void showIcon();
    /// The item whose icon a layer of this kind shows.
    virtual std::shared_ptr<catalog::AssetItem> itemOf(const document::LayerModel&) const { return nullptr; }

    void onDraw(bool propagate) override;
    void onAdded() override;

    /// The tile that leads the row. `tap` runs only while a layer of the kind is selected.
    std::shared_ptr<ui::CalloutStyleButton> icon(ui::CalloutStyleButton::Type badge, std::function<void()> tap);
    /// A button in the container. `tap` runs only while a layer of the kind is selected.
    std::shared_ptr<ui::SmallIconButton> button(const ButtonLook& look, std::function<void()> tap);
    /// Where the controls stand in portrait, by column, and in landscape, in one line.
    void arrange(std::vector<Column> portrait, Column landscape);
    /// The side in dp of a square button, as of the icon tile: a small phone shrinks both, so that they fit its lower
    /// panel.
    double squareSide() const;

    /// Opens the pop-up in `slot` unless one is open there, over the panel; any pop-up's `CLOSE` closes them all.
    void openPopup(std::shared_ptr<editor::ModalPanel>& slot,
                   const std::function<std::shared_ptr<editor::ModalPanel>()>& make, Placement placement);
    void closePopups();

    template <class Model>
    std::shared_ptr<Model> selected() const {
        return std::dynamic_pointer_cast<Model>(selection());
    }

    /// The slots of the colour and opacity pop-ups that most panels open.
    std::shared_ptr<editor::ModalPanel> colorPanel_;
    std::shared_ptr<editor::ModalPanel> alphaPanel_;

private:
    std::shared_ptr<document::LayerModel> selection() const;
    void layOut();
    void place(editor::ModalPanel& popup, Placement placement);

    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::CalloutStyleButton> icon_;
    std::vector<Column> portrait_;
    Column landscape_;
    std::vector<std::shared_ptr<editor::ModalPanel>*> slots_;
    bool laidOut_ = false;
    Scope iconLoad_{scope()};
};

}  // namespace varnelt::tools
