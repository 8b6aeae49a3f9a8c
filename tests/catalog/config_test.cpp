/*
 * Checks how Config turns asset paths and gids into file paths below the storage folder, and which
 * names it refuses with an empty result.
 */
#include "catalog/config.h"

#include "catalog/helpers.h"

namespace varnelt::catalog {
namespace {

using namespace std::string_view_literals;

TEST(Config, ResolvesWithForwardSlashesOnEveryDevice) {
    for (const DeviceProfile& device : {PHONE, DESKTOP}) {
        const test::TestRuntime run({.device = device});
        const std::string resources = folders().storage.string() + "/resources/";
        // Leading slashes are dropped however many there are, so all three spellings end as
        // assets/stamps/1/a.svg.
        for (const char* path : {"stamps/1/a.svg", "/stamps/1/a.svg", "//stamps/1/a.svg"}) {
            EXPECT_EQ(Config::resolveAssets(path)->string(), resources + "assets/stamps/1/a.svg");
        }
        EXPECT_EQ(Config::resolveMyOstrik("a'b", "x.jpg")->string(), resources + "ugc/my_zumbo/a'b/x.jpg");
        EXPECT_EQ(Config::resolveCutoutIcon("f00")->string(), resources + "ugc/cutouts/f00_t.png");
        EXPECT_EQ(Config::resolveCutoutPreinstalled("7")->string(), resources + "assets/cutouts/7.png");
        EXPECT_EQ(*Config::resolveCutoutRelative("7"), "cutouts/7.png");
    }
}

TEST(Config, NoGidOrPathLeadsOutOfItsFolder) {
    const test::TestRuntime run;
    // The sv suffix keeps the full length of each literal. As a plain C string the last gid would
    // end at its zero byte and arrive as a harmless "a".
    for (const auto gid : {""sv, "."sv, ".."sv, "../../x"sv, "a/b"sv, "/a"sv, "a\\b"sv, "a\0b"sv}) {
        for (const auto resolve : {Config::resolveMyOstrikDir, Config::resolveCutout, Config::resolveCutoutIcon,
                                   Config::resolveCutoutPreinstalled, Config::resolveCutoutPreinstalledIcon}) {
            EXPECT_FALSE(resolve(gid)) << gid;
        }
        EXPECT_FALSE(Config::resolveMyOstrik(gid, "x.jpg")) << gid;
    }
    // The last path enters one folder and climbs two, so it ends outside although it does not
    // start with dots.
    for (const char* path : {"", "/", "../ugc.db3", "/../ugc.db3", "a/../../b"}) {
        EXPECT_FALSE(Config::resolveAssets(path) || Config::resolveUGC(path) || Config::resolveMyOstrik("1", path))
            << path;
    }
}

}  // namespace
}  // namespace varnelt::catalog
