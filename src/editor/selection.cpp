/*
 * Picks the bottom panel for a layer's kind, and shows or hides the help button through its
 * mediator, doing nothing when that mediator is not registered.
 */
#include "editor/selection.h"

#include "editor/help/context_help.h"
#include "editor/panels/secondary_menu_view.h"
#include "ui/buttons/simple_image_button.h"

namespace varnelt::editor {

std::optional<int> panelOf(document::LayerModelType type, bool maskAndFrame) {
    using document::LayerModelType;
    switch (type) {
        case LayerModelType::CUTOUT:
        case LayerModelType::USER_CUTOUT: return MenuPanelView::EDIT_CUTOUT;
        case LayerModelType::STAMP: return MenuPanelView::EDIT_STAMP;
        case LayerModelType::TEXT: return MenuPanelView::EDIT_TEXT;
        case LayerModelType::CALLOUT: return MenuPanelView::CALLOUTS_EDIT;
        // Without `maskAndFrame` a mask answers like a background, with no panel. The cast makes
        // the deduced type `std::optional<int>`, as returned.
        case LayerModelType::MASK: return maskAndFrame ? std::optional(int(MenuPanelView::FACE)) : std::nullopt;
        case LayerModelType::FRAME: return maskAndFrame ? std::optional(int(MenuPanelView::EDIT_FRAME)) : std::nullopt;
        case LayerModelType::BACKGROUND:
        case LayerModelType::CROP: return std::nullopt;
    }
    // Reached only by a value that is none of the enumerators above, since each case returns.
    return std::nullopt;
}

void showHelpButton(mvc::Facade& facade, bool shown) {
    if (const auto help = facade.retrieveMediator<CanvasHelpMediator>()) help->view().setVisible(shown);
}

}  // namespace varnelt::editor
