/*
 * Checks the catalogue in the app's own folder: that the files named by its rows load, that
 * template layers find their resources, and that the first preset and the user database are as a
 * new user should meet them. The fixture opens the catalogue afresh for each test, after the
 * runtime has started, and the tests only read from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "packed_catalogue.h"
#include "platform/text/fonts.h"
#include "support/test_runtime.h"

namespace varnelt::packer {
namespace {

using testing::AllOf;
using testing::HasSubstr;

class ShippedCatalogue : public testing::Test {
protected:
    test::TestRuntime run_;
    PackedCatalogue catalogue_{folders().app};
};

TEST_F(ShippedCatalogue, EveryFileThatARowNamesLoads) {
    // The counts are lower bounds, so the catalogue may grow without a change here. Cutouts list
    // no columns because their files are named after the gid; they are checked further down.
    const struct {
        std::string table;
        std::size_t atLeast;
        std::vector<std::string> columns;
    } kinds[] = {
        {"meme", 9, {"file", "thumb"}},
        {"template_meme", 8, {"thumb"}},
        {"stamp", 60, {"swf", "icon"}},
        {"callout", 8, {"swf", "icon"}},
        {"frame", 6, {"square_swf", "tall_swf", "wide_swf", "icon"}},
        {"font", 12, {"icon"}},
        {"preset", 16, {"icon"}},
        {"pattern", 6, {"swf", "icon"}},
        {"cutout", 4, {}},
    };
    for (const auto& [table, atLeast, columns] : kinds) {
        const auto rows = catalogue_.rows(table);
        EXPECT_GE(rows.size(), atLeast) << table;
        for (const SqlRow& row : rows) {
            for (const std::string& column : columns) EXPECT_NO_THROW(catalogue_.movie(row.text(column)));
        }
    }
    for (const SqlRow& font : catalogue_.rows("font")) {
        EXPECT_TRUE(Fonts::add(font.text("name"), catalogue_.file(font.text("swf")))) << font.text("name");
        EXPECT_GE(font.integer("offsetW"), 10) << font.text("name");
    }
    for (const SqlRow& cutout : catalogue_.rows("cutout")) {
        EXPECT_TRUE(catalogue_.movie("/cutouts/" + cutout.text("gid") + ".png")->picture().hasAlpha());
        const Size icon = catalogue_.movie("/cutouts/" + cutout.text("gid") + "_t.png")->declaredSize();
        EXPECT_EQ(std::max(icon.width, icon.height), 96);
    }
}

TEST_F(ShippedCatalogue, EveryLayerOfEveryTemplateFindsItsResource) {
    int animated = 0;
    for (const SqlRow& row : catalogue_.rows("template_meme")) {
        for (const char* column : {"file", "file_portrait", "file_landscape"}) {
            SCOPED_TRACE(row.text(column));
            const ZipArchive package = catalogue_.package(row.text(column));
            const auto theme = themeOf(package);
            const auto load = [&](pugi::xml_node resource, const char* attribute) {
                return movieIn(package, resource.attribute("resource_path").value() + std::string("/") +
                                            resource.attribute(attribute).value());
            };
            // Adds one for each animated package and not for each template, so a single template
            // animated in all three layouts reaches the 3 asked for below.
            animated += theme.child("theme").child("animated").text().as_int();
            EXPECT_TRUE(load(theme.select_node("//background").node(), "background_file_name")->picture());

            for (const pugi::xml_node layer : theme.child("theme").child("layout").children()) {
                const std::string id = layer.child("overlay").child_value("overlay_id");
                // A layer refers to its resource by id alone, whatever the element is called.
                // Exactly one match is required, as a second would make the reference ambiguous,
                // and none would leave nothing to load.
                const auto resources = theme.select_nodes(("//*[@id=" + id + "]").c_str());
                ASSERT_EQ(resources.size(), 1U) << id;
                const auto movie = load(resources[0].node(), "source");
                // Transparency has to go with masks and nothing else: a mask without alpha fails,
                // and so does any other layer whose picture has it.
                const bool isMask = !layer.child("overlay").child("mask").text().empty();
                EXPECT_EQ(movie->picture().hasAlpha(), isMask) << id;
                EXPECT_EQ(movie->childByName("textBox") != nullptr, bool(layer.child("text"))) << id;
            }
        }
    }
    EXPECT_GE(animated, 3);
}

TEST_F(ShippedCatalogue, NewTextIsWhiteWithABlackOutline) {
    EXPECT_THAT(catalogue_.rows("preset ORDER BY sort").at(0).text("xml"),
                AllOf(HasSubstr(R"(<textFill type="uint">16777215<)"), HasSubstr("<outline>true<"),
                      HasSubstr(R"(<outlineFill type="uint">0<)")));
}

TEST_F(ShippedCatalogue, TheUserDatabaseIsEmptyAndAwaitsItsFirstPatch) {
    const test::TemporaryFolder folder;
    const Path copy = folder.path() / "ugc.db3";
    // The patch runs on a copy, which leaves the shipped file as it was. SQLite refuses to add a
    // column that exists, so the shipped table must not have a title yet. Finding exactly two rows
    // afterwards shows that it began empty, and "007" that the gid is kept as text and may repeat.
    writeFile(copy, orFail(catalogue_.archive().read("ugc.db3"), "ugc.db3"));
    EXPECT_TRUE(readFile(copy) == readFile(folders().app / "ugc.db3"));

    const auto database = orFail(Database::open(copy), copy);
    EXPECT_TRUE(database->execute("ALTER TABLE my_zumbo ADD COLUMN title VARCHAR(255)"));
    EXPECT_TRUE(database->execute("INSERT INTO my_zumbo (gid) VALUES ('007'), ('007')"));
    const auto rows = orFail(database->execute("SELECT * FROM my_zumbo"), copy).rows;
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1].text("gid"), "007");
    EXPECT_NE(rows[1].text("date"), "");
}

}  // namespace
}  // namespace varnelt::packer
