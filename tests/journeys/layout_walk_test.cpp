#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "context/context.h"
#include "context/stores/shared_storage.h"
#include "platform/image/codecs.h"
#include "support/app/app_test.h"
#include "support/layout_check.h"
#include "support/online/gallery_server.h"
#include "support/online/online_world.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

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

    void SetUp() override {
        // The online gallery and the social sources on a test server, over the real network.
        pointAt(server_, home(), options);
        options.fakes.social->graph = [this](const FakeSocial::GraphRequest& request) -> Result<std::string> {
            httplib::Client client(server_.root());
            const httplib::Params parameters(request.parameters.begin(), request.parameters.end());
            const auto answer = client.Get(request.path, parameters,
                                           {{"Authorization", std::string("Bearer ") + GalleryServer::FACEBOOK_TOKEN}},
                                           httplib::Progress());
            if (!answer || answer->status != 200) return Error{ErrorCode::Network, "The Graph refused"};
            return answer->body;
        };
    }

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

    /// Follows the login page's redirect, as the browser would.
    void logIn() {
        const auto page = options.fakes.webViews->opened.back().lock();
        ASSERT_TRUE(page);
        httplib::Client client(server_.root());
        const auto answer = client.Get(page->loads.back().substr(server_.root().size()));
        page->arrive(answer ? answer->get_header_value("Location") : std::string());
        driver().settle();
    }

    void walkOnline() {
        driver().tap("UGC MEME GALLERY");
        look("online gallery");
        driver().tap(Target::image("search-icon"));
        look("online search");
        driver().tap("search this gallery...");
        driver().type("c");
        driver().wait(1s);  // The suggestions are asked for after a pause in the typing.
        look("online search, suggestions");
        driver().back();
        // A download ends within the driver's step, so its box is shown as the gallery shows it.
        ui::loadingBox().show("Downloading...", {"Cancel"});
        driver().settle();
        look("download box");
        ui::loadingBox().hide();
        driver().settle();
        driver().tap("Asset 2000");
        look("template chooser of an online meme");
        driver().back();
        driver().tap("LOAD OWN IMAGE");

        driver().tap("INSTAGRAM PICTURES");
        look("instagram login");
        logIn();
        look("instagram photos");
        driver().back();
        driver().tap("FACEBOOK ALBUMS");
        look("facebook albums");
        driver().tap("COVER PHOTOS (2)");
        look("facebook photos");
        driver().back();
        driver().back();
    }

    /// Out of the editor and back to the create screen.
    void leaveEditor() {
        driver().tap("EXIT");
        driver().tap("OK");
        // The template chooser, whose top menu is hidden, or MY STUFF, under the preview of a picture.
        if (!driver().sees("CREATE")) driver().back();
        if (driver().sees("CREATE")) driver().tap("CREATE");
    }

    void saveAndWait() {
        driver().setAutoSettle(false);
        driver().tap("OK");
        if (ui::loadingBox().visible()) look("loading box");
        driver().setAutoSettle(true);
        for (int wait = 0; wait < 100 && ui::loadingBox().visible(); ++wait) driver().wait(100ms);
        driver().settle();
    }

    /// To the next page of a pager, across the middle of the screen.
    void flick() {
        const double width = stage().stageWidth();
        const double middle = stage().stageHeight() / 2.0;
        driver().drag(Point{width * 0.8, middle}, {width * 0.1, middle}, 80ms);
    }

    /// A press outside a pop-up closes it.
    void closePopUp() { driver().tap(Target::view("Canvas")); }

    void walkEditor(const std::string& orientation) {
        const auto in = [&](const std::string& screen) { look(screen + ", " + orientation); };
        driver().tap(Target::image("editor/gallery-button"));
        for (const char* tab : {"STAMPS", "FRAMES", "CUTOUTS", "TEXT"}) {
            if (driver().sees(tab)) driver().tap(tab);
            in(std::string("overlays, ") + tab);
        }

        // A callout, with its text entry, panel and pop-ups.
        driver().tap(Target::image("editor/stamp-background"));
        in("text entry of a callout");
        driver().tap("DONE");
        in("callout panel");
        driver().tap(Target::view("CalloutStyleButton"));
        in("callout replacements");
        driver().tap("BACK");
        driver().tap("EDIT COLOR");
        in("callout colour pop-up, TEXT");
        driver().tap("BASE");
        in("callout colour pop-up, BASE");
        closePopUp();
        driver().tap("OPACITY");
        in("callout opacity pop-up");
        closePopUp();
        driver().tap("DELETE");
        in("delete question");
        driver().tap("OK");

        // A text of its own.
        driver().tap(Target::image("editor/gallery-button"));
        if (driver().sees("TEXT")) driver().tap("TEXT");
        driver().tap(Target::image("editor/add-new-text"));
        driver().type("Hello world");
        in("text entry");
        driver().tap("DONE");
        in("text panel");
        driver().tap(Target::view("CalloutStyleButton"));
        in("text styles");
        driver().tap("BACK");
        driver().tap("OPACITY");
        in("text opacity pop-up");
        closePopUp();
        driver().tap("DELETE");
        driver().tap("OK");

        // A stamp.
        driver().tap(Target::image("editor/gallery-button"));
        driver().tap("STAMPS");
        driver().tap(Target::image("editor/stamp-background", 1));
        in("stamp panel");
        for (const char* button : {"EDIT COLOR", "OPACITY"}) {
            driver().tap(button);
            in(std::string("stamp panel, ") + button);
            closePopUp();
        }

        // The cutout maker, from its sources through the crop to the brush.
        driver().tap(Target::image("editor/gallery-button"));
        driver().tap("CUTOUTS");
        driver().tap(Target::image("editor/create-new-cutout"));
        in("cutout sources");
        driver().tap("MY PHOTO GALLERY");
        driver().pick(home() / "tall.png");
        in("cutout crop");
        driver().tap("NEXT");
        in("cutout brush");
        driver().tap("CANCEL");
        driver().tap(Target::view("ArrowButton"));

        driver().tap(Target::image("editor/layer-button"));
        in("layers strip");
        driver().tap(Target::image("editor/layer-button"));
        driver().tap("SAVE");
        in("save question");
        driver().tap("Cancel");
        driver().tap("EXIT");
        in("leave question");
        driver().tap("Cancel");
    }

    void walk();

    GalleryServer server_;
    std::string faults_;
    std::vector<std::string> looked_;
};

TEST_P(LayoutWalk, EveryScreenPassesTheLayoutCheck) {
    try {
        walk();
    } catch (const std::exception& failure) {
        ADD_FAILURE() << "the walk stopped after " << (looked_.empty() ? "nothing" : looked_.back()) << ": "
                      << failure.what();
    }
    EXPECT_EQ(faults_, "") << "after looking at " << looked_.size() << " screens";
}

void LayoutWalk::walk() {
    for (int page = 1; page <= 6; ++page) {
        look("what's new, page " + std::to_string(page));
        if (page < 6) flick();
    }
    // The last page closes with a button of its own.
    driver().tap(driver().sees("skip") ? "skip" : "OK GOT IT...");
    look("create");
    // What a photo source that cannot be reached shows over the create screen.
    ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_LOADING_GALLERY);
    driver().settle();
    look("error popup");
    driver().tap("Close");
    driver().tap("HELP");
    for (int page = 1; page <= 11; ++page) {
        look("help, page " + std::to_string(page));
        if (page < 11) flick();
    }
    driver().tap(Target::image("gallery/close_help_button"));
    driver().tap("MY STUFF");
    look("my stuff, empty");
    driver().tap("CUTOUTS");
    look("my stuff, cutouts");
    driver().tap("CREATE");

    walkOnline();

    openPhoto(writePhoto("tall.png", 600, 800), "portrait");
    walkEditor("portrait");
    // The fifth save brings the rate box.
    context::Context::instance().storage().put("rateBoxLimit", 1);
    driver().tap("SAVE");
    saveAndWait();
    look("rate box");
    driver().tap("LATER");
    look("preview of the new picture");
    driver().tap("VIZUVER");
    driver().tap("SAVE");
    look("save prompt of a picture opened again");
    driver().tap("Cancel");
    leaveEditor();
    driver().tap("MY STUFF");
    look("my stuff, one picture");
    driver().tap("CREATE");

    openPhoto(writePhoto("wide.png", 800, 600), "landscape");
    walkEditor("landscape");
    leaveEditor();

    // A template around the photo, which the user positions.
    driver().tap("MY PHOTO GALLERY");
    driver().pick(home() / "tall.png");
    driver().tap("Template 4000");
    look("layout chooser");
    driver().tap(Target::image("gallery/template-portrait"));
    look("positioning");
    driver().tap("NEXT");
    look("editor of a template");
    leaveEditor();
}

INSTANTIATE_TEST_SUITE_P(, LayoutWalk, testing::Values(PHONE, TABLET, DESKTOP),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelt::test
