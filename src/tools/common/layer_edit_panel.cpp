/*
 * Runs the button row that the layer panels share. Drawing makes the container and lets the
 * subclass fill it; the first time the panel is added, the controls are laid out and the icon is
 * shown. Taps look up the selected layer when they happen, and so does the icon once its load
 * ends. Pop-ups live in the panels' own pointers, whose addresses are collected here so that one
 * call can close them all.
 */
#include "tools/common/layer_edit_panel.h"

#include <algorithm>

#include "catalog/items/asset_item.h"
#include "document/layers/layer_model.h"
#include "document/template_proxy.h"
#include "editor/panels/modal_panel.h"
#include "editor/panels/secondary_menu_view.h"
#include "platform/core/arithmetic.h"

namespace varnelt::tools {
namespace {

/// dp.
constexpr double POPUP_MARGIN = 15;
constexpr double SQUARE = 130;
constexpr double SMALL_PHONE_SQUARE = 116;

// In landscape the controls stand along the container's y, so their heights take up the line.
double extentAlong(const ui::View& view, bool landscape) {
    return landscape ? view.getHeight() : view.getWidth();
}

/// Starts at 0 and ends at `length`, with equal gaps between.
std::vector<double> spread(const std::vector<double>& sizes, double length) {
    // Sizes 100, 50 and 100 in a length of 400 leave gaps of 75 and start at 0, 175 and 300. A
    // single control starts at 0. Only the stored start is rounded, so rounding errors do not add
    // up along the row.
    std::vector<double> starts;
    double total = 0;
    for (const double size : sizes) total += size;
    const double gap = sizes.size() > 1 ? (length - total) / double(sizes.size() - 1) : 0;
    double at = 0;
    for (const double size : sizes) {
        starts.push_back(std::round(at));
        at += size + gap;
    }
    return starts;
}

}  // namespace

std::shared_ptr<document::LayerModel> LayerEditPanel::selection() const {
    const auto store = context().facade().retrieveProxy<document::TemplateProxy>();
    return store ? store->selectedModel() : nullptr;
}

void LayerEditPanel::onDraw(bool propagate) {
    // The container must exist before `buildControls`, as `icon` and `button` add their views to
    // it.
    container_ = addView(ui::make<ui::View>());
    buildControls();
    PanelView::onDraw(propagate);
}

void LayerEditPanel::onAdded() {
    PanelView::onAdded();
    // The layout is done once, however often the panel is added; later showings renew the icon
    // through `refreshModel`.
    if (std::exchange(laidOut_, true)) return;
    layOut();
    showIcon();
}

void LayerEditPanel::refreshModel() {
    PanelView::refreshModel();
    if (laidOut_) showIcon();
}

std::shared_ptr<ui::CalloutStyleButton> LayerEditPanel::icon(ui::CalloutStyleButton::Type badge,
                                                             std::function<void()> tap) {
    icon_ = container_->addView(ui::make<ui::CalloutStyleButton>(badge));
    listen(*icon_, ui::InteractiveViewEvent::CLICK, [this, tap = std::move(tap)] {
        if (editedLayer()) tap();
    });
    return icon_;
}

std::shared_ptr<ui::SmallIconButton> LayerEditPanel::button(const ButtonLook& look, std::function<void()> tap) {
    auto made = container_->addView(ui::make<ui::SmallIconButton>(look.label, look.icon, look.width, look.height));
    if (look.colors) made->setColors(*look.colors);
    listen(*made, ui::InteractiveViewEvent::CLICK, [this, tap = std::move(tap)] {
        if (editedLayer()) tap();
    });
    return made;
}

void LayerEditPanel::arrange(std::vector<Column> portrait, Column landscape) {
    portrait_ = std::move(portrait);
    landscape_ = std::move(landscape);
}

double LayerEditPanel::squareSide() const {
    return context().smallPhone() ? SMALL_PHONE_SQUARE : SQUARE;
}

void LayerEditPanel::layOut() {
    const bool landscape = context().isLandscape();
    container_->setRotation(landscape ? 90 : 0);
    if (landscape) {
        std::vector<double> sizes;
        for (const auto& control : landscape_) sizes.push_back(extentAlong(*control, true));
        const auto starts = spread(sizes, getWidth());
        for (std::size_t i = 0; i < landscape_.size(); ++i) landscape_[i]->setPosition(0, starts[i]);
        return;
    }
    std::vector<double> widths;
    for (const auto& column : portrait_) {
        double widest = 0;
        for (const auto& control : column) widest = std::max(widest, control->getWidth());
        widths.push_back(widest);
    }
    const auto starts = spread(widths, getWidth());
    for (std::size_t i = 0; i < portrait_.size(); ++i) {
        const Column& column = portrait_[i];
        for (std::size_t j = 0; j < column.size(); ++j) {
            // The last of a stack stands on the panel's bottom edge: a button 60 high in a panel
            // of 130 starts at 70. A lone control stays at the top.
            const bool last = j + 1 == column.size() && j > 0;
            column[j]->setPosition(starts[i], last ? getHeight() - column[j]->getHeight() : 0);
        }
    }
}

void LayerEditPanel::showIcon() {
    const auto layer = editedLayer();
    if (!layer || !icon_) return;
    if (layer->iconBitmapData) return icon_->setIcon(layer->iconBitmapData);
    const auto item = itemOf(*layer);
    if (!item) return;
    // Drops a load still under way for an earlier selection, so that its picture cannot arrive
    // after this one.
    iconLoad_.cancel();
    item->load(iconLoad_.pending([this, item](Result<BitmapData> loaded) {
        const auto now = editedLayer();
        if (!loaded || !*loaded || !now) return;
        // Another layer may have been selected during the load; if it shows a different item,
        // start again for that one.
        if (itemOf(*now) != item) return showIcon();
        // The layer keeps its own copy, which later calls show without loading. A bitmap set in
        // the meantime is kept.
        if (!now->iconBitmapData) now->iconBitmapData = loaded->clone();
        icon_->setIcon(now->iconBitmapData);
    }));
}

std::vector<std::shared_ptr<editor::ModalPanel>> LayerEditPanel::popups() const {
    std::vector<std::shared_ptr<editor::ModalPanel>> open;
    for (const auto* slot : slots_) {
        if (*slot) open.push_back(*slot);
    }
    return open;
}

void LayerEditPanel::openPopup(std::shared_ptr<editor::ModalPanel>& slot,
                               const std::function<std::shared_ptr<editor::ModalPanel>()>& make, Placement placement) {
    if (slot) return;
    // The address is kept for the panel's lifetime, so `slot` must be a member and not a local. It
    // is listed once, even when the pop-up is opened again.
    if (std::ranges::find(slots_, &slot) == slots_.end()) slots_.push_back(&slot);
    slot = make();
    listen(*slot, editor::ModalPanel::CLOSE, [this] { closePopups(); });
    place(*slot, placement);
    container_->addView(slot);
}

void LayerEditPanel::closePopups() {
    for (auto* slot : slots_) {
        // The slot is emptied first, and the local pointer keeps the pop-up alive while it is
        // removed, possibly from within its own `CLOSE`.
        if (const auto popup = std::exchange(*slot, nullptr)) {
            unlisten(*popup);
            container_->removeView(*popup);
        }
    }
}

void LayerEditPanel::place(editor::ModalPanel& popup, Placement placement) {
    const bool landscape = context().isLandscape();
    const double margin = dp(POPUP_MARGIN);
    // Where the host is lower than the pop-up's start and thickness (a small phone, the desktop), the pop-up ends at
    // the screen's edge instead of beyond it.
    double far = 0;
    // Which corner lies farthest depends on how the panel is turned, so all four are measured.
    const double stageWidth = context().stageWidth();
    const double stageHeight = context().stageHeight();
    for (const Point corner :
         {Point{0, 0}, Point{stageWidth, 0}, Point{0, stageHeight}, Point{stageWidth, stageHeight}}) {
        const Point local = globalToLocal(corner);
        far = std::max(far, landscape ? local.x : local.y);
    }
    if (landscape) {
        double x = placement == OVER ? margin - (popup.getWidth() - getHeight()) : -margin;
        if (placement == BEFORE) x = std::min(x, far - popup.getWidth());
        popup.setPosition(x, -double(toInt(stageHeight - getWidth()) >> 1));
    } else {
        // With a margin of 15, a pop-up 300 high over a panel of 130 starts at -155 and ends at
        // 145, 15 past the panel. Placed `BEFORE` it starts at -15, or at -50 if the screen ends
        // at 250.
        double y = placement == OVER ? margin - (popup.getHeight() - getHeight()) : -margin;
        if (placement == BEFORE) y = std::min(y, far - popup.getHeight());
        popup.setPosition(-double(toInt(stageWidth - getWidth()) >> 1), y);
    }
}

}  // namespace varnelt::tools
