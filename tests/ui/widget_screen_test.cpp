/*
 * Lays out the common widgets on one screen for each device and orientation, then checks that they
 * fit the stage and that labels stay on their buttons. `build` places them from top to bottom
 * through `place`, `placeRow` and `flow`, which share a cursor in `next_` and move to a new column
 * when the height runs out. Whatever is placed is also kept in `placed_`, the list that the test
 * measures afterwards.
 */
#include <gtest/gtest.h>

#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/buttons/icon_buttons.h"
#include "ui/buttons/interactive_group.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/layers/root_layers.h"
#include "ui/tabs/tab_menu.h"
#include "ui/widgets/native_text.h"
#include "ui/widgets/slider.h"

namespace varnelt::ui {
namespace {

using Screen = std::tuple<DeviceProfile, Orientation>;

// Gives names such as "x-portrait" for a device called "x". They serve the picture's file name
// and, without the hyphen, the test's name.
std::string nameOf(const Screen& screen) {
    const auto& [device, orientation] = screen;
    return std::string(device.name) + (orientation == Orientation::Portrait ? "-portrait" : "-landscape");
}

/// Every common widget on one screen, as the panels use them, for each device and orientation. It writes a picture
/// of the screen to the temporary folder for people to look at.
class WidgetScreen : public testing::TestWithParam<Screen> {
protected:
    WidgetScreen() {
        // Has to come before the stage is measured, or the background would have the size of the
        // other orientation.
        shell.turnTo(orientation());
        root->addChild(context::DrawSprite::drawRect(
            {0, 0, double(stage().stageWidth()), double(stage().stageHeight())}, 0x2B2B2B, 1));
        shell.show(root);
    }

    Orientation orientation() const { return std::get<1>(GetParam()); }
    bool landscape() const { return orientation() == Orientation::Landscape; }

    /// Puts `view` below the last one, or at the top of a new column when the screen is full.
    template <class V>
    std::shared_ptr<V> place(std::shared_ptr<V> view, double gap = dp(24)) {
        // Added first, because `flow` measures the view within `root`.
        root->addView(view);
        return flow(view, gap);
    }
    /// By its origin, so that a tab's face may reach out to the left as it does in a panel.
    template <class V>
    std::shared_ptr<V> flow(std::shared_ptr<V> view, double gap = dp(24)) {
        // Counted from the origin down, wherever the view stands now. Anything above the origin is
        // left out.
        const double height = view->boundsIn(*root).bottom() - view->y();
        // With a margin of 15 on a stage 1000 high, a view of 100 at y 900 would end at 1000, past
        // 985, and so opens a new column. `columnRight_` never shrinks, so the column starts to
        // the right of everything placed through here so far.
        if (next_.y + height > stage().stageHeight() - margin()) next_ = {columnRight_ + dp(40), margin()};
        view->setPosition(next_);
        next_.y += height + gap;
        columnRight_ = std::max(columnRight_, view->boundsIn(*root).right());
        placed_.push_back(view);
        return view;
    }
    /// Puts views side by side, as one row, and spreads them over `width` when one is given.
    void placeRow(const std::vector<std::shared_ptr<View>>& views, std::optional<double> width = {}) {
        const auto row = root->addView(make<View>());
        double used = 0;
        for (const auto& view : views) used += row->addView(view)->getWidth();
        // With a width, the space left over is split evenly between the views and at both ends.
        // Four views of 120 in 600 leave 120 for five gaps of 24, so they start at 24, 168, 312
        // and 456. Without one, the row starts at 0 with fixed gaps.
        const double gap = width ? (*width - used) / double(views.size() + 1) : dp(16);
        double x = width ? gap : 0;
        for (const auto& view : views) {
            view->setX(x);
            x += view->getWidth() + gap;
        }
        // `flow` and not `place`, as the row is already in `root`. It had to be there before its
        // views could be measured.
        flow(row);
    }
    static double margin() { return dp(20); }

    void build() {
        // In landscape, room for two tabs of 155 and the gap of 4 between them, to go with the
        // grid of two columns below.
        const double width = landscape() ? dp(2 * 155 + 4) : stage().stageWidth() - 2 * margin();
        const auto tabs =
            make<TabMenuView>(std::vector<std::string>{"STAMPS", "TEXT", "FRAMES", "CUTOUTS"}, toInt(width),
                              toInt(dp(76)), TabMenuView::WORKED_OUT, landscape() ? 2 : TabMenuView::NO_GRID);
        place(tabs)->select(1);
        const auto search = make<TabSearchMenu>(std::vector<std::string>{"LOAD OWN IMAGE", "UGC MEME GALLERY"},
                                                toInt(stage().stageWidth() - 2 * margin()), toInt(dp(96)));
        // Left out in landscape, where a menu as wide as the stage would take up the room of the
        // other columns.
        if (!landscape()) place(search)->select(1);

        placeRow({make<RegularButton>("OK"), make<RegularGreyButton>("LATER")});
        placeRow({make<GreyButton>("CANCEL"), make<GreyButton>("SEND:b")});

        std::vector<std::shared_ptr<View>> filters;
        for (const char* label : {"Featured", "Popular", "New", "Trending"}) {
            const auto button = make<LabelButton>(label);
            group_.add(button);
            filters.push_back(button);
        }
        placeRow(filters, std::min(stage().stageWidth() - 2 * margin(), dp(600)));
        // The list holds plain views, so the button has to be cast to the type that the group
        // works with.
        group_.quietSelect(std::dynamic_pointer_cast<IIGroupable>(filters[1]));

        const auto editColour = make<SmallIconButton>("EDIT\rCOLOR", "", 130, 130);
        editColour->setColors({.up = 0x00AEEF});
        const auto copy = make<SmallIconButton>("COPY", "");
        copy->setColors({.up = 0x589130});
        const auto remove = make<SmallIconButton>("DELETE", "");
        remove->setColors({.up = 0xCF0000});
        const auto badge = make<CalloutStyleButton>(CalloutStyleButton::EDIT_TYPE);
        placeRow({badge, editColour});
        // Set after the row is laid out, so the row's spacing comes from the badge without this
        // icon.
        badge->setIcon(context::Resources::instance().getBitmapData("gallery/template-landscape"));
        placeRow({make<SmallIconButton>("FLIP", "editor/flip-x-icon"), copy, remove});

        const auto slider = make<Slider>("LAYER OPACITY", "OPACITY", dp(landscape() ? 300 : 500));
        slider->setPercent(0.6);
        place(slider);

        // Added with `addChild` and set at the cursor by hand, without `flow`. It therefore
        // neither opens a new column nor moves the cursor on, and has to remain the last widget.
        const auto text = std::make_shared<NativeText>();
        text->setFontSize(toInt(dp(40)));
        text->setBorderThickness(2);
        text->setBorderColor(0xFFFFFF);
        text->setBorderCornerSize(toInt(dp(16)));
        text->setColor(0xFFFFFF);
        text->setWidth(std::min(dp(550), stage().stageWidth() - 2 * margin()));
        text->setText("Type here");
        // Its place is on the stage, which the screen covers.
        root->addChild(text);
        text->setPosition(next_.x, next_.y);
        placed_.push_back(text);
    }

    // Must stay ahead of `driver`, which is built from it: members are initialised in the order of
    // their declaration.
    test::TestShell shell{{.device = std::get<0>(GetParam())}};
    test::Driver driver{shell};
    std::shared_ptr<View> root = make<View>();
    InteractiveGroup group_;
    Point next_{margin(), margin()};
    double columnRight_ = 0;
    // Display objects and not views, so that the native text fits in as well.
    std::vector<std::shared_ptr<DisplayObject>> placed_;
};

TEST_P(WidgetScreen, EveryWidgetFitsAndEveryLabelStaysOnItsButton) {
    build();
    driver.settle();
    driver.shot(std::filesystem::temp_directory_path() / ("widgets-" + nameOf(GetParam()) + ".png"));

    // One pixel of slack on each side allows for rounding.
    const auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.right() <= outer.right() + 1 &&
               inner.bottom() <= outer.bottom() + 1;
    };
    const Rect screen{0, 0, double(stage().stageWidth()), double(stage().stageHeight())};
    for (const auto& view : placed_) {
        // Tab faces reach out to the left with clear pixels.
        Rect shown = view->boundsIn(stage());
        // Cuts off what lies left of the view's origin. With the origin at 15 and a face that
        // starts at -5, the check begins at 15, and the width shrinks by 20 so that the right edge
        // stays where it was.
        const double left = std::max(shown.x, view->localToGlobal({}).x);
        shown = {left, shown.y, shown.right() - left, shown.height};
        EXPECT_TRUE(inside(shown, screen)) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    }
    for (const auto& button : driver.all<SimpleButton>()) {
        if (dynamic_cast<LabelButton*>(button.get()) || button->label().empty()) continue;
        const Rect face = button->boundsIn(stage());
        // The label is looked up by its text, so two buttons with the same label on this screen
        // could not be told apart.
        const Rect label = driver.rectOf(test::Target(button->label()));
        EXPECT_TRUE(inside(label, face)) << button->label();
    }
}

// Three devices in two orientations make six runs.
INSTANTIATE_TEST_SUITE_P(Devices, WidgetScreen,
                         testing::Combine(testing::Values(PHONE, TABLET, DESKTOP),
                                          testing::Values(Orientation::Portrait, Orientation::Landscape)),
                         [](const auto& screen) {
                             std::string name = nameOf(screen.param);
                             // GoogleTest does not accept a hyphen in the name of a parameterised
                             // test.
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace varnelt::ui
