#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/registry.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class ImageView;
class SimpleButton;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::editor {

class MainMenuExtraButton;
class StepButton;

/// One step of a menu type: an arrow, or an icon of its own, with an optional label.
struct StepSpec {
    int notification;
    std::string label;
    /// Empty for the arrow.
    std::string icon;
};

/// Which buttons a menu type shows. The first step stands at the start of the bar, the second at its end.
struct MenuTypeSpec {
    std::string title;
    StepSpec first;
    std::optional<StepSpec> second;
    /// The overlays gallery, pan-zoom and layers buttons in the middle; only pan-zoom with `onlyZoom`.
    bool extraButtons = false;
    bool onlyZoom = false;
    /// The length of each end cell, in dp, when the type is built in portrait and in landscape.
    double endCell = 196;
    double endCellLandscape = 196;
};

/// One layout of the menu bar. Each is built on its first showing and kept, with its mark and its dimming, until the
/// bar goes. A tap on any of its buttons sends "MainMenuViewSelect" with the button's menu id.
class MenuType : public ui::View {
public:
    explicit MenuType(MenuTypeSpec spec);

    /// Marks the first step button of that id, after clearing the mark; 0 or less only clears it. Nothing shows it.
    void select(int id);
    std::shared_ptr<ui::SimpleButton> selected() const { return selected_.lock(); }
    /// Dims every step, separator and tool button but pan-zoom and stops their touches, or undoes that.
    void panZoomToggle();
    bool onlyZoomToggled() const { return onlyZoomToggled_; }

    /// Places everything for the context's orientation.
    void layOut();

    const std::vector<std::shared_ptr<StepButton>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<MainMenuExtraButton>>& extraButtons() const { return extraButtons_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& separators() const { return separators_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onPortraitOrientation() override;
    void onLandscapeOrientation() override;

private:
    void handleButtonSelect(const ui::SimpleButton& button);
    /// The step buttons take touches a little beyond their pictures; a layout of a button narrows them again.
    void widenTouches();

    MenuTypeSpec spec_;
    std::vector<std::shared_ptr<StepButton>> buttons_;
    std::vector<std::shared_ptr<ui::ImageView>> separators_;
    std::vector<std::shared_ptr<MainMenuExtraButton>> extraButtons_;
    std::weak_ptr<ui::SimpleButton> selected_;
    std::shared_ptr<ui::TextView> title_;
    int initPosition_ = 0;
    bool onlyZoomToggled_ = false;
};

/// The menu types by number, which features offer from their `register…(facade)`.
using MenuTypes = Registry<int, std::shared_ptr<MenuType>()>;

/// Offers a type that its `MenuTypeSpec` describes in full. Each type is made as a class of its own name.
template <class Type = MenuType>
void offerMenuType(int type, MenuTypeSpec spec) {
    MenuTypes::instance().offer(type, [spec = std::move(spec)] { return ui::make<Type>(spec); });
}

}  // namespace varnelt::editor
