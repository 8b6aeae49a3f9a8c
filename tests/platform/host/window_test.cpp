/*
 * Runs a real Qt window until the app exits, and checks that run() returns the app's exit code.
 * The work is queued before run() starts, so the loop itself has to carry it to the end.
 */
#include "platform/host/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/display/stage.h"
#include "platform/runtime.h"
#include "platform/text/text_input.h"
#include "platform/time/tween.h"

namespace varnelt {
namespace {

// A wake-up that the window misses shows as a test that never ends.
TEST(Window, TurnsTheLoopThroughWorkTimersAndFramesUntilTheAppExits) {
    Runtime runtime({.folders = Folders::underHome("/nowhere")});
    Scope& scope = runtime.scope();
    const auto sprite = stage().addChild(std::make_shared<Sprite>());
    // Declared before the window, so it is destroyed after it.
    TextInput outlivesTheWindow(false);
    Window window("Test", {});

    const auto animate = [&] {
        stage().lockOrientation(Orientation::Landscape);
        Tween::to(*sprite, 50ms, {.x = 100}, {.onComplete = scope.pending([&] { runtime.exit(7); })});
    };
    // Each stage starts the next: the finished read sets a timer, the timer starts the tween, and
    // the tween's end exits with 7.
    files().read("/nowhere/file", scope.pending([&] { loop().after(20ms, scope.pending(animate)); }));

    EXPECT_EQ(window.run(), 7);
    EXPECT_EQ(sprite->x(), 100);
    EXPECT_EQ(stage().orientation(), Orientation::Landscape);
}

TEST(Window, ClosingItAsksTheAppToEndWhenItIsReady) {
    Runtime runtime({.folders = Folders::underHome("/nowhere")});
    Scope& scope = runtime.scope();
    Window window("Test", {});
    bool asked = false;
    runtime.onQuitRequest(scope.pending([&] {
        // Closing only asks; the loop must go on turning for another 20 ms until the app exits
        // with 5.
        asked = true;
        loop().after(20ms, scope.pending([&] { runtime.exit(5); }));
    }));
    loop().after(20ms, scope.pending([] {
        for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();
    }));

    EXPECT_EQ(window.run(), 5);
    EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace varnelt
