#include "editor/opening/package_trial.h"

#include <gmock/gmock.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/content/saved_pictures.h"
#include "context/context.h"
#include "context/errors.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "editor/editor_view.h"
#include "gallery/previews/previews.h"
#include "platform/host/bounded_process.h"
#include "platform/storage/file_system.h"
#include "support/app/app_test.h"
#include "support/child_process.h"
#include "support/document/document_run.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

// A package that did not come with the app, nor from its own save, is opened first by the app's program in a process
// of its own under hard limits, and only then in the editor.

namespace varnelt::test {
namespace {

using std::chrono::steady_clock;

constexpr std::string_view CHECKING = "Checking the template...";

/// What a test asks of the trial's process, for as long as the object lives.
class Spending {
public:
    explicit Spending(const char* what) { setenv("VARNELT_TRIAL_SPEND", what, 1); }
    ~Spending() { unsetenv("VARNELT_TRIAL_SPEND"); }
    Spending(const Spending&) = delete;
    Spending& operator=(const Spending&) = delete;
};

class PackageTrial : public AppTest {
protected:
    PackageTrial() {
        if (driver().sees("skip")) driver().tap("skip");
    }

    catalog::VaRidevoAssetsProxy& pictures() { return *facade().retrieveProxy<catalog::VaRidevoAssetsProxy>(); }
    editor::TrialUnderWay& underWay() { return runtime().instanceOf<editor::TrialUnderWay>(); }
    bool editorOpen() { return facade().hasMediator(editor::EditorMediator::NAME); }

    /// A shipped template, saved as the picture `gid` as the editor saves it, and left.
    void savePicture(const std::string& gid) {
        facade().sendNotification(document::INIT_EDITOR, {.templateBytes = shippedTemplate("4004")});
        driver().settle();
        ASSERT_TRUE(editorOpen());
        facade().sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_" + gid, gid, false});
        for (int wait = 0; wait < 100 && ui::loadingBox().visible(); ++wait) driver().wait(100ms);
        driver().settle();
        ASSERT_TRUE(pictures().getModelByGid(gid));
        closeBoxes();
    }

    Path packageOf(const std::string& gid) {
        return *catalog::Config::resolveMyOstrikDir(gid) / ("ZeVevuz_" + gid + ".zip");
    }

    /// Changes one byte of the package's file where the reader does not look: the time of the first entry.
    void changeOneByte(const std::string& gid, std::byte to) {
        Bytes bytes = *files().read(packageOf(gid));
        ASSERT_GT(bytes.size(), 16u);
        ASSERT_NE(bytes[10], to);
        bytes[10] = to;
        ASSERT_TRUE(files().writeAtomically(packageOf(gid), bytes));
    }

    /// Asks to edit the picture again, as its preview's button does, and leaves the trial, if one starts, to run.
    void editAgain(const std::string& gid, bool settle = true) {
        driver().setAutoSettle(settle);
        facade().sendNotification(gallery::ZE_VEVUZ_PREVIEW_VIZUVER, pictures().getModelByGid(gid));
        if (settle) driver().settle();
        driver().setAutoSettle(true);
    }

    /// Turns the loop until the trial's box shows, and answers its process.
    int trialShows() {
        driver().setAutoSettle(false);
        for (int frame = 0; frame < 200 && !driver().sees(std::string(CHECKING)); ++frame) driver().wait(20ms);
        driver().setAutoSettle(true);
        driver().see(std::string(CHECKING));
        const auto trial = underWay().trial.lock();
        return trial ? trial->pid() : 0;
    }

    void leaveEditor() {
        if (editorOpen()) facade().sendNotification(context::EDITOR_TO_GALLERY, {});
        driver().settle();
        closeBoxes();
    }

    void closeBoxes() {
        if (ui::ErrorDisplay::visible()) ui::ErrorDisplay::hide();
        if (driver().sees("Close")) driver().tap("Close");
        driver().settle();
    }

    std::string shownMessage() {
        if (ui::dialog().visible()) return ui::dialog().info();
        return "";
    }
};

TEST_F(PackageTrial, ASavedPictureOpensUntriedUntilItsFileChangesAndAVerdictOutlastsARestart) {
    savePicture("1");
    editAgain("1");
    EXPECT_TRUE(editorOpen());
    EXPECT_EQ(underWay().started, 0);
    leaveEditor();

    changeOneByte("1", std::byte{0x5A});
    editAgain("1");
    EXPECT_EQ(underWay().started, 1);
    EXPECT_TRUE(editorOpen()) << shownMessage();
    leaveEditor();
    // Tried once: the second opening of the changed file takes the kept verdict.
    editAgain("1");
    EXPECT_EQ(underWay().started, 1);
    EXPECT_TRUE(editorOpen());
    leaveEditor();

    restart();
    if (driver().sees("skip")) driver().tap("skip");
    editAgain("1");
    EXPECT_EQ(underWay().started, 0);
    EXPECT_TRUE(editorOpen());
}

TEST_F(PackageTrial, AShippedTemplateIsNeverTried) {
    // As a user opens one: a sample photo, a template and a layout from the chooser.
    for (const char* layout : {"gallery/template-square", "gallery/template-portrait"}) {
        SCOPED_TRACE(layout);
        if (!driver().sees("Nosy Neighbours")) driver().tap("CREATE");
        driver().tap("Nosy Neighbours");
        driver().tap("Template 4000");
        driver().tap(Target::image(layout));
        EXPECT_TRUE(editorOpen()) << shownMessage();
        leaveEditor();
    }
    EXPECT_EQ(underWay().started, 0);
}

TEST_F(PackageTrial, AProcessThatPassesALimitIsRefusedInTimeAndTheAppGoesOn) {
    // One limit a case made tight, the others as they are: each case is ended by its own.
    const ProcessLimits usual = editor::TrialSettings::defaultLimits();
    struct Case {
        const char* spend;
        ProcessLimits limits;
        ProcessEnd::Kind ended;
    };
    ProcessLimits memory = usual, processor = usual, time = usual;
    memory.residentBytes = usual.residentBytes / 2;
    memory.addressBytes.reset();
    processor.processorTime = usual.processorTime / 5;
    time.wallClock = usual.wallClock / 8;
    const std::vector<Case> cases{
        {"memory", memory, ProcessEnd::Kind::ResidentLimit},
        {"processor", processor, ProcessEnd::Kind::ProcessorLimit},
        {"hang", time, ProcessEnd::Kind::WallClock},
    };
    savePicture("1");
    const std::int64_t before = residentBytes();
    int change = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spend);
        editor::trialSettings().limits = c.limits;
        changeOneByte("1", std::byte(change++));
        const Spending spending(c.spend);
        const auto start = steady_clock::now();
        editAgain("1");
        const Duration took = steady_clock::now() - start;
        EXPECT_EQ(shownMessage(), context::EditorErrorMessage::TOO_LARGE);
        EXPECT_FALSE(editorOpen());
        const auto& end = underWay().lastEnd;
        ASSERT_TRUE(end);
        EXPECT_EQ(end->kind, c.ended) << end->describe();
        // Ended a little past its limit, by what it measures, however busy the machine; and the app heard of it at
        // once.
        switch (c.ended) {
            case ProcessEnd::Kind::ResidentLimit:
                // Watched, not refused: what the child writes between two looks, more on a busy machine.
                EXPECT_LT(end->peakResident, c.limits.residentBytes + (std::int64_t(400) << 20)) << end->describe();
                break;
            case ProcessEnd::Kind::ProcessorLimit:
                EXPECT_LT(end->processorTime, c.limits.processorTime + 1.2s) << end->describe();
                break;
            default: EXPECT_LT(end->wallClock, c.limits.wallClock + 0.2s) << end->describe();
        }
        // What the app does after the end, the trial's scratch folder cleared among it, takes a moment more on a busy
        // machine.
        EXPECT_LT(took, end->wallClock + 3s) << end->describe();
        closeBoxes();
    }
    // The memory that the first case took past its limit was the trial's: the app's own is much as it was (the
    // sanitizers' builds hold on to some of what it freed meanwhile).
    EXPECT_LT(residentBytes() - before, std::int64_t(100) << 20);
    EXPECT_EQ(underWay().started, 3);

    // What memory or processor time ended is kept as refused; what ran out of time is tried again, since a busy
    // machine takes longer; an ordinary package is tried and opens.
    editor::trialSettings().limits = usual;
    changeOneByte("1", std::byte(2));
    editAgain("1");
    EXPECT_EQ(underWay().started, 3);
    EXPECT_EQ(shownMessage(), context::EditorErrorMessage::TOO_LARGE);
    closeBoxes();
    changeOneByte("1", std::byte(3));
    editAgain("1");
    EXPECT_EQ(underWay().started, 4);
    EXPECT_TRUE(editorOpen()) << shownMessage();
    leaveEditor();
    changeOneByte("1", std::byte{0x77});
    editAgain("1");
    EXPECT_EQ(underWay().started, 5);
    EXPECT_TRUE(editorOpen()) << shownMessage();
}

TEST_F(PackageTrial, CancelAndBackEndTheTrialKeepNothingAndTheSameCanBeTriedAgain) {
    const Spending hanging("hang");
    savePicture("1");
    changeOneByte("1", std::byte{0x5A});
    const auto folder = *files().list(*catalog::Config::resolveMyOstrikDir("1"));
    const Bytes package = *files().read(packageOf("1"));
    for (const bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "back" : "Cancel");
        editAgain("1", false);
        const int pid = trialShows();
        ASSERT_GT(pid, 0);
        if (byBack) {
            driver().back();
        } else {
            driver().tap("Cancel");
        }
        EXPECT_FALSE(ui::loadingBox().visible());
        EXPECT_FALSE(editorOpen());
        EXPECT_EQ(shownMessage(), "");
        EXPECT_TRUE(endsWithin(pid, 2s));
    }
    EXPECT_EQ(underWay().started, 2);
    EXPECT_EQ(*files().list(*catalog::Config::resolveMyOstrikDir("1")), folder);
    EXPECT_EQ(*files().read(packageOf("1")), package);
}

TEST_F(PackageTrial, ClosingTheWindowDuringATrialAsksNothingAndEndsBoth) {
    const Spending hanging("hang");
    savePicture("1");
    changeOneByte("1", std::byte{0x5A});
    editAgain("1", false);
    const int pid = trialShows();
    ASSERT_GT(pid, 0);
    const auto closed = steady_clock::now();
    driver().setAutoSettle(false);
    driver().closeWindow();
    driver().wait(100ms);
    EXPECT_FALSE(ui::dialog().visible()) << shownMessage();
    EXPECT_EQ(runtime().exitStatus(), 0);
    // The window's run returns, and the app ends with it.
    stop();
    EXPECT_TRUE(endsWithin(pid, 2s));
    EXPECT_LT(steady_clock::now() - closed, 3s);
}

TEST_F(PackageTrial, AChildThatCannotStartSaysSoAndOpensNothing) {
    // No program at all, and one that the host cannot run: it is there and executable, but no program.
    const Path missing = home() / "no-such-program";
    const Path unrunnable = home() / "not-a-program";
    ASSERT_TRUE(files().writeAtomically(unrunnable, toBytes("not a program")));
    std::filesystem::permissions(unrunnable, std::filesystem::perms::owner_all);
    savePicture("1");
    changeOneByte("1", std::byte{0x5A});
    const Bytes package = *files().read(packageOf("1"));
    for (const Path& program : {missing, unrunnable}) {
        SCOPED_TRACE(program.filename().string());
        editor::trialSettings().program = program;
        editAgain("1");
        EXPECT_EQ(shownMessage(), "This template could not be checked, so it was not opened.");
        EXPECT_FALSE(editorOpen());
        closeBoxes();
    }
    EXPECT_EQ(*files().read(packageOf("1")), package);
    // Nothing was kept: with its program back, the same package is tried.
    const int before = underWay().started;
    editor::trialSettings().program.reset();
    editAgain("1");
    EXPECT_TRUE(editorOpen()) << shownMessage();
    EXPECT_EQ(underWay().started, before + 1);
}

}  // namespace
}  // namespace varnelt::test
