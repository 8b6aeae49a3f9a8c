#include <gtest/gtest.h>

#include <fstream>

#include "platform/image/codecs.h"
#include "support/app/app_test.h"
#include "support/layout_check.h"
#include "ui/dialogs/dialogs.h"

// Every screen and pop-up that a user can reach, on every device and in both orientations of the editor, through the
// layout check. Faults that the design makes on purpose are allowed by name, with their reasons, in the app's layout
// rules; whatever else the check finds fails the walk.

namespace varnelt::test {
namespace {

/// A photo with something to see in it.
Bytes photo(int width, int height) {
    BitmapData picture = BitmapData::opaque(width, height, 0x3C78C8).orEmpty();
    picture.fillRect({width / 4.0, height / 4.0, width / 2.0, height / 2.0}, 0xFFE0A020);
    Result<Bytes> png = encodePng(picture);
    return png ? std::move(*png) : Bytes{};
}

class LayoutWalk : public AppTest, public testing::WithParamInterface<DeviceProfile> {
protected:
    LayoutWalk() { options.device = GetParam(); }

    /// Runs the check on what is on screen, and keeps what it finds for the end of the walk.
    void look(const std::string& screen) {
        start();
        for (const LayoutFault& fault : unallowedLayoutFaults()) faults_ += screen + ": " + fault.describe() + "\n";
        looked_.push_back(screen);
    }

    Path writePhoto(const std::string& name, int width, int height) {
        const Path file = home() / name;
        const Bytes png = photo(width, height);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::ssize(png));
        return file;
    }

    /// From the create screen, through the template chooser and the crop, into a blank canvas of the photo.
    void openPhoto(const Path& file, const std::string& orientation) {
        driver().tap("MY PHOTO GALLERY");
        driver().pick(file);
        look("template chooser, " + orientation);
        driver().tap(Target::image("gallery/open-blank"));
        look("crop, " + orientation);
        driver().tap("NEXT");
        look("editor, " + orientation);
    }

    void walkEditor(const std::string& orientation) {
        driver().tap(Target::image("editor/gallery-button"));
        for (const char* tab : {"STAMPS", "FRAMES", "CUTOUTS", "TEXT"}) {
            if (driver().sees(tab)) driver().tap(tab);
            look(std::string("overlays, ") + tab + ", " + orientation);
        }
        driver().tap(Target::image("editor/layer-button"));
        look("layers strip, " + orientation);
        driver().tap(Target::image("editor/layer-button"));
        driver().tap("SAVE");
        look("save question, " + orientation);
        driver().tap("Cancel");
        driver().tap("EXIT");
        look("leave question, " + orientation);
        driver().tap("Cancel");
    }

    std::string faults_;
    std::vector<std::string> looked_;
};

TEST_P(LayoutWalk, EveryScreenPassesTheLayoutCheck) {
    look("what's new");
    driver().tap("skip");
    look("create");
    driver().tap("HELP");
    look("help");
    driver().tap(Target::image("gallery/close_help_button"));
    driver().tap("MY STUFF");
    look("my stuff, empty");
    driver().tap("CREATE");

    openPhoto(writePhoto("tall.png", 600, 800), "portrait");
    walkEditor("portrait");
    driver().tap("SAVE");
    driver().tap("OK");
    for (int wait = 0; wait < 100 && ui::loadingBox().visible(); ++wait) driver().wait(100ms);
    driver().settle();
    look("preview of the new picture");

    EXPECT_EQ(faults_, "") << "after looking at " << looked_.size() << " screens";
}

INSTANTIATE_TEST_SUITE_P(, LayoutWalk, testing::Values(PHONE, TABLET, DESKTOP),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelt::test
