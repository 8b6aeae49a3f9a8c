/*
 * Checks TextInput by driving it as a user would, with taps, typed keys and looks at the picture,
 * and by comparing its text, selection and events. The fixture attaches one input at VIEWPORT and
 * counts its CHANGE events, and every test runs once for a single line and once for many. Text set
 * by code must raise no change, while each edit by the user raises one. Special keys go as Qt
 * events straight to the widget that takes the keys.
 */
#include "platform/text/text_input.h"

#include <gmock/gmock.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/text/text_overlay.h"
#include "support/driver.h"

namespace varnelt::test {
namespace {

constexpr Rect VIEWPORT{100, 100, 400, 200};

/// The parameter says whether the input has many lines: there is a different widget behind each kind.
class TextInputs : public testing::TestWithParam<bool> {
protected:
    TextInputs() {
        input->setViewport(VIEWPORT);
        input->setAttached(true);
        input->addEventListener(TextInput::CHANGE, run.pending([this] { ++changes; }));
    }

    // Declared first, so that it is built before the driver and the input and destroyed after
    // them.
    TestRuntime run;
    Driver driver{run};
    std::shared_ptr<TextInput> input = std::make_shared<TextInput>(GetParam());
    int changes = 0;
};

TEST_P(TextInputs, TypingReplacesTheSelectionAndOnlyTheUserRaisesChanges) {
    std::vector<Key> keys;
    input->addEventListener(TextInput::KEY_DOWN, run.pending([&](Key key) { keys.push_back(key); }));
    input->setText("one two");
    // The text has 7 characters, so 99 is brought down to 7 while 4 stays. "two" is then selected
    // backwards, and the first key typed replaces it.
    input->selectRange(99, 4);
    EXPECT_EQ(input->selectionAnchorIndex(), 7);
    EXPECT_EQ(input->selectionActiveIndex(), 4);

    driver.type("é😀\n");
    EXPECT_EQ(input->text(), GetParam() ? "one é😀\n" : "one é😀");
    // A single line reports Enter as a key but takes no line break, which leaves two changes
    // instead of three. The setText above adds none.
    EXPECT_EQ(changes, GetParam() ? 3 : 2);
    EXPECT_THAT(keys, testing::ElementsAre(Key::Other, Key::Other, Key::Enter));
}

TEST_P(TextInputs, LimitsCutWhatIsTypedAndNeverWhatWasThere) {
    input->setStyle({.maxChars = 5, .allowed = "ab😀"});
    input->setText("aXa");
    input->selectRange(0, 0);
    // Typed at the start of "aXa": c is not allowed, a goes in, the emoji would need two units
    // where one is left, b fills the fifth place and the last b finds no room. The X stays, though
    // it could not be typed.
    driver.type("ca😀bb");
    EXPECT_EQ(input->text(), "abaXa");
    EXPECT_EQ(changes, 2);

    input->setText("far too long");
    // The letter is refused, as 12 characters are already over the limit of 5, but deleting still
    // works and takes one off the end.
    driver.type("a\b");
    EXPECT_EQ(input->text(), "far too lon");
}

TEST_P(TextInputs, TheFocusFollowsTapsAndAHiddenInputTakesNoKeys) {
    std::string focus;
    input->addEventListener(TextInput::FOCUS_IN, run.pending([&] { focus += "in "; }));
    input->addEventListener(TextInput::FOCUS_OUT, run.pending([&] { focus += "out "; }));
    TextInput newer(false);
    newer.setViewport({0, 600, 400, 50});
    newer.setAttached(true);

    driver.tap(VIEWPORT.center());
    driver.type("a");
    // This point lies in neither input, so the focus leaves the first, and what is typed next
    // lands in the newer one.
    driver.tap({10, 10});
    driver.type("b");
    EXPECT_EQ(focus, "in out ");
    EXPECT_EQ(input->text(), "a");
    EXPECT_EQ(newer.text(), "b");

    input->setVisible(false);
    newer.setAttached(false);
    driver.absent("a");
    // One input is hidden and the other detached, so no widget is left to take the key.
    EXPECT_THROW(driver.type("c"), DriverError);
}

TEST_P(TextInputs, AListenerMayReleaseTheInput) {
    // The pointer is dropped while the key is still being delivered, so the delivery must not
    // depend on the fixture keeping the input.
    input->addEventListener(TextInput::KEY_DOWN, run.pending([this] { input.reset(); }));
    driver.type("a");
    EXPECT_EQ(input, nullptr);
}

TEST_P(TextInputs, ItsPictureShowsTheTextWithoutABackground) {
    input->setStyle({.format = {.size = 60, .align = TextAlign::Right}});
    EXPECT_EQ(input->snapshot()->visibleBounds(), std::nullopt);
    driver.type("Hi");
    driver.see("Hi");

    const auto ink = input->snapshot()->visibleBounds();
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->height, 44, 6);
    EXPECT_NEAR(ink->right(), VIEWPORT.width, 16);
    // The ink is measured from the input's own corner and has to be moved by the viewport's corner
    // to be found on the screen.
    EXPECT_THAT(driver.picture().cropped(ink->translated(VIEWPORT.topLeft()))->pixels(), testing::Contains(0xFF000000));
}

/// A key with its modifiers, into the input that takes the keys.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* widget = textOverlay().widgetForKeys();
    // A failure here leaves only this function; the calling test runs on, marked as failed.
    ASSERT_TRUE(widget);
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers);
        QCoreApplication::sendEvent(widget, &event);
    }
}

TEST_P(TextInputs, AHintShowsWhileTheBoxIsEmptyAndNoKeyMakesItText) {
    constexpr Color HINT = 0x00C000;
    struct Case {
        const char* name;
        std::function<void()> keys;
        std::string text;  ///< After the keys and "pqr".
        // Three for the letters p, q and r; keys that find nothing to delete add none, and a paste
        // adds one.
        int changes;
    };
    const std::vector<Case> cases{
        {"backspace", [] { press(Qt::Key_Backspace); }, "pqr", 3},
        {"delete", [] { press(Qt::Key_Delete); }, "pqr", 3},
        {"select all, backspace",
         [] {
             press(Qt::Key_A, Qt::ControlModifier);
             press(Qt::Key_Backspace);
         },
         "pqr", 3},
        {"paste",
         [] {
             press(Qt::Key_A, Qt::ControlModifier);
             press(Qt::Key_V, Qt::ControlModifier);
         },
         "xypqr", 4},
    };
    QGuiApplication::clipboard()->setText("xy");
    for (const Case& with : cases) {
        input->setStyle({.format = {.size = 40}, .hint = "search here...", .hintColor = HINT});
        // Emptied by code, which raises no change; the counter is still set to 0 because the case
        // before left its own.
        input->setText("");
        changes = 0;
        EXPECT_THAT(input->snapshot()->pixels(), testing::Contains(0xFF000000 | HINT)) << with.name;
        driver.see("search here...");

        with.keys();
        driver.type("pqr");
        EXPECT_EQ(input->text(), with.text) << with.name;
        EXPECT_EQ(changes, with.changes) << with.name;
        EXPECT_THAT(input->snapshot()->pixels(), testing::Not(testing::Contains(0xFF000000 | HINT))) << with.name;

        // Emptied by the user, the box shows its hint again and holds no text.
        driver.type(std::string(with.text.size(), '\b'));
        EXPECT_EQ(input->text(), "") << with.name;
        EXPECT_THAT(input->snapshot()->pixels(), testing::Contains(0xFF000000 | HINT)) << with.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Multiline, TextInputs, testing::Bool(), testing::PrintToStringParamName());

}  // namespace
}  // namespace varnelt::test
