/*
 * Starts the gallery and switches between its screens through a chain of commands. INIT_GALLERY
 * has the tables read, their completion sends RUN_GALLERY, and that builds the root and the menu
 * and then selects CREATE just as a tap would. From there each TOP_MENU_VIEW_SELECT ends in
 * TopMenuSelectCommand, which swaps the screens and sends TOP_MENU_MEDIATOR_SELECT back to the
 * menu to move the highlight.
 */
#include "gallery/root/gallery_root.h"

#include <array>

#include "catalog/asset_manager_proxy.h"
#include "catalog/content/content_proxies.h"
#include "context/analytics.h"
#include "context/drawing/draw.h"
#include "context/drawing/textfield_factory.h"
#include "context/notifications.h"
#include "gallery/create/home_view.h"
#include "gallery/help/help_view.h"
#include "gallery/help/whats_new.h"
#include "gallery/my_stuff/my_stuff.h"
#include "platform/core/arithmetic.h"
#include "ui/layers/root_layers.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::gallery {
namespace {

using context::TA;

constexpr double LABEL_SIZE = 22;
constexpr Color LABEL_GREY = 0x808080;
constexpr Color SELECTED_GREEN = 0x589130;
constexpr double LABEL_GAP = 6;
constexpr double NARROW_MARGIN = 80;
constexpr double BAND = 560;
constexpr double BUTTON_RISE = 26;
constexpr double HIT_GROWTH = 0.3;

struct Entry {
    std::string_view icon;
    std::string_view label;
};
// The order must match TopMenuId, because an entry's id is its index plus one: MY STUFF at index 1
// has id 2. The first field becomes part of the icon's name, as in "gallery/top-my-stuff-icon".
constexpr std::array ENTRIES{Entry{"create", "CREATE"}, Entry{"my-stuff", "MY STUFF"}, Entry{"help", "HELP"}};

/// Has the asset manager read every table, which ends in `BUILD_GALLERY_COMPLETE`.
struct InitGalleryCommand : mvc::Command {
    void execute() { proxy<catalog::AssetManagerProxy>()->buildGallery(); }
};

/// Wraps the tables in the gallery's lists, starts the gallery, and lays the news over it once per level.
struct AssetBuildGalleryCompleteCommand : mvc::Command {
    void execute() {
        catalog::registerContentProxies(facade());
        sendNotification(context::RUN_GALLERY);
        showWhatsNewOnce(facade());
    }
};

/// Builds the gallery root with its menu, and opens CREATE.
struct RunGalleryCommand : mvc::Command {
    void execute() {
        auto root = ui::make<GalleryView>();
        root->setName("GalleryView");
        ui::rootLayer().addChild(root);
        // Registered before CREATE is selected at the end, since openScreen finds the root through
        // this mediator. The menu joins the root before draw() and added(), so both run with it in
        // place.
        facade().registerMediator(std::make_shared<GalleryMediator>(root));
        auto menu = root->addView(ui::make<TopMenuView>());
        facade().registerMediator(std::make_shared<TopMenuMediator>(menu));
        root->draw();
        root->added();
        sendNotification(TOP_MENU_VIEW_SELECT, {TopMenuId::CREATE});
    }
};

/// CREATE and MY STUFF replace each other, anew on every tap; HELP lies over either.
struct TopMenuSelectCommand : mvc::Command {
    void execute(const TopMenuChoice& choice) {
        // Either screen may be the open one, so both names are removed; tapping the entry of the
        // open screen therefore rebuilds it. NONE comes through here too and leaves neither screen
        // open.
        if (choice.id != TopMenuId::HELP) {
            facade().removeMediator(HomeMediator::NAME);
            facade().removeMediator(VaRidevoMediator::NAME);
        }
        switch (choice.id) {
            case TopMenuId::CREATE:
                TA::view("gallery-create");
                TA::event("gallery", "menu tap", "crate");
                sendNotification(TOP_MENU_MEDIATOR_SELECT, choice);
                openCreateScreen(facade());
                break;
            case TopMenuId::MY_STUFF:
                TA::view("gallery-my-stuff");
                TA::event("gallery", "menu tap", "my stuff");
                sendNotification(TOP_MENU_MEDIATOR_SELECT, choice);
                openMyStuff(facade());
                break;
            // No highlight is sent for HELP, so the menu goes on marking the screen that lies
            // beneath it.
            case TopMenuId::HELP:
                // A second tap while the pages open would lay a second copy over the first.
                if (facade().hasMediator(HelpMediator::NAME)) return;
                TA::view("gallery-help");
                TA::event("gallery", "menu tap", "help");
                openHelp(facade());
                break;
            case TopMenuId::NONE: break;
        }
    }
};

}  // namespace

// The menu is already a child when this runs, so the backdrop is put in at index 0 to lie under
// it.
void GalleryView::onDraw(bool propagate) {
    // Dark behind the gaps between the screens.
    addChildAt(
        context::DrawShape::drawRect({0, 0, double(stage().stageWidth()), double(stage().stageHeight())}, 0x000000, 1),
        0);
    View::onDraw(propagate);
}

void TopMenuButton::onDraw(bool propagate) {
    iconView_ = addView(ui::make<ui::ImageView>(icon_));
    labelView_ = addView(ui::make<ui::TextView>(
        label_, ui::TextStyle{.size = dp(LABEL_SIZE), .color = LABEL_GREY, .font = context::FontSelector::DEFAULT}));
    labelView_->rasterize();
    IIGroupable::onDraw(propagate);
}

// The narrower of icon and label is centred on the wider: an icon of 60 over a label of 90 starts
// at 15, the label at 0.
void TopMenuButton::onAdded() {
    const double wider = std::max(iconView_->width(), labelView_->width());
    iconView_->setX(halve(wider - iconView_->width()));
    labelView_->setX(halve(wider - labelView_->width()));
    labelView_->setY(iconView_->height() + dp(LABEL_GAP));
    IIGroupable::onAdded();
}

void TopMenuButton::onSelect() {
    const std::optional<Color> tint = isSelected() ? std::optional<Color>(SELECTED_GREEN) : std::nullopt;
    iconView_->setTint(tint);
    labelView_->setTint(tint);
}

// The old highlight is cleared before the range check, so NONE, an unknown id, or a call before
// onDraw has made the buttons leaves nothing selected. MY_STUFF, id 2, selects the button at index
// 1.
void TopMenuView::select(TopMenuId id) {
    // selectedId_ takes an id only after the check below, so this index always has a button.
    if (selectedId_ != TopMenuId::NONE) buttons_[int(selectedId_) - 1]->select(false);
    selectedId_ = TopMenuId::NONE;
    const int index = int(id) - 1;
    if (index < 0 || index >= int(buttons_.size())) return;
    buttons_[index]->select(true);
    selectedId_ = id;
}

void TopMenuView::onDraw(bool propagate) {
    auto background = ui::make<ui::ImageView>("gallery/menu-background");
    background->setBounds(stage().stageWidth(), dp(HEIGHT));
    background->setFillWidth(true);
    background->setFillHeight(true);
    addView(background);
    for (int index = 0; index < int(ENTRIES.size()); ++index) {
        const Entry& entry = ENTRIES[index];
        auto button = addView(
            ui::make<TopMenuButton>("gallery/top-" + std::string(entry.icon) + "-icon", std::string(entry.label)));
        listen(*button, ui::InteractiveViewEvent::CLICK,
               [this, index] { sendNotification(TOP_MENU_VIEW_SELECT, {TopMenuId(index + 1)}); });
        buttons_.push_back(button);
    }
    View::onDraw(propagate);
}

// The outer buttons touch the margins and the rest of the width is shared between the gaps. On a
// stage of 1280 the band of 560 gives margins of 360; three buttons of 100 then have gaps of (1280
// - 300 - 720) / 2 = 130 and start at 360, 590 and 820. The division needs at least two buttons.
void TopMenuView::onAdded() {
    View::onAdded();
    const double stageWidth = stage().stageWidth();
    const bool narrow = context().smallPhone() || context().isTablet();
    const int margin = narrow ? toInt(dp(NARROW_MARGIN)) : toInt((stageWidth - dp(BAND)) / 2);
    double widths = 0;
    for (const auto& button : buttons_) widths += button->width();
    const double gap = (stageWidth - widths - 2 * margin) / double(buttons_.size() - 1);
    double x = margin;
    for (const auto& button : buttons_) {
        button->setPosition(roundHalfUp(x), roundHalfUp(dp(HEIGHT) - button->height() - dp(BUTTON_RISE)));
        x += button->width() + gap;
        button->extendHitArea(HIT_GROWTH, HIT_GROWTH);
    }
}

void TopMenuMediator::onRegister() {
    handle(TOP_MENU_MEDIATOR_SELECT, [this](const TopMenuChoice& choice) { view().select(choice.id); });
}

// The mediator is not tested for null, so code that may run before the gallery has started must
// ask hasMediator first, as socialHostView does.
GalleryView& galleryRoot(mvc::Facade& facade) {
    return facade.retrieveMediator<GalleryMediator>()->view();
}

void registerGalleryRoot(mvc::Facade& facade) {
    facade.registerCommand<InitGalleryCommand>(context::INIT_GALLERY);
    facade.registerCommand<AssetBuildGalleryCompleteCommand>(catalog::AssetManagerProxy::BUILD_GALLERY_COMPLETE);
    facade.registerCommand<RunGalleryCommand>(context::RUN_GALLERY);
    facade.registerCommand<TopMenuSelectCommand>(TOP_MENU_VIEW_SELECT);
}

}  // namespace varnelt::gallery
