#pragma once

#include <memory>

#include "catalog/items/item_models.h"
#include "editor/overlays/overlays_panel.h"
#include "mvc/notification.h"

namespace varnelt::tools {

/// A cutout tile was tapped: the cutout is to go on the picture.
struct CutoutChoice {
    std::shared_ptr<catalog::CutoutModel> model;
    bool select = true;
};
inline constexpr mvc::Notification<CutoutChoice> CUTOUTS_PANEL_SELECT{"CutoutsPanelSelect"};
/// The add-more tile: the online cutout gallery.
inline constexpr mvc::Notification<> CUTOUTS_PANEL_ADD_MORE{"CutoutsPanelAddMore"};

/// The tile of one cutout: the user's over a bordered backdrop, a shipped one over the plain one. It has no pressed
/// look.
class CutoutRenderer : public editor::StampRenderer {
public:
    CutoutRenderer(ui::ListItem item, int index, int width, int height);
    void press() override {}
    void release() override {}
};

/// The two tiles before the cutouts: a picture of the interface on dark grey.
class FixedCutoutTile : public ui::ThumbnailRenderer {
public:
    FixedCutoutTile(std::string picture, int index, int width, int height);
    void press() override {}
    void release() override {}

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override;

private:
    std::string picture_;
};

/// The first tile: a new cutout.
class CreateNewCutoutRenderer final : public FixedCutoutTile {
public:
    CreateNewCutoutRenderer(int index, int width, int height)
        : FixedCutoutTile("editor/create-new-cutout", index, width, height) {}
};

/// The second tile: the online cutout gallery.
class AddMoreCutoutRenderer final : public FixedCutoutTile {
public:
    AddMoreCutoutRenderer(int index, int width, int height)
        : FixedCutoutTile("editor/add-more-cutout", index, width, height) {}
};

/// The grid of the cutouts tab: `side` square cells, 10 dp apart, as many to a row as fit with at least half of the
/// last one in view, in pages of five rows.
class VerticalCutoutsList : public ui::VerticalList {
public:
    VerticalCutoutsList(double width, double height, int side);

    /// Every cutout cell whose model has that id, as a finger would. The two fixed tiles have none.
    void select(int id);
    /// Cells to a row.
    static int columnsFor(double width, int side, int gap);
};

/// The CUTOUTS tab of the overlays gallery: NEW, MORE, and then the template's cutouts, the user's newest first and
/// the shipped ones. It is built anew each time it shows, and comes back at the scroll where it was left.
class CutoutsPanel : public ui::PanelView {
public:
    static constexpr std::string_view LIST_NAME = "CutoutsPanelList";

    using PanelView::PanelView;

    const std::shared_ptr<VerticalCutoutsList>& list() const { return list_; }

protected:
    void onDraw(bool propagate) override;

private:
    void tapped(const ui::ListRenderer& cell);

    std::shared_ptr<VerticalCutoutsList> list_;
};

/// Offers the tab to the overlays gallery.
void registerCutoutsTab(mvc::Facade& facade);

}  // namespace varnelt::tools
