/*
 * Exercises resource loading end to end: each test writes zip archives into a temporary
 * application folder, runs the asynchronous load, then reads pictures and constants back or checks
 * which file the error names. The archives are read during the load, so a test may replace them at
 * any point before it, and may load again after breaking one.
 */
#include "context/resources/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/context/app_folder.h"
#include "support/context/test_context.h"

namespace varnelt::context {
namespace {

using test::pngOf;
using test::zipOf;

class ResourcesTest : public testing::Test {
protected:
    // Puts a valid pair of archives in place, so a test has to change only the one it is about.
    ResourcesTest() {
        shipBucket({});
        app.replace("res/common.zip", zipOf({{"images/plain.png", pngOf(0)}}));
    }

    // Replaces the whole bucket archive, so pictures from an earlier call are gone. The constants
    // are added because a load fails without them; the repeated name lets a test see that the
    // later value, 2.5, wins.
    void shipBucket(test::ZipEntries entries) {
        entries.emplace_back("constants/constants.xml",
                             toBytes(R"(<c><item name="n" value="1"/><item name="n" value="2.5"/></c>)"));
        app.replace("res/320.zip", zipOf(entries));
    }
    Result<void> load() {
        return run.await<Result<void>>([&](auto done) { run.context().load(done); });
    }
    // The ASSERT leaves only this helper, so the calling test carries on with its next case.
    void expectFailureNaming(const std::string& culprit) {
        const Result<void> loaded = load();
        ASSERT_FALSE(loaded);
        EXPECT_THAT(loaded.error().message, testing::HasSubstr(culprit));
    }

    // Declared before the context, which takes its path while being constructed.
    test::AppFolder app;
    test::TestContext run{{.appFolder = app.path()}};
    Resources& resources = run.context().resources();
};

TEST_F(ResourcesTest, PicturesAreNamedByTheirPathAndTheBucketWins) {
    test::ZipEntries common{{"images/both.png", pngOf(0x0000FF)},
                            {"images/help/page.v2.png", pngOf(0x00FF00)},
                            {"images/notes.txt", toBytes("not a picture")}};
    for (int i = 0; i < 12; ++i) common.emplace_back("images/n" + std::to_string(i) + ".png", pngOf(i));
    app.replace("res/common.zip", zipOf(common));
    shipBucket({{"images/both.png", pngOf(0xFF0000)}});
    ASSERT_TRUE(load());

    EXPECT_EQ(resources.getBitmapData("both").pixel(0, 0), 0xFFFF0000);
    // The name ends at the first dot, so "page.v2.png" becomes "page", while the folder below
    // images/ stays part of it.
    EXPECT_EQ(resources.getBitmapData("help/page").name(), "help/page");
    for (Color i = 0; i < 12; ++i) {
        EXPECT_EQ(resources.getBitmapData("n" + std::to_string(i)).pixel(0, 0), opaqueArgb(i));
    }
    // Asking twice must give the same bitmap, not a second one.
    EXPECT_EQ(resources.getBitmap("both"), resources.getBitmap("both"));
    EXPECT_FALSE(resources.getBitmapData("notes"));
    EXPECT_FALSE(resources.getBitmap("notes"));
    EXPECT_EQ(resources.constants().getNumber("n"), 2.5);
    EXPECT_EQ(resources.constants().getString("other"), std::nullopt);
}

TEST_F(ResourcesTest, EveryKindOfDamageEndsTheLoadAndIsNamed) {
    shipBucket({{"images/torn.png", toBytes("torn")}, {"images/worn.png", toBytes("worn")}});
    expectFailureNaming("torn");

    // Written directly, since shipBucket would add the constants that have to be absent here.
    app.replace("res/320.zip", zipOf({{"images/a.png", pngOf(0)}}));
    expectFailureNaming("constants/constants.xml");

    app.replace("res/320.zip", asBytes("no archive"));
    expectFailureNaming("res/320.zip");

    // Repairs the bucket first, so that the common archive is the only possible culprit.
    shipBucket({});
    app.remove("res/common.zip");
    expectFailureNaming("res/common.zip");
}

TEST_F(ResourcesTest, AHelpPageIsDecodedWhenAskedForAndADamagedOneStopsNothing) {
    shipBucket({{"images/help/first.png", pngOf(0x00FF00)},
                {"images/help/torn.png", toBytes("torn")},
                {"images/a.png", pngOf(0)}});
    app.replace("res/common.zip", zipOf({{"images/help/first.png", pngOf(0x0000FF)}}));
    ASSERT_TRUE(load());
    EXPECT_EQ(resources.getBitmapData("help/first").pixel(0, 0), 0xFF00FF00);
    EXPECT_EQ(resources.getBitmapData("help/first"), resources.getBitmapData("help/first"));
    EXPECT_FALSE(resources.getBitmapData("help/torn"));
    // Asked again because a failed decode must stay an empty result on later requests too.
    EXPECT_FALSE(resources.getBitmapData("help/torn"));
}

TEST_F(ResourcesTest, AStoredBitmapIsACopy) {
    BitmapData drawn = *BitmapData::opaque(1, 1, 0x112233);
    resources.storeBitmapData("row", drawn);
    // Disposing the original shows that the stored pixels do not depend on it.
    drawn.dispose();
    EXPECT_EQ(resources.getStoredBitmapData("row").pixel(0, 0), 0xFF112233);
}

}  // namespace
}  // namespace varnelt::context
