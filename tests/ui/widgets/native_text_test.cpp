/*
 * Checks a text field that keeps a native text box in step with its place, size and visibility.
 * The tests build a field through the fixture, add it to the stage directly or inside a holder,
 * then compare the box's viewport, the text and the drawn picture. The box has an empty viewport
 * until the field reaches the stage and is gone once the field leaves it, so the order of adding,
 * typing, freezing and removing matters.
 */
#include "ui/widgets/native_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/arithmetic.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/layers/root_layers.h"

namespace varnelt::ui {
namespace {

constexpr unsigned FONT_SIZE = 40;

class NativeTexts : public testing::Test {
protected:
    std::shared_ptr<NativeText> makeField(unsigned lines, unsigned border) {
        auto field = std::make_shared<NativeText>(lines);
        field->setFontSize(FONT_SIZE);
        field->setBorderThickness(border);
        field->setPosition(50, 80);
        field->setWidth(400.7);
        return field;
    }
    static double lineHeight() {
        // Ascent plus descent of a real line at FONT_SIZE, so the expected heights follow the
        // font's own metrics instead of fixed pixels.
        const TextField probe({.font = "_sans", .size = FONT_SIZE}, "OOO");
        return probe.lines().front().ascent + probe.lines().front().descent;
    }

    test::TestShell shell;
    test::Driver driver{shell};
};

TEST_F(NativeTexts, TheViewportFollowsTheLinesTheFontAndTheBorder) {
    const double h = lineHeight();
    struct Row {
        unsigned lines, border;
        Rect viewport;
    };
    // A border of 2 moves the box in by that much on both axes, from (50, 80) to (52, 82).
    const Row rows[] = {
        {1, 0, {50, 80, 400, double(roundHalfUp(2 * h - FONT_SIZE))}},
        {4, 2, {52, 82, 395, double(roundHalfUp((2 * h - FONT_SIZE) * 3.5))}},
    };
    for (const Row& row : rows) {
        const auto field = makeField(row.lines, row.border);
        EXPECT_EQ(field->nativeField()->viewport(), Rect{}) << "placed before it reaches the stage";
        ui::rootLayer().addChild(field);
        EXPECT_EQ(field->nativeField()->viewport(), row.viewport);
        EXPECT_EQ(field->width(), 400);
        // For four lines and a border of 2 the sum is 4h + 4 + 4, as the border counts at top and
        // bottom.
        EXPECT_EQ(field->height(), toInt(h * row.lines + 2 * row.border + 4));
        EXPECT_EQ(field->nativeField()->multiline(), row.lines > 1);

        field->setX(10);
        EXPECT_EQ(field->nativeField()->viewport().x, 10 + row.border);
        field->removeFromParent();
        EXPECT_EQ(field->nativeField(), nullptr);
    }
}

TEST_F(NativeTexts, HidingTheBoxLeavesTheBorder) {
    const auto field = makeField(1, 2);
    field->setBorderColor(0xFF0000);
    ui::rootLayer().addChild(field);
    driver.tap(Point{100, 90});
    driver.type("Hello");
    driver.see("Hello");

    field->setVisible(false);
    driver.absent("Hello");
    EXPECT_FALSE(field->graphics().figures().empty());
    // The field's top edge is at y = 80, so this pixel falls in the border, which is 2 thick, and
    // not in the hidden box.
    EXPECT_EQ(driver.picture().pixel(50 + 100, 80), opaqueArgb(0xFF0000));
}

TEST_F(NativeTexts, TheWrapperHearsEveryEditAndFreezesIntoAPicture) {
    const auto field = makeField(1, 0);
    int changes = 0;
    field->addEventListener(TextInput::CHANGE, shell.pending([&] { ++changes; }));
    field->unfreeze();
    ui::rootLayer().addChild(field);
    field->assignFocus();
    driver.type("Hi");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(field->text(), "Hi");

    field->freeze();
    EXPECT_FALSE(field->nativeField()->visible());
    ASSERT_EQ(field->numChildren(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<Bitmap>(field->displayChildren()[0])->bitmapData().visibleBounds());
    field->unfreeze();
    EXPECT_TRUE(field->nativeField()->visible());
    EXPECT_EQ(field->numChildren(), 0);
}

TEST_F(NativeTexts, FrozenUnderATurnedParentItsPictureLiesUprightWhereTheBoxWas) {
    // As the editor turns its root for a picture wider than high.
    const auto holder = ui::rootLayer().addChild(std::make_shared<Sprite>());
    holder->setRotation(-90);
    holder->setY(600);
    const auto field = holder->addChild(makeField(4, 2));
    field->assignFocus();
    driver.type("Hi");
    // Read while the box is still live, to compare the picture with it afterwards. The picture
    // must undo the parent's -90 degrees for its global rotation to come out as 0.
    const Rect box = field->nativeField()->viewport();

    field->freeze();
    ASSERT_EQ(field->numChildren(), 1);
    const Matrix placed = field->displayChildren()[0]->globalMatrix();
    EXPECT_NEAR(placed.rotation(), 0, 1e-9);
    EXPECT_NEAR(placed.scaleX(), 1, 1e-9);
    EXPECT_NEAR(placed.tx, box.x, 1e-9);
    EXPECT_NEAR(placed.ty, box.y, 1e-9);
}

TEST_F(NativeTexts, LeavingTheStageWithAnAncestorEndsTheBoxToo) {
    const auto holder = ui::rootLayer().addChild(std::make_shared<Sprite>());
    const auto field = holder->addChild(makeField(1, 0));
    driver.tap(Point{100, 90});
    driver.type("Gone");
    holder->removeFromParent();
    driver.absent("Gone");
    // The typed text does not outlive the box.
    EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace varnelt::ui
