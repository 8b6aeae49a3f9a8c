#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "catalog/asset_manager_proxy.h"
#include "catalog/content/saved_pictures.h"
#include "context/errors.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "document/template.h"
#include "document/template_proxy.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"
#include "support/app/app_test.h"
#include "support/document/document_run.h"
#include "support/failing_allocations.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

// Memory that runs out while a picture opens, draws or saves is refused as a picture past the bounds is: the user is
// told, the app goes on, and nothing that was kept is lost or half made. Each road is run once to count its
// allocations, and then once for each allocation that may fail, with that one failing.

namespace varnelt::test {
namespace {

/// Allocations of at least this many bytes are failed: every picture's work makes them, and they are few enough that
/// each road can be failed at all of them or nearly.
constexpr std::size_t LARGE = 4096;

/// Where to fail a road that counts `total` allocations: at each of them, or at `most` spread evenly over them.
std::vector<std::size_t> failurePoints(std::size_t total, std::size_t most = 120) {
    std::vector<std::size_t> points;
    const std::size_t step = std::max<std::size_t>(1, total / most);
    for (std::size_t n = 1; n <= total; n += step) points.push_back(n);
    return points;
}

class RunningOut : public AppTest {
protected:
    RunningOut() {
        if (driver().sees("skip")) driver().tap("skip");
    }

    /// As the gallery's commands open it: on a turn of the loop, so that whatever escapes the opening meets the loop,
    /// which the run reports.
    void openPackage(const std::shared_ptr<const document::EditorInputs>& inputs) {
        loop().post(turns_.pending([this, inputs] { facade().sendNotification(document::INIT_EDITOR, *inputs); }));
        driver().settle();
    }
    bool editorOpen() { return facade().hasMediator("MainMenuMediator") && !driver().sees("Close"); }
    void leaveEditor() {
        if (driver().sees("Close")) driver().tap("Close");
        if (facade().hasMediator("MainMenuMediator")) facade().sendNotification(context::EDITOR_TO_GALLERY, {});
        driver().settle();
        ASSERT_FALSE(facade().hasMediator("MainMenuMediator"));
    }
    std::size_t layers() { return facade().retrieveProxy<document::TemplateProxy>()->document()->layers.size(); }
    std::size_t savedPictures() { return facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->all().size(); }

    /// From the save dialog's OK to the end of the save, or of its failure, on a turn of the loop as the dialog's
    /// answer comes.
    /// Answers the gid of the picture that it asked for.
    std::string save() {
        const auto request = std::make_shared<const tools::SaveRequest>(tools::SaveRequest{
            .name = "ZeVevuz_" + std::to_string(++gid_), .gid = std::to_string(gid_), .edit = false});
        loop().post(
            turns_.pending([this, request] { facade().sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, *request); }));
        for (int wait = 0; wait < 100 && (wait == 0 || ui::loadingBox().visible()); ++wait) driver().wait(100ms);
        driver().settle();
        return request->gid;
    }

    /// The JPEG of the saved picture `gid`; none when there is no such picture.
    std::optional<Bytes> savedJpeg(const std::string& gid) {
        const auto picture = facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->getModelByGid(gid);
        const Result<Path> file = picture ? picture->file(".jpg") : Result<Path>(Error{});
        if (!file) return std::nullopt;
        std::optional<Result<Bytes>> read;
        files().read(*file, turns_.pending([&read](Result<Bytes> bytes) { read = std::move(bytes); }));
        driver().settle();
        if (!read || !*read) return std::nullopt;
        return std::move(**read);
    }

    /// The rate box that the fifth save brings, which would stay over the gallery.
    void dismissRateBox() {
        if (driver().sees("NEVER")) driver().tap("NEVER");
    }

    /// The allocations that `road` makes, failing none.
    static std::size_t allocationsOf(const std::function<void()>& road) {
        const FailingAllocation counting(SIZE_MAX, LARGE);
        road();
        return counting.counted();
    }

    /// What the user is told: the refusal of a picture that memory cannot hold, or of a change that has no room.
    void expectARefusal() {
        const bool told =
            driver().sees(context::EditorErrorMessage::TOO_LARGE) || driver().sees(ui::ErrorDisplay::PICTURE_FULL.text);
        EXPECT_TRUE(told);
        ui::ErrorDisplay::hide();
        driver().settle();
    }

private:
    Scope turns_;
    std::int64_t gid_ = 1'700'000'000'000;
};

TEST_F(RunningOut, WhereverAnOpeningRunsOutItIsRefusedOrWholeAndTheNextOpeningWorks) {
#if defined(__SANITIZE_ADDRESS__)
    // Qt does not free what it made before an allocation failed inside it, which the leak checker reports.
    GTEST_SKIP() << "a failed allocation inside Qt leaks what Qt made before it";
#endif
    for (const char* id : {"4000", "4002", "4004"}) {
        SCOPED_TRACE(id);
        const auto package = std::make_shared<const document::EditorInputs>(
            document::EditorInputs{.templateBytes = shippedTemplate(id), .extension = "jpg"});
        openPackage(package);
        ASSERT_TRUE(editorOpen());
        const std::size_t whole = layers();
        leaveEditor();
        const std::size_t total = allocationsOf([&] { openPackage(package); });
        leaveEditor();

        int refused = 0;
        for (const std::size_t n : failurePoints(total)) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
            {
                const FailingAllocation failing(n, LARGE);
                try {
                    openPackage(package);
                } catch (const std::exception& escaped) {
                    ADD_FAILURE() << escaped.what() << ", from\n" << failing.where();
                    driver().settle();
                }
                EXPECT_TRUE(failing.failed());
            }
            if (editorOpen()) {
                EXPECT_EQ(layers(), whole);
            } else {
                ++refused;
                expectARefusal();
            }
            leaveEditor();
            openPackage(package);
            ASSERT_TRUE(editorOpen());
            EXPECT_EQ(layers(), whole);
            leaveEditor();
        }
        EXPECT_GT(refused, 0);
    }
}

TEST_F(RunningOut, WhereverASaveRunsOutItIsRefusedWithNothingKeptAndTheNextSaveWorks) {
#if defined(__SANITIZE_ADDRESS__)
    // Qt does not free what it made before an allocation failed inside it, which the leak checker reports.
    GTEST_SKIP() << "a failed allocation inside Qt leaks what Qt made before it";
#endif
    // A still picture with a stamp and callouts, and an animated one.
    for (const char* id : {"4004", "4002"}) {
        SCOPED_TRACE(id);
        const auto package = std::make_shared<const document::EditorInputs>(
            document::EditorInputs{.templateBytes = shippedTemplate(id), .extension = "jpg"});
        openPackage(package);
        ASSERT_TRUE(editorOpen());
        // The first save of a run makes what later ones find made.
        save();
        dismissRateBox();
        openPackage(package);
        const std::size_t total = allocationsOf([&] { save(); });
        dismissRateBox();
        ASSERT_FALSE(facade().hasMediator("MainMenuMediator"));

        int refused = 0;
        for (const std::size_t n : failurePoints(total, 60)) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
            openPackage(package);
            ASSERT_TRUE(editorOpen());
            const std::size_t saved = savedPictures();
            std::string where;
            {
                const FailingAllocation failing(n, LARGE);
                try {
                    save();
                } catch (const std::exception& escaped) {
                    ADD_FAILURE() << escaped.what() << ", from\n" << failing.where();
                    driver().settle();
                }
                EXPECT_TRUE(failing.failed());
                where = failing.where();
            }
            dismissRateBox();
            if (!facade().hasMediator("MainMenuMediator")) {
                // It ran out after the picture was kept, in what follows the save, and the editor has gone.
                EXPECT_EQ(savedPictures(), saved + 1);
                EXPECT_FALSE(facade().hasProxy(document::EditorProxy::NAME)) << where;
                // As when the public copy fails: the picture stands, and the user hears that it was not copied.
                ui::ErrorDisplay::hide();
                driver().settle();
                continue;
            }
            ++refused;
            EXPECT_EQ(savedPictures(), saved);
            expectARefusal();
            save();
            dismissRateBox();
            EXPECT_EQ(savedPictures(), saved + 1);
            EXPECT_FALSE(facade().hasMediator("MainMenuMediator"));
        }
        EXPECT_GT(refused, 0);
    }
}

TEST_F(RunningOut, WhereverQtGivesNoImageAnOpeningOrASaveIsRefusedOrMakesTheSamePicture) {
    // Qt answers memory that runs out with a null image or a painter that does not paint, and would go on drawing
    // without them. A still picture with a stamp, callouts and their shadows and outlines.
    const auto package = std::make_shared<const document::EditorInputs>(
        document::EditorInputs{.templateBytes = shippedTemplate("4004"), .extension = "jpg"});
    failNthImage(0);
    openPackage(package);
    ASSERT_TRUE(editorOpen());
    const std::optional<Bytes> whole = savedJpeg(save());
    dismissRateBox();
    ASSERT_TRUE(whole);

    openPackage(package);
    failNthImage(0);
    const std::string counted = save();
    const std::int64_t saving = failNthImage(0);
    dismissRateBox();
    ASSERT_EQ(savedJpeg(counted), whole) << "two saves of one picture differ";
    ASSERT_GT(saving, 5);

    int refused = 0;
    for (const std::size_t n : failurePoints(std::size_t(saving), 40)) {
        SCOPED_TRACE("saving, image " + std::to_string(n) + " of " + std::to_string(saving));
        openPackage(package);
        ASSERT_TRUE(editorOpen());
        failNthImage(std::int64_t(n));
        const std::string gid = save();
        EXPECT_GE(failNthImage(0), std::int64_t(n));
        dismissRateBox();
        if (const auto kept = savedJpeg(gid)) {
            EXPECT_TRUE(*kept == *whole) << "a save that ran out kept another picture";
            ui::ErrorDisplay::hide();
            driver().settle();
            continue;
        }
        ++refused;
        expectARefusal();
        leaveEditor();
    }
    EXPECT_GT(refused, 0);

    failNthImage(0);
    openPackage(package);
    const std::int64_t opening = failNthImage(0);
    leaveEditor();
    ASSERT_GT(opening, 5);
    refused = 0;
    for (const std::size_t n : failurePoints(std::size_t(opening), 40)) {
        SCOPED_TRACE("opening, image " + std::to_string(n) + " of " + std::to_string(opening));
        failNthImage(std::int64_t(n));
        openPackage(package);
        EXPECT_GE(failNthImage(0), std::int64_t(n));
        if (!editorOpen()) {
            ++refused;
            expectARefusal();
            leaveEditor();
            continue;
        }
        const std::optional<Bytes> saved = savedJpeg(save());
        dismissRateBox();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(*saved == *whole) << "a picture that opened short of memory saved another picture";
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace varnelt::test
