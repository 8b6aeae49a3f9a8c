/*
 * Installs zip packages into a copy of the shipped databases, removes them again and compares the
 * catalogue rows and the unpacked files. PackagesTest gives each test its own home and application
 * folder; zip() and descriptor() build the input, and install() and remove() run one job to its
 * end. catalogue() takes a snapshot, so a test can show that a failed or undone job changed
 * nothing. EveryKindTest adds a package with all kinds of asset, SharingTest two installed
 * packages with assets in common.
 */
#include <pugixml.hpp>

#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/helpers.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::catalog {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// package.xml has to begin with this: the same empty config and elements install with it and are
// refused without it, as undeclared.zip shows.
constexpr const char* DECLARATION = R"(<?xml version="1.0" encoding="utf-8"?>)";

/// Every table that a package touches, row by row, as text.
const char* const TABLES[] = {"package", "asset_package", "stamp",          "cat_stamps",   "stamp_category",
                              "frame",   "cat_frames",    "frame_category", "font",         "pattern",
                              "preset",  "callout",       "template",       "cat_packages", "package_category"};

/// The application folder of the packed catalogue, whose databases each test copies.
const Path& shippedAppFolder() {
    // Worked out once for all tests. The probe run ends inside the lambda, so it is gone before
    // the test starts a run of its own, and only the path is kept.
    static const Path folder = [] {
        const test::TestRuntime probe;
        return folders().app;
    }();
    return folder;
}

class PackagesTest : public testing::Test {
protected:
    // The order matters: the databases must lie in the application folder before the run starts
    // and the catalogue connects to them. No run exists until then, so the copies go through
    // std::filesystem.
    PackagesTest() {
        for (const char* database : {"assets.db3", "ugc.db3"}) {
            std::filesystem::copy_file(shippedAppFolder() / database, app.path() / database);
        }
        run.emplace(test::TestOptions{.home = home.path(), .appFolder = app.path()});
        manager = &test::connectCatalog(*run);
        manager->buildGallery();
        run->settle();
    }

    /// Puts a zip of `entries` (name, content) into the application folder, as "packages/" + `name`.
    void zip(const std::string& name, std::vector<std::pair<std::string, std::string>> entries) {
        ZipArchive archive;
        // A name that ends in a slash, with empty content, stands for a folder.
        for (auto& [entry, content] : entries) archive.put(entry, toBytes(content));
        const Bytes bytes = *archive.serialize();
        std::filesystem::create_directories(app.path() / "packages");
        write(Result<Path>(app.path() / "packages" / name), bytes);
    }

    /// A descriptor for the zips, in that order.
    static std::string descriptor(const std::string& id, std::initializer_list<std::string> zips) {
        // Id and names go in unescaped, so they must not contain quotes, angle brackets or
        // ampersands.
        std::string text = "<package id=\"" + id + "\" name=\"Package " + id + "\">";
        for (const std::string& name : zips) text += "<zip source=\"packages/" + name + "\"/>";
        return text + "</package>";
    }

    Result<void> install(const std::string& descriptorText, std::string_view lastInstalled = {}) {
        // The document lives until await() returns, so the element passed to installPackage()
        // stays valid for the whole job.
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(descriptorText.c_str()));
        return run->await<Result<void>>(
            [&](auto done) { manager->installPackage(document.first_child(), lastInstalled, done); });
    }

    Result<void> remove(const std::string& id) {
        return run->await<Result<void>>([&](auto done) { manager->removePackage(id, done); });
    }

    /// The rows of `TABLES`, one line each.
    std::vector<std::string> catalogue() const {
        std::vector<std::string> lines;
        for (const char* table : TABLES) {
            // Sorted by the first column, so that two snapshots can be compared line by line.
            const auto rows =
                manager->connectionAssets()->execute(std::string("SELECT * FROM ") + table + " ORDER BY 1");
            for (const SqlRow& row : rows->rows) {
                // The same columns are asked of every table, although none needs to have them all.
                // Names, XML and types are not part of a line, so a change in those alone does not
                // show in a comparison; the tests query them through column().
                lines.push_back(std::string(table) + ": " + row.text("id") + " " + row.text("aid") + " " +
                                row.text("pid") + row.text("cid") + " " + row.text("swf") + row.text("icon"));
            }
        }
        return lines;
    }

    // The query has to name its result column v.
    std::vector<std::string> column(const std::string& sql) const {
        std::vector<std::string> values;
        const auto result = manager->connectionAssets()->execute(sql);
        for (const SqlRow& row : result->rows) values.push_back(row.text("v"));
        return values;
    }

    static bool exists(const std::string& path) { return files().exists(*Config::resolveAssets(path)); }

    // The folders are declared before the run, so the run is destroyed first and its files are
    // closed before they are deleted.
    test::TemporaryFolder home;
    test::TemporaryFolder app;
    // Optional because the constructor can start the run only after it has filled the application
    // folder.
    std::optional<test::TestContext> run;
    AssetsManager* manager = nullptr;
};

/// A package of four zips with an asset of every kind.
class EveryKindTest : public PackagesTest {
protected:
    EveryKindTest() {
        // The category 501 is listed by both overlays, and cap.png is named but not packed. The
        // font has no rule of its own in this config.
        zip("stamps.zip", {{"stamps/", ""},
                           {"stamps/9101/hat.svg", "<svg/>"},
                           {"stamps/9101/hat_icon.png", "png"},
                           {"stamps/9102/cap.svg", "<svg/>"},
                           {"package.xml", std::string(DECLARATION) + R"(
<config source="/stamps/:id/:source" icon_path="/stamps/:id/:icon"/>
<elements>
  <overlay id="9101" source="hat.svg" icon="hat_icon.png">
    <categories><category id="501" parent_id="0" name="Hats"/><category id="502" parent_id="501" name="Tall"/></categories>
  </overlay>
  <overlay id="9102" source="cap.svg" icon="cap.png">
    <categories><category id="501" parent_id="0" name="Hats"/></categories>
  </overlay>
  <fonts><font id="9999" source="ignored.ttf"/></fonts>
</elements>)"}});
        // The attributes of config itself serve the frame, while its font, pattern and preset
        // children carry the paths of those kinds.
        zip("styles.zip", {{"frames/9201/square.svg", "<svg/>"},
                           {"fonts/9401/comic.ttf", "ttf"},
                           {"patterns/9501/dots.svg", "<svg/>"},
                           {"package.xml", std::string(DECLARATION) + R"(
<config icon_path="/frames/:id/:icon" square_path="/frames/:id/:square" tall_path="/frames/:id/:tall"
        wide_path="/frames/:id/:wide">
  <font source="/fonts/:id/:source" icon_path="/fonts/:id/:icon"/>
  <pattern source="/patterns/:id/:source" icon_path="/patterns/:id/:icon"/>
  <preset icon_path="/presets/:id/:icon"/>
</config>
<elements>
  <frame id="9201" square="square.svg" tall="tall.svg" wide="wide.svg" icon="icon.png">
    <categories><category id="601" parent_id="0" name="Borders"/></categories>
  </frame>
  <fonts><font id="9401" source="comic.ttf" name="Comic" offsetY="-4" leftSpace="1" icon="comic.png"/></fonts>
  <patterns><pattern id="9501" source="dots.svg?v=2" animated="1" icon="dots.png"/></patterns>
  <preset id="9301" icon="p.png"><layout><preset font="Comic" size="40"/></layout></preset>
</elements>)"}});
        zip("callouts.zip", {{"callouts/9601/bubble.svg", "<svg/>"}, {"package.xml", std::string(DECLARATION) + R"(
<config source="/callouts/:id/:source" icon_path="/callouts/:id/:icon"/>
<elements><callout id="9601" source="bubble.svg" icon="b.png"><preset color="0xFF0000"/></callout></elements>)"}});
        zip("templates.zip", {{"templates/9701/9701.zip", "zip"}, {"package.xml", std::string(DECLARATION) + R"(
<config source="/templates/:id/:id.zip" thumb_path="/templates/:id/thumb.jpg" preview_path="/templates/:id/p.jpg"/>
<elements><template id="9701" name="Party"/></elements>)"}});
    }

    // Four zips with 2, 4, 1 and 1 assets, eight in all; the tests below rely on this order.
    const std::string everything = descriptor("77", {"stamps.zip", "styles.zip", "callouts.zip", "templates.zip"});
};

TEST_F(EveryKindTest, InstallsEveryKindAndRemovesItAllAgain) {
    const auto before = catalogue();
    // A shipped file in the same stamps folder, which must survive the removal of the stamps 9101
    // and 9102.
    write(Config::resolveAssets("stamps/1/shipped.svg"), asBytes("<svg/>"));
    std::vector<std::string> zips;
    // Declared before the listener is added; listening.pending() ties the callback to this scope,
    // so it does not outlive the vector it fills.
    Scope listening;
    manager->addEventListener(AssetManagerEvent::ZIP_INSTALLED,
                              listening.pending([&](const ZipInstalled& installed) { zips.push_back(installed.zip); }));
    EventLog log(*manager, {AssetManagerEvent::PACKAGE_INSTALLED, AssetManagerEvent::PACKAGE_REMOVED});

    ASSERT_TRUE(install(everything));
    EXPECT_THAT(log.take(), ElementsAre("AssetMangerEvent.PackageInstalled"));
    // The fourth zip, templates.zip, goes in without an event of this kind.
    EXPECT_THAT(zips, ElementsAre("packages/stamps.zip", "packages/styles.zip", "packages/callouts.zip"));

    EXPECT_THAT(column("SELECT id || '=' || name AS v FROM package WHERE id = '77'"), ElementsAre("77=Package 77"));
    // The type tells the kinds apart where ids could meet: 1 frame, 2 stamp, 3 font, 4 pattern, 5
    // preset, 6 template, 7 callout.
    EXPECT_THAT(column("SELECT aid || ':' || type AS v FROM asset_package WHERE pid = '77' ORDER BY aid"),
                ElementsAre("9101:2", "9102:2", "9201:1", "9301:5", "9401:3", "9501:4", "9601:7", "9701:6"));
    // The placeholders are filled from the element: "/stamps/:id/:source" with 9101 and hat.svg
    // gives "/stamps/9101/hat.svg". The path of cap.png is stored although the zip has no such
    // file.
    EXPECT_THAT(
        column("SELECT swf || ' ' || icon AS v FROM stamp WHERE id > 9000"),
        ElementsAre("/stamps/9101/hat.svg /stamps/9101/hat_icon.png", "/stamps/9102/cap.svg /stamps/9102/cap.png"));
    // Two overlays name the category 501, yet it gets one row; the links to it are counted apart,
    // in stamp_category.
    EXPECT_THAT(column("SELECT id || ' ' || parent_id || ' ' || name AS v FROM cat_stamps ORDER BY id"),
                ElementsAre("501 0 Hats", "502 501 Tall"));
    EXPECT_THAT(column("SELECT aid || '>' || cid AS v FROM stamp_category ORDER BY aid, cid"),
                ElementsAre("9101>501", "9101>502", "9102>501"));
    EXPECT_THAT(
        column("SELECT square_swf || ' ' || tall_swf || ' ' || wide_swf || ' ' || icon AS v FROM frame "
               "WHERE id = 9201"),
        ElementsAre("/frames/9201/square.svg /frames/9201/tall.svg /frames/9201/wide.svg /frames/9201/icon.png"));
    EXPECT_THAT(column("SELECT aid || '>' || cid AS v FROM frame_category"), ElementsAre("9201>601"));
    EXPECT_THAT(
        column("SELECT swf || ' ' || name || ' ' || offsetY || ' ' || leftSpace AS v FROM font WHERE id > 9000"),
        ElementsAre("/fonts/9401/comic.ttf Comic -4 1"))
        << "and the fonts of a zip without presets are ignored";
    // The query "?v=2" is cut from the source before it is stored.
    EXPECT_THAT(column("SELECT swf || ' ' || animated AS v FROM pattern WHERE id = 9501"),
                ElementsAre("/patterns/9501/dots.svg 1"));
    // What is stored is the inner preset element, without the layout around it.
    EXPECT_THAT(column("SELECT icon || ' ' || xml AS v FROM preset WHERE id = 9301"),
                ElementsAre(R"(/presets/9301/p.png <preset font="Comic" size="40"/>)"));
    EXPECT_THAT(column("SELECT swf || ' ' || xml AS v FROM callout WHERE id = 9601"),
                ElementsAre(R"(/callouts/9601/bubble.svg <preset color="0xFF0000"/>)"));
    EXPECT_THAT(column("SELECT file || ' ' || thumb || ' ' || name AS v FROM template"),
                ElementsAre("/templates/9701/:id.zip /templates/9701/thumb.jpg Party"))
        << "a second \":id\" stays as written";

    for (const char* file : {"stamps/9101/hat.svg", "frames/9201/square.svg", "fonts/9401/comic.ttf",
                             "patterns/9501/dots.svg", "callouts/9601/bubble.svg", "templates/9701/9701.zip"}) {
        // The files are unpacked under their entry names, so 9701.zip is there although the
        // template's row says ":id.zip".
        EXPECT_TRUE(exists(file)) << file;
    }
    EXPECT_TRUE(manager->managers().packages->hasId("77")) << "the managers have read the tables again";
    EXPECT_THAT(each(manager->managers().stamps->stamps(), &Stamp::id), testing::Contains(9102));
    EXPECT_EQ(manager->managers().callouts->callouts().back().id, 9601);

    ASSERT_TRUE(remove("77"));
    EXPECT_THAT(log.take(), ElementsAre("AssetMangerEvent.PackageRemoved"));
    // Categories and links have to go as well, or the snapshots would differ.
    EXPECT_EQ(catalogue(), before);
    // The folder of each removed asset goes as a whole, not just the files that were named in a
    // row.
    for (const char* folder : {"stamps/9101", "stamps/9102", "frames/9201", "fonts/9401", "patterns/9501",
                               "callouts/9601", "templates/9701"}) {
        EXPECT_FALSE(exists(folder)) << folder;
    }
    EXPECT_TRUE(exists("stamps/1/shipped.svg"));
    EXPECT_FALSE(manager->managers().packages->hasId("77"));
    EXPECT_THAT(each(manager->managers().stamps->stamps(), &Stamp::id), testing::Not(testing::Contains(9102)));
}

TEST_F(EveryKindTest, AnInstallResumesAfterTheLastZipThatWentIn) {
    // The second argument names the last zip that is already in, so the job begins with styles.zip
    // and the two stamps are absent from rows and disk.
    ASSERT_TRUE(install(everything, "packages/stamps.zip"));
    EXPECT_THAT(column("SELECT aid AS v FROM asset_package WHERE pid = '77' ORDER BY aid"),
                ElementsAre("9201", "9301", "9401", "9501", "9601", "9701"));
    EXPECT_FALSE(exists("stamps/9101/hat.svg"));

    // What is installed is not installed again; an address that is not listed starts from the first zip.
    ASSERT_TRUE(install(everything, "packages/templates.zip"));
    // The install above had nothing left after templates.zip and still succeeded. The removal
    // clears the package, so the next install can put in all four zips.
    ASSERT_TRUE(remove("77"));
    ASSERT_TRUE(install(everything, "packages/elsewhere.zip"));
    EXPECT_EQ(column("SELECT aid AS v FROM asset_package WHERE pid = '77'").size(), 8);
}

TEST_F(EveryKindTest, AZipWhoseRowsAreRefusedWritesNothing) {
    ASSERT_TRUE(install(everything));
    const auto installed = catalogue();
    const Path hat = *Config::resolveAssets("stamps/9101/hat.svg");
    // A mark in the unpacked file: if the refused install unpacked its zip again, this text would
    // be overwritten.
    write(hat, asBytes("<svg id='mine'/>"));
    std::vector<std::string> errors;
    Scope listening;
    manager->addEventListener(AssetManagerEvent::PACKAGE_ERROR,
                              listening.pending([&](const Error& error) { errors.push_back(error.message); }));
    // Another package id with the same zip. Its stamps 9101 and 9102 are in the table already, so
    // the rows are refused.
    const Result<void> again = install(descriptor("78", {"stamps.zip"}));
    ASSERT_FALSE(again);
    EXPECT_THAT(again.error().message, HasSubstr("packages/stamps.zip"));
    // Listeners and the callback get the same message, and the event is sent once.
    EXPECT_THAT(errors, ElementsAre(again.error().message));
    EXPECT_EQ(catalogue(), installed);
    EXPECT_EQ(asText(*files().read(hat)), "<svg id='mine'/>");
}

TEST_F(PackagesTest, EveryFailedStepLeavesTheCatalogueAsItWas) {
    zip("one.zip", {{"stamps/9101/hat.svg", "<svg/>"},
                    {"package.xml", std::string(DECLARATION) + R"(<config source="/stamps/:id/:source"/>
<elements><overlay id="9101" source="hat.svg"><categories><category id="501" name="Hats"/></categories></overlay>
<overlay id="9102" source="cap.svg"><categories><category id="501" name="Hats"/></categories></overlay></elements>)"}});
    const std::string package = descriptor("5", {"one.zip"});
    const auto before = catalogue();
    // A first round without faults records both end states, which the loops below compare against.
    ASSERT_TRUE(install(package));
    const auto after = catalogue();
    ASSERT_TRUE(remove("5"));
    ASSERT_EQ(catalogue(), before);

    // A step that fails after the rows are in, while the managers read them again, does not undo the job.
    for (int step = 1;; ++step) {
        // Makes one input or output step fail, the first in round 1, the second in round 2 and so
        // on, until a round finishes before its fault is reached.
        run->ioFaults().failAt(step);
        const Result<void> installed = install(package);
        if (!run->ioFaults().fired()) break;  // and the fault is still to come
        // There is no state in between: the rows are either all there or all as before, according
        // to what the job reported.
        ASSERT_EQ(catalogue(), installed ? after : before) << step;
        if (installed) {
            // Back to the starting state for the next round. The fault has fired by now and does
            // not strike again.
            ASSERT_TRUE(remove("5"));
        }
    }
    // Disarms the fault that was not reached. The last round installed the package, and that is
    // the state from which the removals start.
    run->ioFaults().clear();
    for (int step = 1;; ++step) {
        run->ioFaults().failAt(step);
        const Result<void> outcome = remove("5");
        if (!run->ioFaults().fired()) break;  // and the fault is still to come
        // A folder that cannot be deleted is only reported: the rows are gone by then.
        const bool removed = outcome || outcome.error().message.find("not all of its files") != std::string::npos;
        ASSERT_EQ(catalogue(), removed ? before : after) << step;
        if (removed) {
            // Installed again so that each round has a whole package to remove. The last round
            // leaves it removed, as the final comparison expects.
            ASSERT_TRUE(install(package));
        }
    }
    run->ioFaults().clear();
    EXPECT_EQ(catalogue(), before);
}

TEST_F(PackagesTest, ABadZipIsRefusedBeforeAnythingIsWritten) {
    const std::string good = std::string(DECLARATION) + R"(<config source="/stamps/:id/:source"/>
<elements><overlay id="9101" source="a.svg"/></elements>)";
    // The sound entry stands first in each bad zip, so the absence of a.svg later shows that the
    // whole zip is checked before anything is unpacked.
    zip("escapes.zip", {{"stamps/9101/a.svg", "<svg/>"}, {"../outside.txt", "x"}, {"package.xml", good}});
    zip("climbs.zip", {{"stamps/9101/a.svg", "<svg/>"}, {"stamps/../../../outside.txt", "x"}, {"package.xml", good}});
    zip("absolute.zip", {{"stamps/9101/a.svg", "<svg/>"}, {"//outside.txt", "x"}, {"package.xml", good}});
    zip("undeclared.zip", {{"stamps/9101/a.svg", "<svg/>"}, {"package.xml", "<config/><elements/>"}});
    // The config element is not closed, so this one fails as XML. The next zip has no package.xml
    // at all.
    zip("broken.zip", {{"stamps/9101/a.svg", "<svg/>"}, {"package.xml", std::string(DECLARATION) + "<config>"}});
    zip("bare.zip", {{"stamps/9101/a.svg", "<svg/>"}});
    write(Result<Path>(app.path() / "packages/text.zip"), asBytes("not a zip"));
    const auto before = catalogue();

    // "../assets.db3" leads from the packages folder to a file that does exist, so it is not
    // refused merely for being absent.
    for (const char* name : {"escapes.zip", "climbs.zip", "absolute.zip", "undeclared.zip", "broken.zip", "bare.zip",
                             "text.zip", "missing.zip", "../assets.db3"}) {
        const Result<void> installed = install(descriptor("5", {name}));
        ASSERT_FALSE(installed) << name;
        EXPECT_THAT(installed.error().message, HasSubstr(name));
        EXPECT_FALSE(exists("stamps/9101/a.svg")) << name;
    }
    // The assets folder lies directly in the resources folder, so an entry "../outside.txt" would
    // land here if it were followed.
    EXPECT_FALSE(files().exists(Config::resourcesDir() / "outside.txt"));
    // A descriptor without any zip is an error, not an empty install.
    EXPECT_FALSE(install("<package id=\"5\"/>"));
    EXPECT_EQ(catalogue(), before);
}

TEST_F(PackagesTest, OnePackageJobRunsAtATime) {
    zip("one.zip", {{"package.xml", std::string(DECLARATION) + "<config/><elements/>"}});
    pugi::xml_document document;
    document.load_string(descriptor("5", {"one.zip"}).c_str());
    std::vector<bool> answers;
    // Only starts the job. The removal below comes while it is running and is turned down.
    manager->installPackage(document.first_child(), {},
                            run->pending([&](Result<void> r) { answers.push_back(bool(r)); }));
    manager->removePackage("5", run->pending([&](Result<void> r) { answers.push_back(bool(r)); }));
    // Neither callback runs inside its call, not even that of the refused job.
    EXPECT_THAT(answers, IsEmpty());
    run->settle();
    // The refusal (false) is delivered first, then the success of the install (true).
    EXPECT_THAT(answers, ElementsAre(false, true));
    // A finished job makes room for the next, so the same removal now goes through.
    EXPECT_TRUE(remove("5"));
    EXPECT_THAT(column("SELECT id AS v FROM package WHERE id = '5'"), IsEmpty());
}

/// Two installed packages, which share a stamp and a category.
class SharingTest : public PackagesTest {
protected:
    SharingTest() {
        // One config serves both zips: source puts stamps under stamps/, and icon_path puts the
        // frame's icon under frames/.
        const std::string config = R"(<config source="/stamps/:id/:source" icon_path="/frames/:id/:icon"/>)";
        // 9103 has no category. 9101 is in "Shared", which the second package uses too, and 9102
        // is in "Own", which nothing else uses.
        zip("first.zip", {{"stamps/9101/a.svg", "<svg/>"},
                          {"stamps/9102/b.svg", "<svg/>"},
                          {"stamps/9103/c.svg", "<svg/>"},
                          {"package.xml", std::string(DECLARATION) + config + R"(<elements>
  <overlay id="9101" source="a.svg"><categories><category id="501" name="Shared"/></categories></overlay>
  <overlay id="9102" source="b.svg"><categories><category id="502" name="Own"/></categories></overlay>
  <overlay id="9103" source="c.svg"/>
  <preset id="9301"><layout><preset/></layout></preset>
</elements>)"}});
        // The frame has the same number as the first package's stamp 9101, so a removal that went
        // by id alone would take it along.
        zip("second.zip",
            {{"frames/9101/f.png", "png"}, {"package.xml", std::string(DECLARATION) + config + R"(<elements>
  <frame id="9101" icon="f.png"/>
  <overlay id="9104" source="d.svg"><categories><category id="501" name="Shared"/></categories></overlay>
</elements>)"}});
        // Installed one after the other, since only one job runs at a time.
        EXPECT_TRUE(install(descriptor("1", {"first.zip"})));
        EXPECT_TRUE(install(descriptor("2", {"second.zip"})));
        // The second package also holds the first one's stamp 9103.
        EXPECT_TRUE(
            manager->connectionAssets()->execute("INSERT INTO asset_package (aid, pid, type) VALUES (9103, '2', 2)"));
    }
};

TEST_F(SharingTest, WhatAnotherPackageHoldsStays) {
    ASSERT_TRUE(remove("1"));
    // The links of package 1 are gone. The stamp 9103 keeps the link of package 2, and with it its
    // row and its files.
    EXPECT_THAT(column("SELECT aid || ':' || type || ':' || pid AS v FROM asset_package ORDER BY aid, type"),
                ElementsAre("9101:1:2", "9103:2:2", "9104:2:2"));
    EXPECT_THAT(column("SELECT id AS v FROM stamp WHERE id > 9000"), ElementsAre("9103", "9104"));
    EXPECT_THAT(column("SELECT id AS v FROM frame WHERE id > 9000"), ElementsAre("9101"))
        << "a frame that shares an id with a removed stamp";
    // 501 stays because the stamp 9104 still uses it; 502 lost its last stamp, 9102.
    EXPECT_THAT(column("SELECT id AS v FROM cat_stamps"), ElementsAre("501"));
    EXPECT_THAT(column("SELECT aid || '>' || cid AS v FROM stamp_category"), ElementsAre("9104>501"));
    EXPECT_THAT(column("SELECT id AS v FROM preset WHERE id = 9301"), IsEmpty());
    EXPECT_THAT(column("SELECT id AS v FROM package"), ElementsAre("2"));
    EXPECT_FALSE(exists("stamps/9101"));
    EXPECT_FALSE(exists("stamps/9102"));
    EXPECT_TRUE(exists("stamps/9103/c.svg"));
    EXPECT_TRUE(exists("frames/9101/f.png"));
}

TEST_F(SharingTest, ThePackagesOwnCategoriesGoWithIt) {
    // Category 1 belongs to package 1 alone, category 2 to both, so the removal may take only the
    // first.
    ASSERT_TRUE(manager->connectionAssets()->execute("INSERT INTO cat_packages VALUES (1), (2)"));
    ASSERT_TRUE(manager->connectionAssets()->execute(
        "INSERT INTO package_category (pid, cid) VALUES ('1', 1), ('1', 2), ('2', 2)"));
    ASSERT_TRUE(remove("1"));
    EXPECT_THAT(column("SELECT id AS v FROM cat_packages"), ElementsAre("2"));
    EXPECT_THAT(column("SELECT pid || '>' || cid AS v FROM package_category"), ElementsAre("2>2"));
}

TEST_F(SharingTest, RemovingFollowsNoLink) {
    const test::TemporaryFolder outside;
    write(Result<Path>(outside.path() / "keep.txt"), asBytes("x"));
    const Path folder = *Config::resolveAssets("stamps/9102");
    // The real folder of the stamp makes way for a link to a folder outside, at the path that the
    // removal will delete.
    ASSERT_TRUE(files().remove(folder));
    std::filesystem::create_directory_symlink(outside.path(), folder);

    ASSERT_TRUE(remove("1"));
    // symlink_status() looks at the link itself. The link has to go, while the file behind it
    // stays.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder)));
    EXPECT_TRUE(std::filesystem::exists(outside.path() / "keep.txt"));

    // Nor does it delete through a kind's folder that is a link.
    ASSERT_TRUE(files().remove(Config::assetsDir() / "frames"));
    std::filesystem::create_directory_symlink(outside.path(), Config::assetsDir() / "frames");
    // Named after the frame 9101, so deleting frames/9101 through the link would hit this folder.
    std::filesystem::create_directory(outside.path() / "9101");
    // Package 2 still lists the stamp 9104, whose row is now missing. The removal has to succeed
    // all the same.
    ASSERT_TRUE(manager->connectionAssets()->execute("DELETE FROM stamp WHERE id = 9104"));
    ASSERT_TRUE(remove("2"));
    EXPECT_TRUE(std::filesystem::exists(outside.path() / "9101"));
}

TEST_F(PackagesTest, APackageWithoutLinksLosesOnlyItsRow) {
    // A row written by hand, with no entry in asset_package, so there are no assets or files to
    // look for.
    ASSERT_TRUE(manager->connectionAssets()->execute("INSERT INTO package VALUES ('empty', 'Empty')"));
    const auto before = catalogue();
    EventLog log(*manager, {AssetManagerEvent::PACKAGE_REMOVED});
    ASSERT_TRUE(remove("empty"));
    EXPECT_THAT(log.take(), ElementsAre("AssetMangerEvent.PackageRemoved"));
    // Exactly one line fewer than the snapshot, which was taken after the row went in.
    EXPECT_EQ(catalogue().size(), before.size() - 1);
}

}  // namespace
}  // namespace varnelt::catalog
