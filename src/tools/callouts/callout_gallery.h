#pragma once

#include <memory>
#include <optional>

#include "catalog/items/item_models.h"
#include "mvc/notification.h"
#include "ui/list/thumbnail_renderer.h"
#include "ui/view/view.h"

namespace varnelt::editor {
class VerticalOverlaysList;
}

namespace varnelt::tools {

struct CalloutChoice {
    std::shared_ptr<catalog::CalloutModel> model;
};

/// A callout of the gallery was tapped: it is to be added.
inline constexpr mvc::Notification<CalloutChoice> CALLOUTS_PANEL_SELECT{"CalloutsPanelSelect"};
/// A callout of the replacement grid was tapped: it is to be the selected callout's bubble.
inline constexpr mvc::Notification<CalloutChoice> CALLOUTS_MODAL_PANEL_SELECT{"CalloutsModalPanelSelect"};
inline constexpr mvc::Notification<> CALLOUTS_EDIT_PANEL_DUPLICATE{"CalloutsEditPanelDuplicate"};

/// The first cell of the callout gallery, which adds a plain text: the "ADD TEXT" picture over a dark square.
class AddNewTextRenderer : public ui::ThumbnailRenderer {
public:
    AddNewTextRenderer(int index, int width, int height);

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override;
};

/// One callout's icon, fitted into 90 % of the cell. The cell lends the item's icon and gives it back when it goes; the
/// item itself stays whole, so that a template's own callout can still be added and copied.
class CalloutRenderer : public ui::ThumbnailRenderer {
public:
    CalloutRenderer(ui::ListItem item, int index, int width, int height);

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override;
    void stopPicture() override;
    void releasePicture() override;

private:
    std::shared_ptr<catalog::CalloutModel> callout() const { return getData().as<catalog::CalloutModel>(); }
};

/// The grid of callouts: in the overlays panel's TEXT tab with the add-text cell first and its place kept, and as
/// the replacement grid of callout isolation without either. A tapped cell keeps no highlight.
class CalloutsPanel : public ui::PanelView {
public:
    enum class Use { GALLERY, REPLACEMENT };

    /// Without a side in pixels, the cells are the overlays gallery's.
    CalloutsPanel(double width, double height, Use use = Use::GALLERY, std::optional<int> cellSide = std::nullopt);

    const std::shared_ptr<editor::VerticalOverlaysList>& list() const { return list_; }

protected:
    void onDraw(bool propagate) override;

private:
    Use use_;
    std::optional<int> cellSide_;
    std::shared_ptr<editor::VerticalOverlaysList> list_;
};

/// The gallery tab, and the commands that add and copy callouts.
void registerCalloutGallery(mvc::Facade& facade);

}  // namespace varnelt::tools
