#include <gmock/gmock.h>

#include "app/application.h"
#include "app/startup/startup_failure.h"
#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "context/config.h"
#include "context/context.h"
#include "context/notifications.h"
#include "context/stores/shared_storage.h"
#include "platform/storage/zip_archive.h"
#include "support/test_runtime.h"

namespace varnelt::app {
namespace {

using catalog::Config;

class CatalogStartupTest : public testing::Test {
protected:
    using Fault = std::function<bool(IoStep, const Path&)>;

    /// Whether start-up reached the gallery. Otherwise it must have said why not.
    bool start(Fault fault = {}) {
        app.reset();
        run.reset();
        run.emplace(test::TestOptions{.home = home.path(), .appFolder = appFolder});
        run->ioFaults().failWhen(std::move(fault));
        app.emplace();
        bool started = false;
        Scope starting;
        app->facade().addEventListener(context::INIT_GALLERY.event, starting.pending([&] { started = true; }));
        run->settle();
        EXPECT_NE(started, app->facade().hasMediator(StartupFailureMediator::NAME));
        return started;
    }

    /// Makes later starts install one asset in place of hundreds.
    void shrinkTheAssetArchive() {
        const test::TestRuntime preparing;
        appFolder = smallApp.path();
        for (const Path& path : *files().list(folders().app)) {
            if (path.filename() != "assets") std::filesystem::create_symlink(path, *appFolder / path.filename());
        }
        ZipArchive archive;
        archive.put("assets/one.svg", toBytes("<svg/>"));
        ASSERT_TRUE(files().writeAtomically(*appFolder / "assets/assets.zip", *archive.serialize()));
    }

    catalog::AssetsManager& manager() {
        return app->facade().retrieveProxy<catalog::AssetManagerProxy>()->assetManager();
    }

    void expectAStartThatKeepsAPicture(const std::string& gid) {
        ASSERT_TRUE(start());
        ASSERT_TRUE(run->await<Result<catalog::ZeVevuz>>(
            [&](auto done) { manager().insertZeVevuz({.gid = gid, .title = "T"}, done); }));
        ASSERT_TRUE(start());
        const auto found =
            manager().connectionUGC()->execute("SELECT title FROM my_zumbo WHERE gid = :gid", {{":gid", gid}});
        EXPECT_EQ(found->rows.at(0).text("title"), "T");

        const auto& settings = context::Context::instance().storage();
        EXPECT_EQ(settings.readInt("dbVersion"), context::Config::DB_VERSION);
        EXPECT_EQ(settings.readInt("ugcDbVersion"), context::Config::UGC_DB_VERSION);
    }

    test::TemporaryFolder home;
    test::TemporaryFolder smallApp;
    std::optional<Path> appFolder;
    std::optional<test::TestRuntime> run;
    std::optional<Application> app;
};

TEST_F(CatalogStartupTest, TheFirstStartInstallsEverythingAndTheSecondWritesNothing) {
    expectAStartThatKeepsAPicture("1");
    const auto stamps = manager().connectionAssets()->execute("SELECT icon FROM stamp");
    EXPECT_TRUE(files().isFile(*Config::resolveAssets(stamps->rows.at(0).text("icon"))));

    const std::string storage = folders().storage;
    EXPECT_TRUE(start(
        [=](IoStep step, const Path& path) { return step == IoStep::Write && path.string().starts_with(storage); }));
    EXPECT_FALSE(run->ioFaults().fired());
}

TEST_F(CatalogStartupTest, LosingTheSettingsOrADatabaseAloneDoesNoLastingHarm) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    for (const Path& lost : {folders().storage / "settingsValues.json", Config::ugcDB(), Config::assetsDB()}) {
        SCOPED_TRACE(lost);
        ASSERT_TRUE(std::filesystem::remove(lost));
        expectAStartThatKeepsAPicture(lost.stem());
    }
}

TEST_F(CatalogStartupTest, AFirstStartThatIsCutShortAtAnyStepIsMadeGoodByTheNext) {
    shrinkTheAssetArchive();
    for (int cutAt = 1;; ++cutAt) {
        SCOPED_TRACE(cutAt);
        start([left = cutAt, home = home.path().string()](IoStep step, const Path& path) mutable {
            // A cut at the opening, writing or syncing of a temporary file leaves the same as one at its rename.
            const bool counts = step == IoStep::Rename || step == IoStep::Remove || step == IoStep::Sql;
            return path.string().starts_with(home) && (counts ? --left : left) <= 0;
        });
        run->ioFaults().clear();
        if (KeyValueStore("settingsValues").get("ugcDbVersion")) {  // the last thing that a first start writes
            EXPECT_GT(cutAt, 8);
            break;
        }
        expectAStartThatKeepsAPicture("1");
        ASSERT_TRUE(files().isFile(*Config::resolveAssets("one.svg")));
        std::filesystem::remove_all(folders().storage);
    }
}

TEST_F(CatalogStartupTest, ADamagedDatabaseIsReportedAndLeftAsItIs) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    for (const Path& database : {Config::assetsDB(), Config::ugcDB()}) {
        const Bytes sound = *files().read(database);
        ASSERT_TRUE(files().writeAtomically(database, asBytes("damaged")));
        EXPECT_FALSE(start());
        EXPECT_EQ(asText(*files().read(database)), "damaged");
        ASSERT_TRUE(files().writeAtomically(database, sound));
    }
}

}  // namespace
}  // namespace varnelt::app
