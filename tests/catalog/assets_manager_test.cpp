/*
 * Runs the catalogue's asset manager on real SQLite databases in a temporary home folder and
 * checks the lists that it builds from them. A build reads the tables through a chain of managers
 * and ends in one completion event, which the fixture waits for. Tests change rows either through
 * the manager or by plain SQL, and then rebuild or restart to see what was really stored. A
 * restart closes the whole context and opens a new one on the same folder, so only what is on disk
 * survives. The later tests cover failed writes, an older list without the verdict table, and
 * databases that are missing.
 */
#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/db/package_verdicts.h"
#include "catalog/helpers.h"
#include "platform/core/trace.h"

namespace varnelt::catalog {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AssetsManagerTest : public testing::Test {
protected:
    AssetsManagerTest() { restart(); }

    // Starts over on the same home folder. The old context is gone before the new one opens the
    // databases, and the manager pointer is set again because it pointed into the old one.
    // References taken from the lists before a restart must not be used after it.
    void restart() {
        run.reset();
        run.emplace(test::TestOptions{.home = home.path()});
        manager = &test::connectCatalog(*run);
        build();
    }

    // Reads the tables into the lists again, which is also how a test makes its own SQL visible.
    // The completion must arrive exactly once.
    void build() {
        EventLog log(*manager, {AssetManagerEvent::BUILD_GALLERY_COMPLETE});
        manager->buildGallery();
        run->settle();
        ASSERT_EQ(log.take().size(), 1);
    }

    static void execute(const Connection& database, std::initializer_list<const char*> statements) {
        for (const char* sql : statements) ASSERT_TRUE(database->execute(sql)) << sql;
    }

    // The insert answers through a callback, and await() turns that into a result the test can
    // look at directly.
    Result<ZeVevuz> insert(ZeVevuz row) {
        return run->await<Result<ZeVevuz>>([&](auto done) { manager->insertZeVevuz(row, done); });
    }
    Result<Cutout> insertCutout(const std::string& gid) {
        return run->await<Result<Cutout>>([&](auto done) { manager->insertCutout(gid, 5, done); });
    }
    Result<void> deletePictures(const std::vector<std::string>& gids) {
        return run->await<Result<void>>([&](auto done) { manager->deleteVaRidevo(gids, done); });
    }

    const Managers& managers() const { return manager->managers(); }
    std::vector<std::string> pictures() const { return each(managers().vaRidevo->varidevo(), &ZeVevuz::gid); }

    // Declared before the run and so destroyed after it: the databases are closed before their
    // folder goes.
    test::TemporaryFolder home;
    std::optional<test::TestContext> run;
    AssetsManager* manager = nullptr;
};

TEST_F(AssetsManagerTest, GroupsAssetsAndSortsPresets) {
    // Category 1 gets no stamp and category 2 gets two, which tells the list of all categories
    // from the list of used ones. The last column of asset_package decides whether a package
    // counts for stamps (2) or frames (1).
    execute(manager->connectionAssets(),
            {"INSERT INTO cat_stamps VALUES (1, 0, 'empty'), (2, 1, 'used')",
             "INSERT INTO stamp_category (aid, cid) VALUES (1001, 2), (1002, 2)",
             "INSERT INTO package VALUES ('10', 'of stamps'), ('20', 'of frames')",
             "INSERT INTO asset_package (aid, pid, type) VALUES (1001, '10', 2), (1002, '10', 2), (2001, '20', 1)",
             "DELETE FROM preset", "INSERT INTO preset VALUES (1, NULL, '', 3), (2, '', '', -1), (3, '', '', 2)"});
    build();

    const Grouping& stamps = managers().stamps->grouping();
    EXPECT_THAT(each(stamps.allCategories, &Category::name), ElementsAre("empty", "used"));
    EXPECT_THAT(each(stamps.usedCategories, &Category::name), ElementsAre("used"));
    EXPECT_THAT(each(stamps.themes, &Package::name), ElementsAre("of stamps"));
    EXPECT_THAT(each(stamps.toPackage, &AssetPackage::aid), ElementsAre(1001, 1002));
    EXPECT_THAT(each(stamps.toCategory, &CategoryLink::aid), ElementsAre(1001, 1002));
    EXPECT_THAT(each(managers().frames->grouping().themes, &Package::name), ElementsAre("of frames"));
    // Presets are sorted by their last column, not by id: the values 3, -1 and 2 of ids 1, 2 and 3
    // give the order 2, 3, 1.
    EXPECT_THAT(each(managers().presets->presets(), &Preset::id), ElementsAre(2, 3, 1));
}

TEST_F(AssetsManagerTest, AnSqlErrorEmptiesOnlyWhatItsManagerHadNotRead) {
    // The link row is added although its category table is dropped, so that an empty link list
    // proves the reading had stopped and not that there was nothing to read.
    execute(manager->connectionAssets(),
            {"DROP TABLE meme", "DROP TABLE cat_stamps", "INSERT INTO stamp_category (aid, cid) VALUES (1001, 2)"});
    setTracing(true);
    testing::internal::CaptureStderr();
    build();
    const std::string traced = testing::internal::GetCapturedStderr();
    setTracing(false);
    EXPECT_THAT(traced, testing::HasSubstr("error selecting meme\n"));
    EXPECT_THAT(managers().memes->memes(), IsEmpty());
    EXPECT_THAT(managers().stamps->grouping().toCategory, IsEmpty());
    // The stamps were read before the missing category table stopped their manager, so they stay.
    // The other managers go on as usual.
    EXPECT_FALSE(managers().stamps->stamps().empty());
    EXPECT_FALSE(managers().patterns->patterns().empty());
}

TEST_F(AssetsManagerTest, EmptyTablesStillLetTheChainEnd) {
    for (const Connection& database : {manager->connectionAssets(), manager->connectionUGC()}) {
        const auto tables = database->execute("SELECT name FROM sqlite_master WHERE type = 'table'");
        for (const SqlRow& table : tables->rows) {
            // The names come from the database itself, so they are quoted in case one is not a
            // plain identifier.
            ASSERT_TRUE(database->execute("DELETE FROM \"" + table.text("name") + "\""));
        }
    }
    build();
    EXPECT_THAT(managers().stamps->stamps(), IsEmpty());
    EXPECT_THAT(managers().patterns->patterns(), IsEmpty());
    EXPECT_THAT(managers().cutouts->cutoutsAssets(), IsEmpty());
}

TEST_F(AssetsManagerTest, APictureComesBackFromTheDatabaseAsItWentIn) {
    ASSERT_TRUE(insert({.gid = "1",
                        .name = "stem",
                        .title = "it's \"é\"",
                        .width = 2,
                        .height = 3,
                        .type = ZeVevuzType::TEMPLATE_MEME,
                        .size = 4,
                        .animated = true,
                        .frames = 6,
                        .framerate = 7}));
    // This row bypasses the manager, so it can hold a value other than 0 or 1 in animated and go
    // without a title.
    execute(manager->connectionUGC(),
            {"INSERT INTO my_zumbo (gid, animated, date) VALUES ('2', 2, '2001-09-09 01:46:40')"});
    restart();

    const auto& rows = managers().vaRidevo->varidevo();
    EXPECT_THAT(rows.at(0), testing::FieldsAre(1, "1", "stem", "it's \"é\"", 2, 3, ZeVevuzType::TEMPLATE_MEME, 4, true,
                                               6, 7, testing::Gt(0)));
    EXPECT_FALSE(rows.at(1).animated) << "only 1 counts";
    EXPECT_EQ(rows.at(1).title, "My Image Zumbo");
    // The stored text is read as UTC and becomes milliseconds: this moment is 1,000,000,000
    // seconds after the epoch.
    EXPECT_EQ(rows.at(1).date, 1'000'000'000'000);
}

TEST_F(AssetsManagerTest, ADuplicateGidIsStoredTwiceButListedOnceUntilTheNextStart) {
    EXPECT_EQ(insert({.gid = "a"})->id, 0);
    EXPECT_EQ(insert({.gid = "b"})->id, 1);
    // The second "b" succeeds but comes back with id 0, and the list in memory does not grow. The
    // row is in the table all the same, as the restart shows.
    EXPECT_EQ(insert({.gid = "b"})->id, 0);
    EXPECT_THAT(pictures(), ElementsAre("a", "b"));
    restart();
    EXPECT_THAT(pictures(), ElementsAre("a", "b", "b"));
    // Deleting goes by gid, so it removes both rows at once.
    EXPECT_TRUE(deletePictures({"b"}));
    EXPECT_THAT(pictures(), ElementsAre("a"));
}

TEST_F(AssetsManagerTest, AGidIsOnlyEverData) {
    // "007" and "7" are both stored to show that gids are compared as text. As numbers they would
    // be equal, and deleting one would take the other.
    for (const char* gid : {"a'b", "a", "007", "7"}) ASSERT_TRUE(insert({.gid = gid}) && insertCutout(gid));
    for (const char* gid : {"", "../../x"}) EXPECT_FALSE(insert({.gid = gid}) || insertCutout(gid));

    EventLog log(*manager, {AssetManagerEvent::ZUMBOS_DELETE});
    EXPECT_TRUE(deletePictures({}));
    // None of these names a stored picture, so the call succeeds and removes nothing. The percent
    // sign and the quotes have no meaning of their own in the comparison.
    EXPECT_TRUE(deletePictures({"", "../../x", "%", "' OR ''='"}));
    EXPECT_TRUE(deletePictures({"a'b", "7"}));
    // One event per call, even when the list of gids was empty or matched nothing.
    EXPECT_EQ(log.take().size(), 3);
    const auto shipped = each(managers().cutouts->cutoutsAssets(), &Cutout::gid);
    // A shipped gid is passed along with one of the user's. Only the user's cutout goes, and the
    // shipped list is the same after the restart.
    EXPECT_TRUE(run->await<Result<void>>([&](auto done) { manager->deleteCutouts({"a'b", shipped.at(0)}, done); }));

    EXPECT_THAT(pictures(), ElementsAre("a", "007"));
    restart();
    EXPECT_THAT(pictures(), ElementsAre("a", "007"));
    EXPECT_THAT(each(managers().cutouts->cutoutsUGC(), &Cutout::gid), ElementsAre("a", "007", "7"));
    EXPECT_EQ(each(managers().cutouts->cutoutsAssets(), &Cutout::gid), shipped);
}

TEST_F(AssetsManagerTest, AFailedWriteIsReportedAndLeavesTheListAsItWas) {
    for (const char* gid : {"a", "b", "c", "d"}) ASSERT_TRUE(insert({.gid = gid}));
    // Every SQL step fails from here on, so the four pictures above have to be stored first.
    run->ioFaults().failWhen([](IoStep step, const Path&) { return step == IoStep::Sql; });
    EventLog log(*manager, {AssetManagerEvent::ZUMBOS_DELETE});

    EXPECT_EQ(insert({.gid = "e"}).error().code, ErrorCode::NoSpace);
    EXPECT_FALSE(insert({.gid = "a"})) << "and the picture of that gid stays listed";
    EXPECT_FALSE(insertCutout("e"));
    // The two go back to their old places, not to the end and not in the order of the request.
    EXPECT_FALSE(deletePictures({"c", "a"}));
    EXPECT_THAT(pictures(), ElementsAre("a", "b", "c", "d"));

    // The list changes at once, and is put right even when nobody waits any more.
    manager->deleteVaRidevo({"b"}, {});
    manager->insertZeVevuz({.gid = "f"}, {});
    // "b" has already gone and "f" is already listed, before either write has run. Once settle()
    // lets them fail, both changes are undone.
    EXPECT_THAT(pictures(), ElementsAre("a", "c", "d", "f"));
    run->settle();
    EXPECT_THAT(pictures(), ElementsAre("a", "b", "c", "d"));
    // The delete event stands for a finished deletion, so none of the failed ones may send it.
    EXPECT_THAT(log.take(), IsEmpty());
}

TEST_F(AssetsManagerTest, AListFromBeforeTheVerdictsGainsTheirTableInPlaceAndKeepsItsPictures) {
    ASSERT_TRUE(insert({.gid = "kept", .name = "ZeVevuz_kept"}));
    // Brings the user's database to the state of one made before the table existed. The restart
    // must add the table without replacing the file, or "kept" would be lost.
    execute(manager->connectionUGC(), {"DROP TABLE package_verdict"});
    restart();
    EXPECT_THAT(pictures(), ElementsAre("kept"));

    const auto find = [&](const std::string& digest) {
        return run->await<Result<std::optional<PackageVerdict>>>(
            [&](auto done) { PackageVerdicts::find(manager->connectionUGC(), digest, done); });
    };
    const auto keep = [&](const std::string& digest, PackageVerdict verdict) {
        return run->await<Result<void>>(
            [&](auto done) { PackageVerdicts::keep(manager->connectionUGC(), digest, verdict, done); });
    };
    // An unknown digest is a success with no value, not an error.
    EXPECT_EQ(*find("aa"), std::nullopt);
    ASSERT_TRUE(keep("aa", PackageVerdict::Refused));
    ASSERT_TRUE(keep("bb", PackageVerdict::Opens));
    // A later verdict on the same package replaces the earlier.
    ASSERT_TRUE(keep("aa", PackageVerdict::Opens));
    restart();
    EXPECT_EQ(*find("aa"), PackageVerdict::Opens);
    EXPECT_EQ(*find("bb"), PackageVerdict::Opens);
    EXPECT_EQ(*find("cc"), std::nullopt);
    EXPECT_THAT(pictures(), ElementsAre("kept"));
}

TEST_F(AssetsManagerTest, OnlyTheDatabaseThatIsMissingIsCopied) {
    EXPECT_TRUE(manager->firstRun());
    ASSERT_TRUE(insert({.gid = "kept"}));
    restart();
    EXPECT_FALSE(manager->firstRun());

    ASSERT_TRUE(files().remove(Config::assetsDB()));
    restart();
    // A missing shipped database alone counts as a first run, while the user's own file stays as
    // it is.
    EXPECT_TRUE(manager->firstRun());
    EXPECT_THAT(pictures(), ElementsAre("kept"));
}

TEST_F(AssetsManagerTest, TheJournalOfALostDatabaseDoesNotReachItsSuccessor) {
    ASSERT_TRUE(insert({.gid = "lost"}));
    const Path journal = Config::ugcDB().string() + "-journal";
    // The transaction is left open on purpose, because the journal then holds the pages from
    // before the DELETE, with the row of "lost" among them.
    execute(manager->connectionUGC(), {"PRAGMA synchronous = OFF", "BEGIN", "DELETE FROM my_zumbo"});
    const Bytes hot = *files().read(journal);
    execute(manager->connectionUGC(), {"ROLLBACK"});
    ASSERT_TRUE(files().remove(Config::ugcDB()));
    // The copy is put back after the rollback and the removal of the database. SQLite would play
    // such a journal back into a new file of the same name, and "lost" would return or the new
    // file would be damaged.
    write(journal, hot);

    restart();
    EXPECT_THAT(pictures(), IsEmpty());
}

}  // namespace
}  // namespace varnelt::catalog
