// The app in a real window on a virtual screen of a laptop's size, worked from outside with xdotool as a user would:
// the window turns with the editor and comes back to where the user put it, and the wheel scrolls what scrolls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "support/app/app_test.h"
#include "support/catalog/test_catalog.h"
#include "support/child_process.h"
#include "support/online/gallery_server.h"
#include "support/online/online_world.h"
#include "support/virtual_display.h"

namespace varnelt::test {
namespace {

constexpr Size PORTRAIT{540, 960};
constexpr Size LANDSCAPE{960, 540};

/// Pixels of `after` against those of `before` moved by (dx, dy): the mean difference per channel where both overlap.
double differenceMovedBy(const std::string& before, const std::string& after, int width, int height, int dx, int dy) {
    if (before.size() != after.size() || before.size() != std::size_t(width * height * 3)) return 255;
    double sum = 0;
    long count = 0;
    for (int y = std::max(0, dy); y < std::min(height, height + dy); ++y) {
        for (int x = std::max(0, dx); x < std::min(width, width + dx); ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                const auto at = [&](const std::string& pixels, int px, int py) {
                    return double(static_cast<unsigned char>(pixels[std::size_t((py * width + px) * 3 + channel)]));
                };
                sum += std::abs(at(after, x, y) - at(before, x - dx, y - dy));
                ++count;
            }
        }
    }
    return count ? sum / double(count) : 255;
}

class RealDesktopWindow : public RealWindowAppTest {
protected:
    /// Starts the real program on what the app left in `home()`, with `changes` to its environment, on a screen of
    /// a laptop's size unless the test has started one.
    void launch(const std::map<std::string, std::string>& changes = {}) {
        if (!display_) display_.emplace("1366x768x24");
        ASSERT_FALSE(display_->environment().empty()) << "Xvfb did not start";
        auto environment = display_->environment();
        environment["HOME"] = home().string();
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) environment[variable] = "";
        for (const auto& [variable, value] : changes) environment[variable] = value;
        app_.emplace(std::vector<std::string>{VARNELT_PROGRAM}, ChildProcess::Options{.environment = environment});
        window_ = display_->findWindow("^Varnelt");
        ASSERT_FALSE(window_.empty()) << "the app shows no window";
        std::this_thread::sleep_for(4s);
    }

    Rect geometry() const { return display_->windowGeometry(window_); }
    /// Once it is `expected`, or after a few seconds.
    Rect geometry(const Rect& expected) const {
        Rect now;
        for (int tries = 0; tries < 40 && (now = geometry()) != expected; ++tries) std::this_thread::sleep_for(100ms);
        return now;
    }
    /// Where the stage shows in the window, between bars where their shapes differ.
    Matrix stageToWindow() const {
        const Rect now = geometry();
        const double scale = std::min(now.width / stage_.width, now.height / stage_.height);
        return Matrix{}.scale(scale).translate((now.width - stage_.width * scale) / 2,
                                               (now.height - stage_.height * scale) / 2);
    }
    std::vector<std::string> at(Point point) const {
        const Point spot = stageToWindow().map(point);
        return {std::to_string(int(spot.x)), std::to_string(int(spot.y))};
    }

    void tap(Point point, Duration settle = 1500ms) {
        const auto spot = at(point);
        display_->xdotool({"mousemove", "--window", window_, spot[0], spot[1], "click", "1"});
        std::this_thread::sleep_for(settle);
    }
    /// Notches of the wheel: button 4 up, 5 down.
    void wheel(Point point, const std::string& button, int notches = 1) {
        const auto spot = at(point);
        display_->xdotool({"mousemove", "--window", window_, spot[0], spot[1]});
        for (int notch = 0; notch < notches; ++notch) display_->xdotool({"click", button});
        std::this_thread::sleep_for(1500ms);
    }
    /// What the window shows of a rectangle of the stage.
    std::string look(const Rect& onStage) const {
        return display_->grab(inWindow(onStage).translated(geometry().topLeft()));
    }
    Rect inWindow(const Rect& onStage) const {
        const Point from = stageToWindow().map(onStage.topLeft());
        const Point to = stageToWindow().map(onStage.bottomRight());
        return {std::round(from.x), std::round(from.y), std::round(to.x - from.x), std::round(to.y - from.y)};
    }

    /// From the samples, the first one in the editor as a landscape picture of the first template.
    void openLandscapeEditor() {
        tap({106, 719}, 2s);  // the first sample
        tap({178, 870}, 2s);  // TOP TEXT
        tap({268, 830}, 0s);  // LANDSCAPE
    }

    /// Waits for the window to take a shape that is wider than high, or the other way round.
    Rect turned(bool wide) const {
        Rect now;
        for (int tries = 0; tries < 50 && ((now = geometry()).width > now.height) != wide; ++tries)
            std::this_thread::sleep_for(100ms);
        return now;
    }

    /// Saved pictures of distinct colours, as the app's saves leave them.
    void addPictures(int count) {
        for (int index = 0; index < count; ++index) {
            addSavedPicture(run(), facade(), std::to_string(index + 1), 0x203040 + Color(index * 0x061107));
        }
    }

    /// The test server over HTTPS with a certificate of its own, made in `folder`, and the app's settings pointing at
    /// it, the news already seen. None when no certificate can be made.
    std::optional<GalleryServer::Tls> serveOverHttps(const Path& folder) {
        auto tls = GalleryServer::selfSigned(folder.string());
        if (!tls) return std::nullopt;
        secureServer_.emplace(*tls);
        pointAt(*secureServer_, home(), options);
        start();
        driver().tap("skip");
        stop();
        return tls;
    }

    /// The news seen, then the real program under openbox on a screen of a laptop's size, with `changes` to its
    /// environment.
    void launchUnderAManager(const std::map<std::string, std::string>& changes = {}) {
        start();
        driver().tap("skip");
        stop();
        display_.emplace("1366x768x24");
        manager_.emplace(std::vector<std::string>{"openbox"},
                         ChildProcess::Options{.environment = display_->environment()});
        std::this_thread::sleep_for(1s);
        launch(changes);
    }

    std::optional<VirtualDisplay> display_;
    std::optional<GalleryServer> secureServer_;
    std::optional<ChildProcess> manager_;
    std::optional<ChildProcess> app_;
    std::string window_;
    /// The stage's size as the app has it now, which the test follows.
    Size stage_ = PORTRAIT;
};

TEST_F(RealDesktopWindow, ALandscapePictureTurnsTheWindowAboutItsCentreAndBackToWhereTheUserPutIt) {
    start();
    driver().tap("skip");
    stop();
    launch();

    // Put by hand in the middle of the screen at two thirds of the stage's size.
    const Rect placed{300, 40, 360, 640};
    display_->xdotool({"windowsize", window_, "360", "640"});
    display_->xdotool({"windowmove", window_, "300", "40"});
    ASSERT_EQ(geometry(placed), placed);

    tap({106, 719}, 2s);  // the first sample

    // The template strip scrolls by the wheel, by three lines of 20 pixels a notch, and back.
    const Rect strip{0, 800, 540, 140};
    const std::string shown = look(strip);
    const Rect stripInWindow = inWindow(strip);
    wheel({270, 870}, "5");
    const std::string scrolled = look(strip);
    EXPECT_LT(differenceMovedBy(shown, scrolled, int(stripInWindow.width), int(stripInWindow.height), -60, 0), 2);
    EXPECT_GT(differenceMovedBy(shown, scrolled, int(stripInWindow.width), int(stripInWindow.height), 0, 0), 10);
    wheel({270, 870}, "4");
    EXPECT_LT(differenceMovedBy(shown, look(strip), int(stripInWindow.width), int(stripInWindow.height), 0, 0), 2);

    tap({178, 870}, 2s);  // TOP TEXT
    tap({268, 830}, 0s);  // LANDSCAPE
    const Rect wide = turned(true);
    stage_ = LANDSCAPE;
    EXPECT_EQ(wide.size(), (Size{640, 360}));
    EXPECT_NEAR(wide.center().x, placed.center().x, 1);
    EXPECT_NEAR(wide.center().y, placed.center().y, 1);
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(geometry(), wide) << "the window moved after its turn";

    // Over the canvas the wheel still pinches: the picture grows about the pointer.
    const Rect canvas{200, 100, 600, 340};
    const Rect canvasInWindow = inWindow(canvas);
    const std::string before = look(canvas);
    wheel({500, 270}, "4", 3);
    EXPECT_GT(differenceMovedBy(before, look(canvas), int(canvasInWindow.width), int(canvasInWindow.height), 0, 0), 5);

    display_->xdotool({"key", "Escape"});
    std::this_thread::sleep_for(1500ms);
    tap({542, 330}, 0s);  // OK: the work is dropped, and the gallery comes back upright
    stage_ = PORTRAIT;
    EXPECT_EQ(geometry(placed), placed);
}

// Under a window manager the frame counts, and a maximised window stays so through a turn and back.
TEST_F(RealDesktopWindow, UnderAWindowManagerTheFrameKeepsItsCentreAndAMaximisedWindowStaysSo) {
    if (!installed("openbox") || !installed("wmctrl")) GTEST_SKIP() << "openbox or wmctrl is missing";
    launchUnderAManager();

    display_->xdotool({"windowmove", window_, "300", "40"});
    std::this_thread::sleep_for(1s);
    const Rect placed = geometry();
    const auto leaveEditor = [&] {
        std::this_thread::sleep_for(3s);
        display_->xdotool({"key", "Escape"});
        std::this_thread::sleep_for(1500ms);
        tap({542, 330}, 3s);  // OK
        stage_ = PORTRAIT;
        tap({50, 36}, 2s);  // back to the samples
    };

    openLandscapeEditor();
    const Rect wide = turned(true);
    stage_ = LANDSCAPE;
    // At the scale of the stage in the window as it opened, which is not quite the stage's shape.
    const double scale = std::min(placed.width / PORTRAIT.width, placed.height / PORTRAIT.height);
    EXPECT_EQ(wide.size(), (Size{std::round(LANDSCAPE.width * scale), std::round(LANDSCAPE.height * scale)}));
    EXPECT_NEAR(wide.center().x, placed.center().x, 1);
    EXPECT_NEAR(wide.center().y, placed.center().y, 1);
    leaveEditor();
    EXPECT_EQ(geometry(placed), placed);

    display_->xdotool({"windowactivate", "--sync", window_});
    ChildProcess::run({"wmctrl", "-i", "-r", window_, "-b", "add,maximized_vert,maximized_horz"},
                      {.environment = display_->environment()});
    std::this_thread::sleep_for(1s);
    const Rect maximised = geometry();
    ASSERT_GT(maximised.width, 1300);
    openLandscapeEditor();
    std::this_thread::sleep_for(2s);
    stage_ = LANDSCAPE;
    EXPECT_EQ(geometry(), maximised);
    leaveEditor();
    EXPECT_EQ(geometry(), maximised);
    ChildProcess::run({"wmctrl", "-i", "-r", window_, "-b", "remove,maximized_vert,maximized_horz"},
                      {.environment = display_->environment()});
    EXPECT_EQ(geometry(placed), placed);

    // Maximised in the editor and given back its size in the gallery, it stands upright where it was.
    openLandscapeEditor();
    EXPECT_EQ(turned(true), wide);
    ChildProcess::run({"wmctrl", "-i", "-r", window_, "-b", "add,maximized_vert,maximized_horz"},
                      {.environment = display_->environment()});
    std::this_thread::sleep_for(1s);
    stage_ = LANDSCAPE;
    leaveEditor();
    EXPECT_EQ(geometry(), maximised);
    ChildProcess::run({"wmctrl", "-i", "-r", window_, "-b", "remove,maximized_vert,maximized_horz"},
                      {.environment = display_->environment()});
    EXPECT_EQ(geometry(placed), placed);
}

// The window manager keeps the stage's shape, within a pixel, however the window is resized: by a program, by hand,
// and once the stage has turned.
TEST_F(RealDesktopWindow, UnderAWindowManagerAResizedWindowKeepsTheStagesShape) {
    if (!installed("openbox")) GTEST_SKIP() << "openbox is missing";
    launchUnderAManager();
    const auto keepsShape = [&](const Size& shape, const std::string& how) {
        const Rect now = geometry();
        EXPECT_NEAR(now.height, now.width * shape.height / shape.width, 1)
            << how << ": " << now.width << "x" << now.height;
    };

    display_->xdotool({"windowsize", window_, "400", "600"});
    std::this_thread::sleep_for(1s);
    keepsShape(PORTRAIT, "asked for 400 by 600");
    EXPECT_EQ(geometry().width, 400);

    // By hand: Alt and the right button drag the corner that is nearest.
    const Rect before = geometry();
    const auto corner = [&](double inwards) {
        return std::vector<std::string>{std::to_string(int(before.x + before.width - inwards)),
                                        std::to_string(int(before.y + before.height - inwards))};
    };
    const auto from = corner(30);
    const auto to = corner(130);
    display_->xdotool({"mousemove", from[0],     from[1], "keydown", "alt",   "mousedown", "3",         "sleep",
                       "0.3",       "mousemove", to[0],   from[1],   "sleep", "0.3",       "mousemove", to[0],
                       to[1],       "sleep",     "0.3",   "mouseup", "3",     "keyup",     "alt"});
    std::this_thread::sleep_for(1s);
    ASSERT_LT(geometry().width, before.width - 50) << "the drag did not resize the window";
    keepsShape(PORTRAIT, "dragged by hand");

    openLandscapeEditor();
    turned(true);
    stage_ = LANDSCAPE;
    std::this_thread::sleep_for(1s);
    display_->xdotool({"windowsize", window_, "700", "500"});
    std::this_thread::sleep_for(1s);
    keepsShape(LANDSCAPE, "turned, and asked for 700 by 500");
}

// Asked for a size wider than the stage's shape, whose height the window manager takes from the width, or for one
// larger than the screen, the window takes the largest size of the stage's shape that the screen holds with its
// frame, upright and turned: all of the stage shows, on the screen and without bars.
TEST_F(RealDesktopWindow, UnderAWindowManagerAWindowAskedTooWideOrTooLargeStaysOnTheScreen) {
    if (!installed("openbox")) GTEST_SKIP() << "openbox is missing";
    launchUnderAManager();
    const Size screen{1366, 768};
    const auto ask = [&](const Size& shape, const std::string& width, const std::string& height) {
        const std::string how = "asked for " + width + " by " + height;
        display_->xdotool({"windowsize", window_, width, height});
        std::this_thread::sleep_for(1s);
        const Rect now = geometry();
        EXPECT_NEAR(now.height, now.width * shape.height / shape.width, 1) << how;
        // The frame's title and border, and less than a step of the shape, are all that is left of the height.
        EXPECT_GT(now.height, screen.height - 50) << how << ": not the largest that fits";
        const Rect framed = display_->framedGeometry(window_);
        EXPECT_TRUE(framed.x >= 0 && framed.y >= 0 && framed.right() <= screen.width &&
                    framed.bottom() <= screen.height)
            << how << ": framed, " << framed.width << "x" << framed.height << " at " << framed.x << ", " << framed.y;
    };

    ask(PORTRAIT, "900", "700");
    ask(PORTRAIT, "3000", "3000");

    openLandscapeEditor();
    turned(true);
    stage_ = LANDSCAPE;
    std::this_thread::sleep_for(1s);
    ask(LANDSCAPE, "3000", "600");
    ask(LANDSCAPE, "3000", "3000");
}

// The window manager's close asks first while a picture is in the editor, as EXIT does: Cancel keeps the picture as
// it was, and Exit ends the app with status 0. A second close while the question shows puts up no second one. With
// nothing in the editor a close ends the app at once.
TEST_F(RealDesktopWindow, UnderAWindowManagerClosingAsksBeforeItDropsThePictureInTheEditor) {
    if (!installed("openbox") || !installed("wmctrl")) GTEST_SKIP() << "openbox or wmctrl is missing";
    launchUnderAManager();
    const auto close = [&] {
        ChildProcess::run({"wmctrl", "-i", "-c", window_}, {.environment = display_->environment()});
        std::this_thread::sleep_for(1500ms);
    };
    const auto gone = [&] {
        for (int tries = 0; tries < 100; ++tries) {
            if (display_->xdotool({"search", "--onlyvisible", "--name", "^Varnelt"}).empty()) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };
    const Rect whole{0, 0, PORTRAIT.width, PORTRAIT.height};
    const auto changedSince = [&](const std::string& before) {
        return differenceMovedBy(before, look(whole), int(inWindow(whole).width), int(inWindow(whole).height), 0, 0);
    };

    tap({106, 719}, 2s);  // the first sample
    tap({178, 870}, 2s);  // TOP TEXT
    tap({104, 830}, 2s);  // PORTRAIT
    tap({465, 36}, 3s);   // NEXT: the picture is in the editor
    const std::string editing = look(whole);

    close();
    EXPECT_GT(changedSince(editing), 5) << "no question came up";
    close();
    tap({208, 540});  // Cancel
    EXPECT_LT(changedSince(editing), 1) << "the picture is not as it was, or a second question is left";
    EXPECT_FALSE(gone()) << "Cancel ended the app";

    close();
    tap({332, 540}, 0s);  // Exit
    ASSERT_TRUE(gone()) << "Exit did not end the app";
    EXPECT_EQ(app_->finish().status, 0);

    // Nothing in the editor: the gallery goes at once.
    launch();
    ChildProcess::run({"wmctrl", "-i", "-c", window_}, {.environment = display_->environment()});
    ASSERT_TRUE(gone()) << "a close in the gallery did not end the app";
    EXPECT_EQ(app_->finish().status, 0);
}

TEST_F(RealDesktopWindow, TheWheelScrollsMyStuffAndTurnsTheHelpPages) {
    start();
    driver().tap("skip");
    addPictures(30);
    stop();
    launch();

    tap({278, 54}, 3s);  // MY STUFF
    const Rect grid{0, 300, 540, 500};
    const Rect gridInWindow = inWindow(grid);
    const std::string shown = look(grid);
    wheel({270, 550}, "5");
    const std::string scrolled = look(grid);
    EXPECT_LT(differenceMovedBy(shown, scrolled, int(gridInWindow.width), int(gridInWindow.height), 0, -60), 2);
    EXPECT_GT(differenceMovedBy(shown, scrolled, int(gridInWindow.width), int(gridInWindow.height), 0, 0), 5);

    tap({456, 54}, 3s);  // HELP
    const Rect page{0, 150, 540, 600};
    const Rect pageInWindow = inWindow(page);
    const std::string first = look(page);
    wheel({270, 450}, "5");
    EXPECT_GT(differenceMovedBy(first, look(page), int(pageInWindow.width), int(pageInWindow.height), 0, 0), 5);
    wheel({270, 450}, "4");
    EXPECT_LT(differenceMovedBy(first, look(page), int(pageInWindow.width), int(pageInWindow.height), 0, 0), 2);
}

/// The files directly in `folder`.
std::vector<Path> filesIn(const Path& folder) {
    std::vector<Path> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) found.push_back(entry.path());
    return found;
}

void write(const Path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

/// A browser that stands in for the user's, made in `folder`: it notes each page in `visited`, follows the login page
/// (trusting `certificate`) to where the page sends the user back, and posts that address there, as the page that the
/// app serves does.
Path standInBrowser(const Path& folder, const std::string& certificate, const Path& visited) {
    const Path browser = folder / "browser";
    write(browser, "#!/bin/sh\necho \"$1\" >> '" + visited.string() + "'\n" + "back=$(curl -s --cacert '" +
                       certificate + "' -o /dev/null -D - \"$1\" | tr -d '\\r' | sed -n 's/^[Ll]ocation: //p')\n" +
                       "exec curl -s -o /dev/null -X POST -H 'Content-Type: text/plain' --data-binary \"$back\" " +
                       "\"${back%%#*}\"\n");
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    return browser;
}

TEST_F(RealDesktopWindow, ASaveAndItsShareGoWhereADesktopKeepsThemAndOntoTheClipboard) {
    if (!installed("xclip") || !installed("dbus-daemon")) GTEST_SKIP() << "xclip or dbus-daemon is missing";
    // Folders of their own for everything, and the user's pictures folder under another name.
    const TemporaryFolder elsewhere;
    const Path data = elsewhere.path() / "data";
    const Path cache = elsewhere.path() / "cache";
    const Path config = elsewhere.path() / "config";
    write(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // A file manager that says which folder it was asked to show.
    const Path opened = elsewhere.path() / "opened";
    const Path programs = elsewhere.path() / "bin";
    write(programs / "xdg-open", "#!/bin/sh\necho \"$1\" >> '" + opened.string() + "'\n");
    std::filesystem::permissions(programs / "xdg-open", std::filesystem::perms::owner_all);
    // A session bus of its own, on which no notification service runs yet.
    ChildProcess bus({"dbus-daemon", "--session", "--nofork", "--print-address"});
    const std::string address = bus.lineStartingWith("unix:");
    ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";

    launch({{"XDG_DATA_HOME", data.string()},
            {"XDG_CACHE_HOME", cache.string()},
            {"XDG_CONFIG_HOME", config.string()},
            {"DBUS_SESSION_BUS_ADDRESS", address},
            {"PATH", programs.string() + ":" + std::getenv("PATH")}});
    std::this_thread::sleep_for(3s);  // The first start unpacks the artwork.
    tap({96, 925});                   // past the news
    tap({106, 719}, 2s);              // the first sample
    tap({178, 870}, 2s);              // TOP TEXT
    tap({104, 830}, 2s);              // PORTRAIT
    tap({465, 36}, 3s);               // NEXT
    tap({466, 36}, 2s);               // SAVE
    tap({332, 513}, 0s);              // OK

    const Path pictures = home() / "Bilder" / "Varnelt";
    std::vector<Path> copies;
    for (int tries = 0; tries < 100 && (copies = filesIn(pictures)).empty(); ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(copies.size(), 1u) << "no public copy in the pictures folder";
    EXPECT_EQ(copies[0].extension(), ".jpg");
    EXPECT_TRUE(std::filesystem::is_directory(data / "varnelt/resources"));
    std::this_thread::sleep_for(2s);  // for the new picture's preview

    // No notification service: the picture is on the clipboard all the same, and the app's own notice says so. No
    // folder opens.
    const Rect whole{0, 0, PORTRAIT.width, PORTRAIT.height};
    const std::string before = look(whole);
    tap({236, 923}, 2s);  // SHARE
    const std::string notice = look(whole);
    if (const char* keep = std::getenv("VARNELT_KEEP_SHOTS")) {
        std::ofstream(std::string(keep) + "/share-notice.rgb", std::ios::binary) << notice;
    }
    EXPECT_GT(differenceMovedBy(before, notice, int(inWindow(whole).width), int(inWindow(whole).height), 0, 0), 2)
        << "no notice came up";
    EXPECT_FALSE(std::filesystem::exists(opened)) << "a folder was opened";
    EXPECT_FALSE(filesIn(cache / "varnelt/qvtmp").empty());
    tap({270, 511}, 2s);  // OK
    EXPECT_LT(differenceMovedBy(before, look(whole), int(inWindow(whole).width), int(inWindow(whole).height), 0, 0), 1)
        << "the notice did not close";

    // With one: on the clipboard, as a picture and as the file, and the desktop says so.
    ChildProcess notices({NOTICE_PROBE}, {.environment = {{"DBUS_SESSION_BUS_ADDRESS", address}}});
    ASSERT_EQ(notices.lineStartingWith("ready"), "ready");
    tap({236, 923}, 2s);
    EXPECT_EQ(notices.lineStartingWith("notice"), "notice Varnelt Copied to the clipboard");
    const auto clipboard = [&](const std::string& type) {
        return ChildProcess::run({"xclip", "-selection", "clipboard", "-t", type, "-o"},
                                 {.environment = display_->environment()})
            .output;
    };
    const std::vector<Path> shared = filesIn(cache / "varnelt/qvtmp");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(clipboard("text/uri-list").substr(0, 7 + shared[0].string().size()), "file://" + shared[0].string());
    EXPECT_NE(clipboard("x-special/gnome-copied-files").find("copy\nfile://"), std::string::npos);
    const std::string png = clipboard("image/png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto bigEndian = [&](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(png[at])) << 24) |
               (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) |
               unsigned(static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_GT(bigEndian(16), 100u);  // its width and height
    EXPECT_GT(bigEndian(20), 100u);

    // Nothing of it straight in the home folder, and no folder opened.
    EXPECT_FALSE(std::filesystem::exists(home() / "Varnelt"));
    EXPECT_FALSE(std::filesystem::exists(home() / "qvtmp"));
    EXPECT_FALSE(std::filesystem::exists(opened));
}

// FACEBOOK ALBUMS in the real program against the test server over HTTPS, with a browser that stands in for the
// user's: it follows the login page to where the page sends the user back, and posts that address there, as the page
// that the app serves does. From the login to a photo picked and opened.
TEST_F(RealDesktopWindow, FacebookAlbumsLogsInThroughTheBrowserToAPickedPhoto) {
    if (!installed("curl") || !installed("openssl")) GTEST_SKIP() << "curl or openssl is missing";
    const TemporaryFolder elsewhere;
    const auto tls = serveOverHttps(elsewhere.path());
    ASSERT_TRUE(tls) << "no certificate could be made";
    GalleryServer& server = *secureServer_;

    const Path visited = elsewhere.path() / "visited";
    const Path browser = standInBrowser(elsewhere.path(), tls->certificateFile, visited);
    // The desktop's own opener, xdg-open, finds no desktop here and so goes to $BROWSER.
    launch({{"BROWSER", browser.string()},
            {"SSL_CERT_FILE", tls->certificateFile},
            {"XDG_CURRENT_DESKTOP", ""},
            {"DESKTOP_SESSION", ""}});

    tap({351, 497}, 4s);  // FACEBOOK ALBUMS
    std::ifstream visits(visited);
    std::string page;
    std::getline(visits, page);
    EXPECT_EQ(page.rfind(server.root() + GalleryServer::FACEBOOK_LOGIN + "?", 0), 0u) << page;
    EXPECT_EQ(server.count("GET", GalleryServer::FACEBOOK_LOGIN), 1);
    for (int tries = 0; tries < 50 && server.count("GET", "/me/albums") == 0; ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(server.count("GET", "/me/albums"), 1) << "no albums were asked for";
    std::this_thread::sleep_for(2s);
    tap({124, 101}, 3s);  // COVER PHOTOS (2)
    EXPECT_EQ(server.count("GET", "/album1"), 1);
    tap({80, 133}, 3s);  // the first photo
    EXPECT_EQ(server.count("GET", "/photos/fb1.png"), 1) << "the photo was not opened";
    if (const char* keep = std::getenv("VARNELT_KEEP_SHOTS")) {
        const Rect whole{0, 0, PORTRAIT.width, PORTRAIT.height};
        std::ofstream(std::string(keep) + "/facebook-photo.rgb", std::ios::binary) << look(whole);
    }
}

// The README's way of trying the online screens, under a window manager: the demo server's output as the settings, the
// app started with the certificate that the output names, and a browser that stands in for the user's. Both social
// logins reach their photos, and a photo of each is picked; the demo server tells each request that it hears.
TEST_F(RealDesktopWindow, TheDemoServersSettingsLogBothSocialSourcesInToTheirPhotos) {
    if (!installed("curl") || !installed("openssl")) GTEST_SKIP() << "curl or openssl is missing";
    ChildProcess demo({DEMO_SERVER});
    ASSERT_FALSE(demo.lineStartingWith("; Serving", 30s).empty()) << demo.seen();
    const std::string settings = demo.seen();
    constexpr std::string_view NAMED = "SSL_CERT_FILE=";
    const auto named = settings.find(NAMED);
    ASSERT_NE(named, std::string::npos) << settings;
    const std::string certificate =
        settings.substr(named + NAMED.size(), settings.find(' ', named) - named - NAMED.size());
    ASSERT_TRUE(std::filesystem::exists(certificate)) << certificate;
    write(home() / ".config" / "varnelt" / "services.ini", settings);

    const TemporaryFolder elsewhere;
    const Path visited = elsewhere.path() / "visited";
    launchUnderAManager({{"BROWSER", standInBrowser(elsewhere.path(), certificate, visited).string()},
                         {"SSL_CERT_FILE", certificate},
                         {"XDG_CURRENT_DESKTOP", ""},
                         {"DESKTOP_SESSION", ""}});
    const auto heard = [&](std::string_view request) { return !demo.errorLineStartingWith(request, 15s).empty(); };
    const auto keep = [&](const std::string& name) {
        if (const char* folder = std::getenv("VARNELT_KEEP_SHOTS")) {
            std::ofstream(std::string(folder) + "/" + name + ".rgb", std::ios::binary)
                << look({0, 0, double(PORTRAIT.width), double(PORTRAIT.height)});
        }
    };

    tap({186, 497}, 3s);  // INSTAGRAM PICTURES
    ASSERT_TRUE(heard("GET /oauth/authorize/")) << "the browser was not sent to the login page";
    ASSERT_TRUE(heard("GET /v1/users/self/media/recent")) << "no photos were asked for";
    ASSERT_TRUE(heard("GET /thumbs/ig")) << "no photo is shown";
    std::this_thread::sleep_for(2s);
    keep("demo-instagram-photos");
    tap({80, 133}, 3s);  // the first photo
    ASSERT_TRUE(heard("GET /photos/ig")) << "the photo was not opened";
    keep("demo-instagram-chooser");
    display_->xdotool({"key", "Escape"});
    std::this_thread::sleep_for(2s);

    tap({351, 497}, 3s);  // FACEBOOK ALBUMS
    ASSERT_TRUE(heard("GET /dialog/oauth")) << "the browser was not sent to the login page";
    ASSERT_TRUE(heard("GET /me/albums")) << "no albums were asked for";
    std::this_thread::sleep_for(2s);
    keep("demo-facebook-albums");
    tap({124, 101}, 3s);  // COVER PHOTOS (2)
    ASSERT_TRUE(heard("GET /album1"));
    keep("demo-facebook-photos");
    tap({80, 133}, 3s);  // the first photo
    ASSERT_TRUE(heard("GET /photos/fb1.png")) << "the photo was not opened";
    keep("demo-facebook-chooser");
    std::ifstream pages(visited);
    const std::string both((std::istreambuf_iterator<char>(pages)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::ranges::count(both, '\n'), 2) << both;
}

// The search field's hint is only shown. Each key that would edit it, pressed in the empty field of the real window
// before anything else, leaves only the letters typed after it: those are what the service is asked about and searched
// for.
TEST_F(RealDesktopWindow, NoKeyTurnsTheSearchFieldsHintIntoText) {
    if (!installed("xclip")) GTEST_SKIP() << "xclip is missing";
    GalleryServer server;
    write(home() / ".config" / "varnelt" / "services.ini", server.servicesIni());
    launchUnderAManager();
    const TemporaryFolder elsewhere;
    const Path pasted = elsewhere.path() / "pasted";
    std::ofstream(pasted) << "xy";
    // It holds the clipboard for as long as it runs.
    ChildProcess clipboard({"xclip", "-quiet", "-selection", "clipboard", "-i", pasted.string()},
                           {.environment = display_->environment()});
    const auto last = [&](const std::string& parameter) {
        const auto heard = server.heard();
        const auto found = std::find_if(heard.rbegin(), heard.rend(), [&](const GalleryServer::Heard& seen) {
            return seen.params.contains(parameter);
        });
        return found == heard.rend() ? std::string("(none)") : found->param(parameter);
    };
    const struct {
        const char* name;
        std::vector<std::string> keys;
        std::string text;
    } cases[] = {
        {"backspace", {"BackSpace"}, "pqr"},
        {"delete", {"Delete"}, "pqr"},
        {"select-all-backspace", {"ctrl+a", "BackSpace"}, "pqr"},
        {"paste", {"ctrl+a", "ctrl+v"}, "xypqr"},
    };
    // The whole screen, 1366 by 768.
    const auto keep = [&](const std::string& name) {
        if (const char* folder = std::getenv("VARNELT_KEEP_SHOTS")) {
            std::ofstream(std::string(folder) + "/" + name + ".rgb", std::ios::binary)
                << display_->grab({0, 0, 1366, 768});
        }
    };
    tap({360, 151}, 3s);  // UGC MEME GALLERY
    for (const auto& [name, keys, text] : cases) {
        SCOPED_TRACE(name);
        tap({486, 150}, 2s);  // the magnifier
        keep("search-" + std::string(name) + "-before");
        for (const std::string& key : keys) display_->xdotool({"key", key});
        std::this_thread::sleep_for(500ms);
        keep("search-" + std::string(name) + "-keys");
        display_->xdotool({"type", "--delay", "100", "pqr"});
        std::this_thread::sleep_for(1500ms);
        EXPECT_EQ(last("suggestions"), text);
        keep("search-" + std::string(name) + "-typed");
        display_->xdotool({"key", "Return"});
        std::this_thread::sleep_for(1500ms);
        EXPECT_EQ(last("search"), text);
    }
}

// No browser at all: the desktop's opener finds nothing to open the login pages with, and says so by its status.
// Varnelt puts each page's address on the clipboard for the user's own browser, and says so.
TEST_F(RealDesktopWindow, ALoginPageThatNoBrowserOpensGoesOnTheClipboard) {
    if (!installed("xclip") || !installed("openssl")) GTEST_SKIP() << "xclip or openssl is missing";
    for (const char* browser : {"x-www-browser", "firefox", "chromium", "www-browser", "lynx", "w3m"}) {
        if (installed(browser)) GTEST_SKIP() << "a browser is installed: " << browser;
    }
    const TemporaryFolder elsewhere;
    ASSERT_TRUE(serveOverHttps(elsewhere.path())) << "no certificate could be made";
    GalleryServer& server = *secureServer_;
    launch({{"BROWSER", ""}, {"XDG_CURRENT_DESKTOP", ""}, {"DESKTOP_SESSION", ""}});
    const auto clipboard = [&] {
        return ChildProcess::run({"xclip", "-selection", "clipboard", "-o"}, {.environment = display_->environment()})
            .output;
    };

    tap({186, 497}, 4s);  // INSTAGRAM PICTURES
    EXPECT_EQ(clipboard().rfind(server.root() + "/oauth/authorize/?", 0), 0u) << clipboard();
    display_->xdotool({"key", "Escape"});
    std::this_thread::sleep_for(1500ms);

    tap({351, 497}, 4s);  // FACEBOOK ALBUMS
    EXPECT_EQ(clipboard().rfind(server.root() + GalleryServer::FACEBOOK_LOGIN + "?", 0), 0u) << clipboard();
    if (const char* keep = std::getenv("VARNELT_KEEP_SHOTS")) {
        const Rect whole{0, 0, PORTRAIT.width, PORTRAIT.height};
        std::ofstream(std::string(keep) + "/login-on-clipboard.rgb", std::ios::binary) << look(whole);
    }
    tap({270, 624}, 2s);  // Cancel
    EXPECT_EQ(server.count("GET", GalleryServer::FACEBOOK_LOGIN), 0) << "nobody should have fetched the page";
}

}  // namespace
}  // namespace varnelt::test
