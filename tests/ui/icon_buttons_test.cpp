/*
 * Checks how small icon buttons choose their size, tint and centre their content and behave in a
 * group, and how a callout style button fits a picture into its square. The tests look inside a
 * button with `childOf`, which picks a child by type and order, so they depend on the order in
 * which the buttons add their parts.
 */
#include "ui/buttons/icon_buttons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/arithmetic.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/buttons/interactive_group.h"
#include "ui/view/image_view.h"

namespace varnelt::ui {
namespace {

using test::Target;

// Finds the direct child that is number `index` among those of type `T`, or null if there are too
// few. The index is lowered only after a successful cast, because `&&` stops before it otherwise,
// so children of other types are not counted.
template <class T>
std::shared_ptr<T> childOf(const Sprite& parent, int index = 0) {
    for (const auto& child : parent.displayChildren()) {
        if (auto found = std::dynamic_pointer_cast<T>(child); found && index-- == 0) return found;
    }
    return nullptr;
}

TEST(SmallIconButtons, OnASmallPhoneOnlyADefaultSideShrinks) {
    test::TestShell shell({.device = DESKTOP});
    struct Row {
        double askedWidth, askedHeight, width, height;
    };
    // Each side is judged by itself: a width of 130 becomes 116 and a height of 60 becomes 53, but
    // 130 as a height and 160 as a width stay as asked.
    for (const Row& row : {Row{130, 130, 116, 130}, Row{160, 60, 160, 53}, Row{130, 60, 116, 53}}) {
        const auto button = shell.show(make<SmallIconButton>("EDIT", "", row.askedWidth, row.askedHeight));
        EXPECT_EQ(button->getWidth(), toInt(dp(row.width)));
        EXPECT_EQ(button->getHeight(), toInt(dp(row.height)));
        // The face must follow the shrunken size and not the one asked for.
        EXPECT_EQ(childOf<NineSliceBitmap>(*button)->width(), button->getWidth());
        button->close();
    }
}

TEST(SmallIconButtons, APressTintsFaceAndContentWithTheDownColours) {
    test::TestShell shell;
    test::Driver driver{shell};
    const auto button = make<SmallIconButton>("FLIP", "editor/flip-x-icon");
    // Only the `up` colour is given. The others keep their defaults, which the checks show: white
    // content at rest, and a white face with black content while pressed.
    button->setColors({.up = 0x589130});
    button->setPosition(100, 100);
    shell.show(button);
    const auto face = childOf<NineSliceBitmap>(*button);
    const auto icon = childOf<ImageView>(*button);
    EXPECT_EQ(face->colorTransform(), ColorTransform::tint(0x589130));
    EXPECT_EQ(icon->colorTransform(), ColorTransform::tint(0xFFFFFF));

    driver.press("FLIP");
    EXPECT_EQ(face->colorTransform(), ColorTransform::tint(0xFFFFFF));
    EXPECT_EQ(icon->colorTransform(), ColorTransform::tint(0x000000));
    driver.release();
    EXPECT_EQ(face->colorTransform(), ColorTransform::tint(0x589130));

    // Label, a gap of 5 dp and the icon are centred together.
    const Rect label = driver.rectOf("FLIP");
    const Rect picture = driver.rectOf(Target::image("editor/flip-x-icon"));
    EXPECT_NEAR(picture.x - label.right(), dp(5), 1);
    // The button stands at 100, so the left side is the margin before the label and the right side
    // the margin after the icon; equal margins mean centred.
    EXPECT_NEAR(label.x - 100, 100 + button->getWidth() - picture.right(), 1);
}

TEST(SmallIconButtons, ContentWiderThanTheFaceStartsLeftOfIt) {
    test::TestShell shell;
    const auto button = shell.show(make<SmallIconButton>("A LABEL FAR TOO LONG", "editor/flip-y-icon"));
    // The x is relative to the button, so a negative value means that the content hangs over the
    // left edge instead of being held at it.
    EXPECT_LT(childOf<View>(*button, 1)->x(), 0);
}

TEST(SmallIconButtons, ASelectedMemberOfAGroupTakesNoTouches) {
    test::TestShell shell;
    test::Driver driver{shell};
    InteractiveGroup group;
    const auto erase = make<SmallIconButton>("ERASE", "");
    const auto restore = make<SmallIconButton>("RESTORE", "");
    // Keeps the two buttons apart, so that each tap can reach only one of them.
    restore->setX(300);
    group.add(shell.show(erase));
    group.add(shell.show(restore));
    int announced = 0;
    group.addEventListener(InteractiveGroupEvent::SELECT, shell.pending([&] { ++announced; }));

    driver.tap("RESTORE");
    // RESTORE is already selected, so this tap must not raise the count to 2.
    driver.tap("RESTORE");
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(restore->isSelected());
    EXPECT_EQ(childOf<NineSliceBitmap>(*restore)->colorTransform(), ColorTransform::tint(0xFFFFFF));
    driver.tap("ERASE");
    EXPECT_FALSE(restore->isSelected());
    // Losing the selection also brings back the resting tint, 0x666666, in place of the white of a
    // selected face.
    EXPECT_EQ(childOf<NineSliceBitmap>(*restore)->colorTransform(), ColorTransform::tint(0x666666));
}

class CalloutStyleButtons : public testing::Test {
protected:
    test::TestShell shell;
    test::Driver driver{shell};
    // Declared after `shell`, since members are built in order of declaration and `show` needs the
    // shell.
    std::shared_ptr<CalloutStyleButton> button = shell.show(make<CalloutStyleButton>(CalloutStyleButton::REPLACE_TYPE));
};

TEST_F(CalloutStyleButtons, APictureFillsNinetyPerCentOfTheSquareAndKeepsItsShape) {
    const double side = dp(130);
    button->setIcon(*BitmapData::opaque(200, 100, 0xFF0000));
    const Rect wide = childOf<ImageView>(*button, 1)->boundsInParent();
    // The longer side gets 0.9 of the square. For 200 by 100 that is the width, and the height
    // follows at half of it, 0.45.
    EXPECT_NEAR(wide.width, 0.9 * side, 1);
    EXPECT_NEAR(wide.height, 0.45 * side, 1);
    EXPECT_NEAR(wide.center().y, side / 2, 1);

    BitmapData tall = *BitmapData::opaque(50, 100, 0x00FF00);
    button->setIcon(tall);
    // Disposing the source at once proves that the button does not draw from the caller's bitmap.
    tall.dispose();
    const auto views = button->children();
    // Three children after a second `setIcon` mean that the new picture took the old one's place.
    // The assertion stops the test here, as the lines below rely on the picture being the second
    // image and the badge the third.
    ASSERT_EQ(views.size(), 3);
    const Rect shown = childOf<ImageView>(*button, 1)->boundsInParent();
    EXPECT_NEAR(shown.height, 0.9 * side, 1);
    EXPECT_NEAR(shown.center().x, side / 2, 1);
    // The copy is the button's own; the badge stays on top.
    EXPECT_TRUE(childOf<ImageView>(*button, 1)->bitmapData());
    EXPECT_EQ(button->displayChildren().back(), childOf<ImageView>(*button, 2));
    driver.see(Target::image("editor/top-replace-icon"));
    EXPECT_EQ(driver.rectOf(Target::image("editor/top-replace-icon")).right(), side);
}

TEST_F(CalloutStyleButtons, ATapClicks) {
    int clicks = 0;
    button->addEventListener(InteractiveViewEvent::CLICK, shell.pending([&] { ++clicks; }));
    driver.tap(*button);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace varnelt::ui
