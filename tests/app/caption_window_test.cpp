// The app in a real window on a virtual X server, worked with the real mouse and keyboard: a caption typed into the
// host's own text box reaches the saved picture.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/storage/zip_archive.h"
#include "support/child_process.h"
#include "support/test_runtime.h"
#include "support/virtual_display.h"

namespace varnelt::test {
namespace {

/// A phone's stage, which the window shows scaled to fit the screen.
constexpr double STAGE_WIDTH = 720;

class RealWindowCaption : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string program = VirtualDisplay::missing(); !program.empty()) {
            GTEST_SKIP() << program << " is missing; scripts/setup installs it";
        }
        display_.emplace();
        ASSERT_FALSE(display_->environment().empty()) << "Xvfb did not start";
        auto environment = display_->environment();
        environment["HOME"] = home_.path().string();
        environment["XDG_DATA_HOME"] = "";
        environment["XDG_CACHE_HOME"] = "";
        app_.emplace(std::vector<std::string>{VARNELT_PROGRAM, "--device", "phone"},
                     ChildProcess::Options{.environment = environment});
        window_ = display_->findWindow("^Varnelt");
        ASSERT_FALSE(window_.empty()) << "the app shows no window";
        scale_ = display_->windowSize(window_).width / STAGE_WIDTH;
        // The first start unpacks the artwork before the gallery shows.
        std::this_thread::sleep_for(6s);
    }

    /// A tap at a point of the stage, and time for the screen to answer.
    void tap(double x, double y, Duration settle = 1500ms) {
        display_->xdotool({"mousemove", "--window", window_, std::to_string(int(x * scale_)),
                           std::to_string(int(y * scale_)), "click", "1"});
        std::this_thread::sleep_for(settle);
    }
    void drag(Point from, Point to) {
        const auto at = [this](Point point) {
            return std::vector<std::string>{std::to_string(int(point.x * scale_)),
                                            std::to_string(int(point.y * scale_))};
        };
        auto down = at(from);
        display_->xdotool({"mousemove", "--window", window_, down[0], down[1], "mousedown", "1"});
        for (int step = 1; step <= 8; ++step) {
            auto next = at(from + (to - from) * (step / 8.0));
            display_->xdotool({"mousemove", "--window", window_, next[0], next[1]});
            std::this_thread::sleep_for(50ms);
        }
        display_->xdotool({"mouseup", "1"});
        std::this_thread::sleep_for(1s);
    }
    void type(const std::string& words) {
        display_->xdotool({"type", "--window", window_, "--delay", "40", words});
        std::this_thread::sleep_for(500ms);
    }

    /// The saved pictures' public copies, once there is one or after a while.
    std::vector<std::filesystem::path> publicPictures() {
        std::vector<std::filesystem::path> found;
        const auto folder = home_.path() / "Pictures/Varnelt";
        for (int tries = 0; tries < 100 && found.empty(); ++tries) {
            std::this_thread::sleep_for(100ms);
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
                found.push_back(entry.path());
        }
        return found;
    }

    TemporaryFolder home_;
    std::optional<VirtualDisplay> display_;
    std::optional<ChildProcess> app_;
    std::string window_;
    double scale_ = 1;
};

TEST_F(RealWindowCaption, TwoCaptionsTypedWithTheKeyboardAreSavedOnTheSamplePhoto) {
    tap(127, 1236);      // past the news
    tap(115, 1042, 2s);  // the first sample photo
    tap(80, 1160, 2s);   // its blank canvas
    tap(600, 38, 3s);    // NEXT, into the editor
    tap(264, 48);        // the overlays
    tap(80, 920);        // ADD TEXT
    type("WHEN THE MAILMAN");
    tap(620, 48);  // DONE
    drag({359, 473}, {359, 175});
    tap(218, 1198);  // ADD TEXT of the text's panel
    type("IS LATE AGAIN");
    tap(620, 48);
    drag({359, 473}, {359, 762});
    tap(620, 48, 2s);  // SAVE
    tap(442, 682);     // OK

    const auto pictures = publicPictures();
    ASSERT_EQ(pictures.size(), 1u) << "nothing was saved";
    EXPECT_EQ(pictures[0].extension(), ".jpg");
    const auto stored = home_.path() / ".local/share/varnelt/resources/ugc/my_zumbo";
    std::vector<std::filesystem::path> packages;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(stored)) {
        if (entry.path().extension() == ".zip") packages.push_back(entry.path());
    }
    ASSERT_EQ(packages.size(), 1u);
    std::ifstream file(packages[0], std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), {});
    Bytes bytes(content.size());
    std::memcpy(bytes.data(), content.data(), content.size());
    const auto package = ZipArchive::open(std::move(bytes));
    ASSERT_TRUE(package);
    const auto theme = package->read("theme.xml");
    ASSERT_TRUE(theme);
    const std::string xml(reinterpret_cast<const char*>(theme->data()), theme->size());
    EXPECT_NE(xml.find("WHEN THE MAILMAN"), std::string::npos);
    EXPECT_NE(xml.find("IS LATE AGAIN"), std::string::npos);
}

}  // namespace
}  // namespace varnelt::test
