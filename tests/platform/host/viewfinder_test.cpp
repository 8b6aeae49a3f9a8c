/*
 * Works the viewfinder camera through its buttons and the back key, with frames made by the test.
 * The fixture gives the camera a factory for frame sources and a path for the photo, and capture()
 * opens the viewfinder and collects what it answers. An answer is a path when a photo was taken,
 * an empty optional when the user cancelled, or an error, which comes only after the user has
 * dismissed the message.
 */
#include "platform/host/viewfinder.h"

#include <gmock/gmock.h>

#include "platform/image/codecs.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"
#include "support/driver.h"

namespace varnelt::test {
namespace {

/// A camera whose pictures the test makes.
class SyntheticFrames final : public FrameSource {
public:
    void start() override { started = true; }
    void send(Color color) { dispatch(FRAME, *BitmapData::opaque(64, 48, color)); }
    void fail(std::string message) { dispatch(FAILED, Error{ErrorCode::Unavailable, std::move(message)}); }

    bool started = false;
};

// Members are destroyed in reverse order, so the camera goes before the driver and the runtime.
// Keep run first: the members below it are set up while it exists.
class ViewfinderTest : public testing::Test {
protected:
    void capture() {
        camera->capture(run.pending([this](Picked picked) { answers.push_back(std::move(picked)); }));
        run.settle();
    }

    TestRuntime run;
    Driver driver{run};
    // Held weakly, so that the test does not keep the source alive and expired() can show that the
    // viewfinder has dropped it.
    std::weak_ptr<SyntheticFrames> frames;
    // While this is set, the factory answers with the error instead of making a source.
    std::optional<Error> noCamera;
    Path photo = folders().cache / "camera" / "photo.jpg";
    std::shared_ptr<Camera> camera = makeViewfinderCamera(
        [this]() -> Result<std::shared_ptr<FrameSource>> {
            if (noCamera) return *noCamera;
            auto source = std::make_shared<SyntheticFrames>();
            frames = source;
            return std::shared_ptr<FrameSource>(source);
        },
        [this] { return photo; });
    std::vector<Picked> answers;
};

TEST_F(ViewfinderTest, TheShutterAnswersWithTheFrameOnShow) {
    capture();
    ASSERT_TRUE(frames.lock() && frames.lock()->started);
    driver.see("Starting the camera...");
    driver.tap("Take photo");
    EXPECT_TRUE(answers.empty()) << "there is nothing to take before the first frame";

    // Two frames of different colours show which one the shutter takes: the photo must be the
    // blue, later one.
    frames.lock()->send(0xFF0000);
    frames.lock()->send(0x0000FF);
    driver.absent("Starting the camera...");
    driver.tap("Take photo");
    ASSERT_EQ(answers.size(), 1);
    // The outer check is for an error, the inner one for a cancelled capture without a file.
    ASSERT_TRUE(answers[0] && *answers[0]);
    EXPECT_EQ(**answers[0], photo);
    const auto picture = decodeImage(*files().read(photo));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 48);
    const Argb middle = picture->pixel(32, 24);
    // JPEG does not keep colours exactly, so red need only be low and blue high, not 0 and 255.
    EXPECT_LT((middle >> 16) & 0xFF, 40);
    EXPECT_GT(middle & 0xFF, 200);

    driver.absent("Take photo");
    EXPECT_TRUE(frames.expired()) << "the camera is let go";
}

TEST_F(ViewfinderTest, CancelAnswersNoFileAndANewCaptureTakesOverAnOpenOne) {
    capture();
    // Opening again answers the first capture as cancelled and leaves a single viewfinder, hence
    // one answer and one Cancel button.
    capture();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(*answers[0], std::nullopt);
    EXPECT_EQ(driver.count("Cancel"), 1);

    // With a frame on show there is something to save, and cancelling must still write no file.
    frames.lock()->send(0x00FF00);
    driver.tap("Cancel");
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(*answers[1], std::nullopt);
    EXPECT_FALSE(files().exists(photo));
    driver.absent("Take photo");

    // The back key is the viewfinder's while it shows, and the app's again afterwards.
    int appHeard = 0;
    stage().addEventListener(Stage::BACK_KEY, run.pending([&] { ++appHeard; }));
    capture();
    driver.back();
    ASSERT_EQ(answers.size(), 3);
    EXPECT_EQ(*answers[2], std::nullopt);
    EXPECT_EQ(appHeard, 0);
    driver.back();
    EXPECT_EQ(appHeard, 1);
}

TEST_F(ViewfinderTest, WithoutACameraOrWhenItFailsTheUserIsToldAndTheAnswerIsAnError) {
    // Each case makes its trouble happen, then expects the same message on screen and in the
    // answer. Silence needs no failing source: 11 seconds on the test's clock without a frame are
    // enough.
    const struct {
        const char* what;
        std::function<void()> happen;
        const char* message;
    } cases[] = {
        {"no camera",
         [&] {
             noCamera = Error{ErrorCode::Unavailable, "No camera was found."};
         },
         "No camera was found."},
        {"failure", [&] { frames.lock()->fail("The camera stopped: unplugged"); }, "The camera stopped: unplugged"},
        {"silence", [&] { run.advance(11s); }, "The camera sends no picture."},
    };
    for (const auto& [what, happen, message] : cases) {
        SCOPED_TRACE(what);
        answers.clear();
        noCamera.reset();
        // A missing camera has to be arranged before the capture asks for one; the other troubles
        // befall a viewfinder that is already open.
        if (std::string(what) == "no camera") happen();
        capture();
        if (std::string(what) != "no camera") happen();
        run.settle();
        driver.see(message);
        driver.absent("Take photo");
        EXPECT_TRUE(answers.empty()) << "the answer waits until the user has read the message";
        // The back key dismisses the message just as OK does, and either way the answer is the
        // error, not a cancelled capture.
        if (std::string(what) == "silence") {
            driver.back();
        } else {
            driver.tap("OK");
        }
        ASSERT_EQ(answers.size(), 1);
        ASSERT_FALSE(answers[0]);
        EXPECT_EQ(answers[0].error().message, message);
        driver.absent(message);
    }
}

TEST_F(ViewfinderTest, APhotoThatCannotBeWrittenIsSaidAndAnsweredAsAnError) {
    capture();
    frames.lock()->send(0xFF0000);
    // Every file step fails from here on, so the photo cannot be written whichever step comes
    // first.
    run.ioFaults().failWhen([](IoStep, const Path&) { return true; });
    driver.tap("Take photo");
    driver.absent("Take photo");
    EXPECT_TRUE(answers.empty());
    driver.tap("OK");
    // The faults end before the test asks whether a file was left behind.
    run.ioFaults().clear();
    ASSERT_EQ(answers.size(), 1);
    ASSERT_FALSE(answers[0]);
    EXPECT_EQ(answers[0].error().code, ErrorCode::NoSpace);
    EXPECT_THAT(answers[0].error().message, testing::StartsWith("The photo cannot be kept: "));
    EXPECT_FALSE(files().exists(photo));
}

}  // namespace
}  // namespace varnelt::test
