/*
 * Starts the whole application again and again on one temporary home folder and checks what each
 * start installs, repairs, keeps or tells the user. Between starts a test spoils files or plans
 * I/O faults; start() then replaces both the runtime and the application, so that only what lies
 * on disk carries over. Most checks compare the catalogue's lists, the database files and the text
 * of the error popup. The second fixture adds saved pictures and damaged databases, and expects
 * the user's list to be made again from the picture files.
 */
#include <gmock/gmock.h>

#include <random>

#include "app/application.h"
#include "app/startup/startup_failure.h"
#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "context/config.h"
#include "context/context.h"
#include "context/notifications.h"
#include "context/stores/shared_storage.h"
#include "platform/image/codecs.h"
#include "platform/storage/database.h"
#include "platform/storage/zip_archive.h"
#include "support/test_runtime.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::app {
namespace {

using catalog::Config;

class CatalogStartupTest : public testing::Test {
protected:
    using Fault = std::function<bool(IoStep, const Path&)>;

    /// Whether start-up reached the gallery. Otherwise it must have said why not.
    bool start(Fault fault = {}) {
        // The application goes before the runtime that it runs on, and the new runtime is in place
        // before the new application.
        app.reset();
        run.reset();
        run.emplace(test::TestOptions{.home = home.path(), .appFolder = appFolder});
        // Set before the application is made, so that its very first I/O steps can fail too.
        run->ioFaults().failWhen(std::move(fault));
        app.emplace();
        bool started = false;
        Scope starting;
        app->facade().addEventListener(context::INIT_GALLERY.event, starting.pending([&] { started = true; }));
        run->settle();
        // Exactly one of the two must hold: the gallery was announced, or the failure screen is
        // registered. A start that ends with neither or both fails here, whatever the caller does
        // with the result.
        EXPECT_NE(started, app->facade().hasMediator(StartupFailureMediator::NAME));
        return started;
    }

    /// Makes later starts install one asset in place of hundreds.
    void shrinkTheAssetArchive() {
        // A runtime of its own gives access to the real app folder and ends with this function.
        // Later starts take the small folder through appFolder, so this has to run before the
        // first start().
        const test::TestRuntime preparing;
        appFolder = smallApp.path();
        for (const Path& path : *files().list(folders().app)) {
            // Everything but "assets" is linked to the real folder, so the shipped databases stay
            // in use. "assets" is made anew below; writing through a link would change the real
            // one.
            if (path.filename() != "assets") std::filesystem::create_symlink(path, *appFolder / path.filename());
        }
        ZipArchive archive;
        archive.put("assets/one.svg", toBytes("<svg/>"));
        // As the shipped archive holds it.
        archive.put("ugc.db3", *files().read(folders().app / "ugc.db3"));
        ASSERT_TRUE(files().writeAtomically(*appFolder / "assets/assets.zip", *archive.serialize()));
    }

    // Ask again after each start(), which replaces the application that this belongs to.
    catalog::AssetsManager& manager() {
        return app->facade().retrieveProxy<catalog::AssetManagerProxy>()->assetManager();
    }

    // Adds a picture in one start and looks for it in the next, which shows that the first start
    // left a database that works and lasts. The versions are checked too, as a start that leaves
    // them unset has not finished installing. Use a gid that no earlier row has, or the row found
    // may be an old one.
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

    /// The text of the error popup on show, or none.
    std::string popupShown() {
        // Error popups share the overlay with the ordinary dialog, which is passed over here, so a
        // notice in that dialog does not count as an error.
        for (const auto& child : context::Context::instance().overlay().displayChildren()) {
            const auto box = std::dynamic_pointer_cast<ui::ModalDialogView>(child);
            if (box && box->visible() && box.get() != &ui::dialog()) return box->info();
        }
        return {};
    }

    // The home folder outlives every runtime, which is what makes a second start() a restart.
    // Members are destroyed in reverse order: the application, then its runtime, then the folders.
    test::TemporaryFolder home;
    test::TemporaryFolder smallApp;
    std::optional<Path> appFolder;
    std::optional<test::TestRuntime> run;
    std::optional<Application> app;
};

TEST_F(CatalogStartupTest, TheFirstStartInstallsEverythingAndTheSecondWritesNothing) {
    expectAStartThatKeepsAPicture("1");
    const auto stamps = manager().connectionAssets()->execute("SELECT icon FROM stamp");
    // The icon's path comes from the database and the file from the archive, so this shows that
    // the two were installed to match.
    EXPECT_TRUE(files().isFile(*Config::resolveAssets(stamps->rows.at(0).text("icon"))));

    // Copied, since start() replaces the runtime while the fault still needs the path.
    const std::string storage = folders().storage;
    EXPECT_TRUE(start(
        [=](IoStep step, const Path& path) { return step == IoStep::Write && path.string().starts_with(storage); }));
    // A start could survive a failed write, so success alone does not prove that none was tried;
    // the fault must not have fired.
    EXPECT_FALSE(run->ioFaults().fired());
}

TEST_F(CatalogStartupTest, LosingTheSettingsOrADatabaseAloneDoesNoLastingHarm) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    // One file is lost in each round and the rest remain. The file's stem serves as the gid, for
    // example "ugc", so each round looks for a row of its own.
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
        // Steps outside the home folder neither count nor fail. With cutAt 3 the first two
        // renames, removals or SQL steps pass and the third brings the count to 0; from then on
        // every step in the home folder fails, as if the process had died there. The result is
        // ignored, as a cut start may end either way.
        start([left = cutAt, home = home.path().string()](IoStep step, const Path& path) mutable {
            // A cut at the opening, writing or syncing of a temporary file leaves the same as one at its rename.
            const bool counts = step == IoStep::Rename || step == IoStep::Remove || step == IoStep::Sql;
            return path.string().starts_with(home) && (counts ? --left : left) <= 0;
        });
        // The faults must be gone before the settings are read and before the next start.
        run->ioFaults().clear();
        if (KeyValueStore("settingsValues").get("ugcDbVersion")) {  // the last thing that a first start writes
            // Guards against a loop that ends too soon: at least eight different cuts must have
            // been tried before a start ran through.
            EXPECT_GT(cutAt, 8);
            break;
        }
        expectAStartThatKeepsAPicture("1");
        ASSERT_TRUE(files().isFile(*Config::resolveAssets("one.svg")));
        // Removes all that the repaired start installed, so that the next round cuts a first start
        // again.
        std::filesystem::remove_all(folders().storage);
    }
}

TEST_F(CatalogStartupTest, ArtworkThatWasDeletedOrCutShortIsUnpackedAgain) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    const Path artwork = *Config::resolveAssets("one.svg");
    // One case removes the whole folder. The other leaves the file in place with three of its six
    // bytes, so a check that the file merely exists would not notice.
    const std::vector<std::function<void()>> spoils{
        [] { ASSERT_TRUE(files().remove(Config::assetsDir())); },
        [&] { ASSERT_TRUE(files().writeAtomically(artwork, asBytes("<sv"))); },
    };
    for (const auto& spoil : spoils) {
        spoil();
        ASSERT_TRUE(start());
        EXPECT_EQ(asText(*files().read(artwork)), "<svg/>");
    }
}

TEST_F(CatalogStartupTest, SettingsThatCannotBeKeptAreToldOfOnceEachRunWithWhy) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    const Path storage = folders().storage;
    // Each case gives a name, a fault and the reason that must end the message. An empty fault
    // marks the case that is set up on disk instead.
    const std::vector<std::tuple<std::string, Fault, std::string>> cases{
        {"a folder in its place", {}, "settingsValues.json: Is a directory."},
        {"a full disk",
         [](IoStep step, const Path& path) {
             return step == IoStep::Write && path.filename() == "settingsValues.json";
         },
         "Not enough free disk space."},
    };
    for (const auto& [name, fault, why] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(storage);
        if (!fault) {
            // A folder with something in it takes the name of the settings file, so the file
            // cannot be put there.
            ASSERT_TRUE(std::filesystem::create_directories(storage / "settingsValues.json/inside"));
        }
        // The second round is a new run and must tell the user again; only within one run is the
        // message not repeated.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(start(fault));
            EXPECT_THAT(popupShown(), testing::StartsWith("Your settings cannot be kept"));
            EXPECT_THAT(popupShown(), testing::EndsWith(why));
            ui::ErrorDisplay::hide();
            // Makes the settings be saved once more while the cause remains. The popup was hidden
            // just before, so a second one would show.
            context::Context::instance().storage().put("rateBoxLimit", 3);
            run->settle();
            EXPECT_EQ(popupShown(), "") << "once a run";
        }
    }
    // Settings that are kept say nothing.
    std::filesystem::remove_all(storage);
    ASSERT_TRUE(start());
    EXPECT_EQ(popupShown(), "");
}

/// Ways in which a database file is found spoilt, each applied to a sound one.
struct Damage {
    const char* name;
    std::function<void(const Path&)> spoil;
};

// A failed ASSERT leaves only this function; the caller goes on, and the test is still marked as
// failed.
void overwrite(const Path& file, const Bytes& bytes) {
    ASSERT_TRUE(files().writeAtomically(file, bytes));
}

// The earlier kinds leave something that is no sound database file. The last two leave one that
// opens well but lacks a table or a column, so opening it is not enough to find the damage.
const std::vector<Damage> DAMAGES{
    {"zero bytes", [](const Path& file) { overwrite(file, {}); }},
    {"truncated",
     [](const Path& file) {
         Bytes bytes = *files().read(file);
         // Keeps the first half, header included, so the file still begins like a database.
         bytes.resize(bytes.size() / 2);
         overwrite(file, bytes);
     }},
    {"random",
     [](const Path& file) {
         Bytes bytes = *files().read(file);
         // The fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 random(7);
         for (std::byte& b : bytes) b = std::byte(random());
         overwrite(file, bytes);
     }},
    {"headerless",
     [](const Path& file) {
         Bytes bytes = *files().read(file);
         // SQLite's file header is 100 bytes long; the pages after it stay as they were. The file
         // must have at least that many bytes.
         std::fill_n(bytes.begin(), 100, std::byte{0});
         overwrite(file, bytes);
     }},
    {"text", [](const Path& file) { overwrite(file, toBytes(std::string(3000, 'x') + "\nnot a database\n")); }},
    {"a folder",
     [](const Path& file) {
         ASSERT_TRUE(files().remove(file));
         ASSERT_TRUE(files().writeAtomically(file / "inside", asBytes("x")));
     }},
    {"a dropped table",
     [](const Path& file) {
         const auto database = Database::open(file);
         ASSERT_TRUE(database);
         // The same damage is applied to either database, so the table to spoil is chosen by the
         // file's name.
         const bool user = file.filename() == "ugc.db3";
         ASSERT_TRUE((*database)->execute(user ? "DROP TABLE my_zumbo" : "DROP TABLE stamp"));
     }},
    {"a renamed column",
     [](const Path& file) {
         const auto database = Database::open(file);
         ASSERT_TRUE(database);
         const bool user = file.filename() == "ugc.db3";
         ASSERT_TRUE((*database)->execute(user ? "ALTER TABLE my_zumbo RENAME COLUMN gid TO pid"
                                               : "ALTER TABLE font RENAME COLUMN offsetX TO offsetx2"));
     }},
};

class DamagedDatabaseTest : public CatalogStartupTest {
protected:
    // The ids name the folders and the rows alike. The tests expect the still picture to be listed
    // before the animated one.
    static constexpr const char* STILL = "1600000000000";
    static constexpr const char* ANIMATED = "1600000000001";
    static constexpr const char* CUTOUT = "1600000000002";

    Bytes jpeg(int width, int height) { return *encodeJpeg(*BitmapData::opaque(width, height), 80); }

    /// Whole folders of a still and an animated picture and a cutout, as saves leave them, with their rows; and a
    /// picture folder that lost its pictures, which has no row.
    void saveSomePictures() {
        const Path folder = *Config::resolveMyOstrikDir(STILL);
        ZipArchive package;
        package.put("theme.xml", toBytes("<theme><id>1</id><name>Kept title</name></theme>"));
        // The three pictures differ in size, so a listed width of 64 can only come from the full
        // picture and not from the preview or the thumbnail.
        const std::vector<std::pair<std::string, Bytes>> still{{"ZeVevuz_1.jpg", jpeg(64, 48)},
                                                               {"ZeVevuz_1_preview.jpg", jpeg(32, 24)},
                                                               {"ZeVevuz_1_tn.jpg", jpeg(20, 20)},
                                                               {"ZeVevuz_1.zip", *package.serialize()}};
        for (const auto& [name, bytes] : still) overwrite(folder / name, bytes);

        // 5 by 3, two frames of a tenth of a second each.
        const std::string frame = std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8) +
                                  std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
        // The lengths are given because the text holds zero bytes, at the first of which a plain
        // literal would end.
        const std::string gif = std::string("GIF89a\x05\x00\x03\x00\x80\x00\x00", 13) +
                                std::string("\x00\x00\x00\xFF\xFF\xFF", 6) + frame + frame + "\x3B";
        const Path animated = *Config::resolveMyOstrikDir(ANIMATED);
        overwrite(animated / "ZeVevuz_2.gif", toBytes(gif));
        // Its width is 50 where the GIF's is 5, so the listed size tells which of the two files
        // was read.
        overwrite(animated / "ZeVevuz_2.jpg", jpeg(50, 3));
        overwrite(animated / "ZeVevuz_2_preview.jpg", jpeg(50, 3));
        overwrite(animated / "ZeVevuz_2_tn.jpg", jpeg(20, 20));

        overwrite(*Config::resolveCutout(CUTOUT), *encodePng(*BitmapData::transparent(8, 8)));
        overwrite(*Config::resolveCutoutIcon(CUTOUT), *encodePng(*BitmapData::transparent(4, 4)));

        // Only its package is left.
        overwrite(*Config::resolveMyOstrikDir("1600000000003") / "ZeVevuz_3.zip", *package.serialize());

        const auto& user = manager().connectionUGC();
        // Clears both tables so that they hold just the rows added below, and the folder with only
        // a package has none.
        ASSERT_TRUE(user->execute("DELETE FROM my_zumbo"));
        ASSERT_TRUE(user->execute("DELETE FROM cutout"));
        for (const char* gid : {STILL, ANIMATED}) {
            // Both rows get the same title, but only the still picture has a package that repeats
            // it. A list made again from the files therefore loses the animated picture's title.
            ASSERT_TRUE(run->await<Result<catalog::ZeVevuz>>(
                [&](auto done) { manager().insertZeVevuz({.gid = gid, .title = "Kept title"}, done); }));
        }
        ASSERT_TRUE(run->await<Result<catalog::Cutout>>([&](auto done) { manager().insertCutout(CUTOUT, 1, done); }));
    }

    // Reads the lists that the running application holds, not the database, as "gid title", for
    // example "1600000000000 Kept title".
    std::vector<std::string> listedPictures() {
        std::vector<std::string> gids;
        for (const auto& row : manager().managers().vaRidevo->varidevo()) gids.push_back(row.gid + " " + row.title);
        return gids;
    }

    std::vector<std::string> listedCutouts() {
        std::vector<std::string> gids;
        for (const auto& row : manager().managers().cutouts->cutoutsUGC()) gids.push_back(row.gid);
        return gids;
    }

    /// The files that lie beside the database under another name.
    std::vector<Path> setAside(const Path& database) {
        // Looks for names such as "ugc.db3.damaged-" with any ending, in the database's own
        // folder.
        std::vector<Path> found;
        for (const Path& path : *files().list(database.parent_path())) {
            if (path.filename().string().starts_with(database.filename().string() + ".damaged-")) found.push_back(path);
        }
        return found;
    }
};

TEST_F(DamagedDatabaseTest, ADamagedDatabaseIsSetAsideAndEveryWholePictureIsListedAgain) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    saveSomePictures();
    // The pictures are saved once, and every kind of damage then strikes each database in turn. A
    // round therefore begins with what the previous repair left.
    for (const Damage& damage : DAMAGES) {
        for (const Path& database : {Config::assetsDB(), Config::ugcDB()}) {
            SCOPED_TRACE(std::string(damage.name) + " " + database.filename().string());
            const bool user = database == Config::ugcDB();
            // Files set aside in earlier rounds stay in the folder, so only the increase by one is
            // meaningful.
            const std::size_t asideBefore = setAside(database).size();
            // Taken anew in each round, because a repair of the user's database changes the
            // animated picture's title for the rounds that follow.
            const std::vector<std::string> before = listedPictures();
            damage.spoil(database);

            ASSERT_TRUE(start());
            // The user's list is made again from the files, which give no title to an animated picture; the assets
            // database alone leaves it as it was.
            if (user) {
                EXPECT_THAT(listedPictures(), testing::ElementsAre(std::string(STILL) + " Kept title",
                                                                   std::string(ANIMATED) + " My Zumbo Image"));
            } else {
                EXPECT_EQ(listedPictures(), before);
            }
            EXPECT_THAT(listedCutouts(), testing::ElementsAre(CUTOUT));
            EXPECT_EQ(setAside(database).size(), asideBefore + 1);
            // Only damage to the user's database is told of; the assets database is replaced in
            // silence.
            EXPECT_EQ(popupShown().empty(), !user) << popupShown();

            // Told once: the next start finds a sound list, and says nothing.
            ASSERT_TRUE(start());
            EXPECT_EQ(listedPictures().size(), 2u);
            EXPECT_EQ(popupShown(), "");
        }
    }
}

TEST_F(DamagedDatabaseTest, ACatalogueWhoseShippedListsWereEmptiedIsMadeAgainButTheUsersEmptyListsStay) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    // The shipped catalogue gives the expected counts, so the test needs no change when the
    // artwork does.
    const auto shipped = *Database::open(folders().app / "assets.db3");
    const auto countOf = [](const std::shared_ptr<Database>& database, const std::string& table) {
        return database->execute("SELECT count(*) AS n FROM " + table)->rows.at(0).integer("n");
    };
    // Tables that the shipped catalogue leaves empty stay so, and are no damage.
    ASSERT_EQ(countOf(shipped, "package"), 0);
    ASSERT_TRUE(start());
    EXPECT_THAT(setAside(Config::assetsDB()), testing::IsEmpty());

    // An empty list of tables stands for all of them, and their names are then read from the
    // database. The single tables show that one emptied list among full ones is noticed too.
    const std::vector<std::pair<std::string, std::vector<std::string>>> emptyings{
        {"every table", {}}, {"the stamps alone", {"stamp"}}, {"the sample memes alone", {"meme"}}};
    for (const auto& [name, tables] : emptyings) {
        SCOPED_TRACE(name);
        const std::size_t asideBefore = setAside(Config::assetsDB()).size();
        {
            // The inner block ends this connection before the application starts and opens the
            // file again.
            const auto stored = *Database::open(Config::assetsDB());
            std::vector<std::string> emptied = tables;
            if (emptied.empty()) {
                const auto all = stored->execute("SELECT name FROM sqlite_master WHERE type = 'table'");
                for (const auto& row : all->rows) emptied.push_back(row.text("name"));
            }
            for (const std::string& table : emptied) ASSERT_TRUE(stored->execute("DELETE FROM " + table));
        }
        ASSERT_TRUE(start());
        const catalog::Managers& lists = manager().managers();
        // The four lists are compared in every case, so repairing one emptied table must not cost
        // the others their rows.
        EXPECT_EQ(std::ssize(lists.stamps->stamps()), countOf(shipped, "stamp"));
        EXPECT_EQ(std::ssize(lists.frames->frames()), countOf(shipped, "frame"));
        EXPECT_EQ(std::ssize(lists.memes->memes()), countOf(shipped, "meme"));
        EXPECT_EQ(std::ssize(lists.cutouts->cutoutsAssets()), countOf(shipped, "cutout"));
        EXPECT_EQ(setAside(Config::assetsDB()).size(), asideBefore + 1);
        EXPECT_EQ(popupShown(), "");
    }

    // A user who deleted every picture and cutout has empty lists, which are the user's and are kept.
    ASSERT_TRUE(run->await<Result<catalog::ZeVevuz>>(
        [&](auto done) { manager().insertZeVevuz({.gid = STILL, .title = "T"}, done); }));
    // A row was added just before, so the table is empty because its rows were deleted and not
    // because it was never used.
    ASSERT_TRUE(manager().connectionUGC()->execute("DELETE FROM my_zumbo"));
    ASSERT_TRUE(manager().connectionUGC()->execute("DELETE FROM cutout"));
    ASSERT_TRUE(start());
    EXPECT_THAT(listedPictures(), testing::IsEmpty());
    // An empty user table is no sign of damage: the database stays in place, although the picture
    // folders are still on disk.
    EXPECT_THAT(setAside(Config::ugcDB()), testing::IsEmpty());
}

TEST_F(DamagedDatabaseTest, APictureWhosePackageIsDamagedOrLostIsListedAgainAllTheSame) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    saveSomePictures();
    const Path package = *Config::resolveMyOstrik(STILL, "ZeVevuz_1.zip");
    // It shows and shares from its pictures; only editing it again needs the package, and says why it cannot.
    for (const bool lost : {false, true}) {
        // The damaged package comes first and is then removed for the second case, so the order of
        // the two matters.
        SCOPED_TRACE(lost ? "lost" : "damaged");
        if (lost) {
            ASSERT_TRUE(files().remove(package));
        } else {
            overwrite(package, toBytes("PK\x03\x04 and then nothing of a zip"));
        }
        // With its database gone, the list has to be made from the folders, and that is when the
        // package would be read.
        ASSERT_TRUE(files().remove(Config::ugcDB()));
        ASSERT_TRUE(start());
        // The still picture's title is kept only in its package, so without a readable one it gets
        // the same default title as the animated picture.
        EXPECT_THAT(listedPictures(), testing::ElementsAre(std::string(STILL) + " My Zumbo Image",
                                                           std::string(ANIMATED) + " My Zumbo Image"));
        // The size comes from the full picture and does not depend on the package.
        EXPECT_EQ(manager().managers().vaRidevo->varidevo()[0].width, 64);
    }
}

TEST_F(DamagedDatabaseTest, APicturesTitleIsReadFromTheStartOfItsThemeAloneHoweverMuchFollows) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    saveSomePictures();
    // Millions of elements after the title, never closed: none of them is parsed.
    std::string theme = "<theme><id>1</id><name>Kept title</name>";
    // Four million elements of four characters add about 16 MB, and the root is left open. A
    // reader that needs the whole document would fail on it and lose the title.
    for (int i = 0; i < 4'000'000; ++i) theme += "<a/>";
    ZipArchive package;
    package.put("theme.xml", toBytes(theme));
    overwrite(*Config::resolveMyOstrik(STILL, "ZeVevuz_1.zip"), *package.serialize());
    // Makes the next start read the title from the package again, as the row that held it is gone.
    ASSERT_TRUE(files().remove(Config::ugcDB()));
    ASSERT_TRUE(start());
    EXPECT_THAT(listedPictures(),
                testing::ElementsAre(std::string(STILL) + " Kept title", std::string(ANIMATED) + " My Zumbo Image"));
}

TEST_F(DamagedDatabaseTest, ALostUserDatabaseIsListedAgainFromTheFilesThemselves) {
    shrinkTheAssetArchive();
    ASSERT_TRUE(start());
    saveSomePictures();
    // With the settings, so that the asset archive is unpacked again first.
    ASSERT_TRUE(files().remove(Config::ugcDB()));
    // The shipped archive holds a ugc.db3 as well, so unpacking it again must not stand in the way
    // of finding the user's pictures.
    ASSERT_TRUE(files().remove(folders().storage / "settingsValues.json"));
    ASSERT_TRUE(start());
    const auto& rows = manager().managers().vaRidevo->varidevo();
    // Three picture folders are on disk, but the one with only a package has no picture to show
    // and is left out.
    ASSERT_EQ(rows.size(), 2u);
    const catalog::ZeVevuz& still = rows[0];
    EXPECT_EQ(still.name, "ZeVevuz_1");
    EXPECT_EQ(std::tie(still.width, still.height, still.animated, still.frames), std::tuple(64, 48, false, 0));
    // The size is the sum of the three JPEG files; the package in the same folder does not count.
    EXPECT_EQ(still.size, std::ssize(*files().read(*Config::resolveMyOstrik(STILL, "ZeVevuz_1.jpg"))) +
                              std::ssize(*files().read(*Config::resolveMyOstrik(STILL, "ZeVevuz_1_preview.jpg"))) +
                              std::ssize(*files().read(*Config::resolveMyOstrik(STILL, "ZeVevuz_1_tn.jpg"))));
    EXPECT_GT(still.date, 0);
    const catalog::ZeVevuz& animated = rows[1];
    // Width and height are the GIF's 5 by 3, not the 50 by 3 of the JPEG beside it. Two frames of
    // a tenth of a second each give 10 frames a second.
    EXPECT_EQ(std::tie(animated.width, animated.height, animated.animated, animated.frames, animated.framerate),
              std::tuple(5, 3, true, 2, 10));
    // The user is told, since the list was made again and titles may have been lost.
    EXPECT_NE(popupShown(), "");

    // A first start, with nothing to find, says nothing.
    std::filesystem::remove_all(folders().storage);
    // The user's database is missing here as well, but so are the picture folders, so nothing was
    // lost that the user should hear of.
    ASSERT_TRUE(start());
    EXPECT_TRUE(listedPictures().empty());
    EXPECT_EQ(popupShown(), "");
}

}  // namespace
}  // namespace varnelt::app
