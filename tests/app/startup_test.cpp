/*
 * Starts the whole application on a temporary home and a replaceable app folder, then checks what
 * the start shows, stores and leaves behind. Building a Launch brings the app only as far as its
 * splash; the rest of the start happens while the driver settles, so a test can act between the
 * two. The folders belong to the fixture and outlast a Launch, which lets a second one in the same
 * test find what the first stored.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/application.h"
#include "context/context.h"
#include "context/notifications.h"
#include "context/resources/loader_context.h"
#include "context/stores/shared_storage.h"
#include "mvc/facade.h"
#include "support/context/app_folder.h"
#include "support/driver.h"

namespace varnelt::app {
namespace {

using test::Target;
using testing::HasSubstr;

/// One run of the app, which has done nothing yet but show its splash.
struct Launch {
    // The listener is added before anything settles, so the event cannot be missed. The banner has
    // to be looked for inside it, since it is gone again once the app has settled. The callback
    // holds this, so a Launch must stay where it was built.
    explicit Launch(const test::TestOptions& options) : run(options) {
        app.facade().addEventListener(context::INIT_GALLERY.event, run.pending([this] {
            reachedGallery = true;
            // Over the splash, which lies under the app's own display.
            showedBanner = driver.canReach(Target::image("installing-assets"));
        }));
    }
    // Gives 0 while no version is stored, which is what a failed start has to leave.
    int dbVersion() const { return context::Context::instance().storage().readInt("dbVersion", 0); }

    // The order matters: the runtime is built before the driver and the app and destroyed after
    // both.
    test::TestRuntime run;
    test::Driver driver{run};
    Application app;
    bool reachedGallery = false;
    bool showedBanner = false;
};

class Startup : public testing::Test {
protected:
    // One tiny file stands in for the shipped assets, so a test knows which path to look for or to
    // make fail.
    Startup() { shipped.replace("assets/assets.zip", test::zipOf({{"assets/a.txt", toBytes("a")}})); }

    // Needs a home on which no start has succeeded yet, because a version stored earlier would
    // break the last check.
    static void expectFailureNaming(Launch& launch, const std::string& culprit) {
        launch.driver.settle();
        EXPECT_THAT(launch.driver.tree(), HasSubstr(culprit));
        EXPECT_TRUE(launch.app.startupFailed());
        EXPECT_FALSE(launch.reachedGallery);
        EXPECT_EQ(launch.dbVersion(), 0);
    }

    // Both folders come before options, whose initialiser reads their paths.
    test::TemporaryFolder home;
    test::AppFolder shipped;
    test::TestOptions options{.home = home.path(), .appFolder = shipped.path()};
};

TEST_F(Startup, OnlyTheFirstRunInstallsTheAssets) {
    {
        // The inner scope ends the first run before the second begins, so that the second starts
        // from the disk alone.
        Launch first(options);
        EXPECT_EQ(first.driver.rectOf(Target::image("splash")), (Rect{0, 0, 720, 1280}));
        first.driver.settle();
        EXPECT_TRUE(first.reachedGallery && first.showedBanner);
        first.driver.absent(Target::image("splash"));
        first.driver.absent(Target::image("installing-assets"));
        EXPECT_TRUE(files().isFile(folders().storage / "resources/assets/a.txt"));
        EXPECT_EQ(first.dbVersion(), 45);
    }
    // Without the archive a second installation would have nothing to read, so reaching the
    // gallery shows that it was skipped.
    shipped.remove("assets/assets.zip");
    Launch second(options);
    second.driver.settle();
    EXPECT_TRUE(second.reachedGallery);
    EXPECT_FALSE(second.showedBanner);
    // What lasts until the app exits is there, whether or not the assets were installed.
    for (const char* proxy :
         {"ServerProxy", "RateBoxProxy", "SystemProxy", "AssetManagerProxy", "OnlineListsProxy", "GalleryFilesProxy"}) {
        EXPECT_TRUE(second.app.facade().hasProxy(proxy)) << proxy;
    }
    EXPECT_TRUE(context::GlobalLoaderContext::initialised());
}

TEST_F(Startup, AFullDiskIsReportedAndTheNextStartWorks) {
    {
        Launch first(options);
        // The fault is set on the first run's own runtime and strikes at whichever step touches
        // a.txt.
        first.run.ioFaults().failWhen([](IoStep, const Path& path) { return path.filename() == "a.txt"; });
        expectFailureNaming(first, "Not enough free disk space.");
        first.driver.tap("Exit");
        EXPECT_EQ(runtime().exitStatus(), 1);
    }
    Launch second(options);
    second.driver.settle();
    EXPECT_TRUE(second.reachedGallery);
}

TEST_F(Startup, ADamagedArchiveIsNamedAndTheBackKeyExits) {
    // The damaged assets.zip stays in place for the second pass, where the message must name
    // common.zip although both are damaged.
    for (const char* file : {"assets/assets.zip", "res/common.zip"}) {
        shipped.replace(file, asBytes("damaged"));
        Launch launch(options);
        expectFailureNaming(launch, Path(file).filename());
        launch.driver.back();
        EXPECT_EQ(runtime().exitStatus(), 1);
    }
}

TEST_F(Startup, EmptyingTheTemporaryFolderFollowsNoLink) {
    const Path temporary = Folders::underHome(home.path()).cache / "qvtmp";
    const Path precious = home.path() / "photos/precious.jpg";
    {
        Launch launch(options);
        // Planted after the app is built and before it settles, since the folder is emptied during
        // the settling.
        ASSERT_TRUE(files().writeAtomically(precious, asBytes("x")));
        ASSERT_TRUE(files().writeAtomically(temporary / "shared.jpg", asBytes("x")));
        std::filesystem::create_directory_symlink(precious.parent_path(), temporary / "link");
        launch.driver.settle();
    }
    ASSERT_TRUE(std::filesystem::is_empty(temporary));

    // remove() takes only an empty folder, hence the assertion before it. Now the temporary folder
    // itself is the link.
    std::filesystem::remove(temporary);
    std::filesystem::create_directory_symlink(precious.parent_path(), temporary);
    Launch launch(options);
    launch.driver.settle();
    // Covers both cases, as the picture was written only once, before the first emptying.
    EXPECT_TRUE(files().exists(precious));
}

TEST_F(Startup, ActivationCountsOnlyOnceTheAppRuns) {
    Launch launch(options);
    // The app is still at its splash, so this must leave the quality at Medium; the same event
    // after settling lowers it.
    stage().dispatch(Stage::DEACTIVATE);
    EXPECT_EQ(stage().quality(), RenderQuality::Medium);
    launch.driver.settle();
    stage().dispatch(Stage::DEACTIVATE);
    EXPECT_EQ(stage().quality(), RenderQuality::Low);
    stage().dispatch(Stage::ACTIVATE);
    EXPECT_EQ(stage().quality(), RenderQuality::Medium);
}

TEST_F(Startup, NothingOutlivesTheAppWheneverItEnds) {
    const auto counts = [] {
        return std::tuple(Object::liveCount(), Object::liveCallbackCount(), BitmapData::liveCount());
    };
    // Taken as a baseline, so that objects living outside the app do not count against it.
    const auto before = counts();
    { const Launch atTheSplash(options); }
    EXPECT_EQ(counts(), before);
    {
        Launch withADialogOpen(options);
        withADialogOpen.driver.settle();
        withADialogOpen.driver.back();
    }
    EXPECT_EQ(counts(), before);
}

}  // namespace
}  // namespace varnelt::app
