#include "packer/ui/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/image/codecs.h"
#include "platform/storage/zip_archive.h"
#include "support/test_runtime.h"

namespace varnelt::packer {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

ZipArchive archiveIn(const Path& appFolder, const std::string& name) {
    return orFail(ZipArchive::openFile(appFolder / "res" / (name + ".zip")), name);
}

BitmapData imageIn(const ZipArchive& archive, const std::string& name) {
    return orFail(decodeImage(orFail(archive.read("images/" + name + ".png"), name)), name);
}

class PackUi : public testing::Test {
protected:
    PackUi() {
        writeFile(roots_.art / "constants.xml", asBytes("<constants/>"));
        writeFile(roots_.art / "parts.xml", asBytes(R"(<parts>
            <palette red="#ff0000"/>
            <part id="box" fill="{red}"><rect width="{W}" height="{H}" fill="{fill}"/><slot/></part>
            <part id="dot"><rect width="1" height="1" fill="{fill}"/></part>
            <part id="spotted"><box fill="#000000"><dot fill="{fill}"/></box></part>
            <part id="endless"><endless/></part>
        </parts>)"));
    }

    void pack(const std::string& lines) {
        writeFile(roots_.manifest(),
                  asBytes(R"(<ui><parts file="parts.xml"/><constants file="constants.xml"/>)" + lines + "</ui>"));
        packUi(readXml(roots_.manifest()).document_element(), roots_);
    }

    ZipArchive archive(const std::string& name) const { return archiveIn(roots_.out, name); }

    test::TestRuntime run_;
    test::TemporaryFolder folder_;
    Roots roots_{folder_.path() / "art", folder_.path() / "system", folder_.path() / "out"};
};

TEST_F(PackUi, DrawsEachImageAtItsBucketsScale) {
    pack(R"(<image name="tile" size="130x20"><box/></image>
            <image name="face" size="14x6" unit="px"><box/></image>
            <image name="tuned" size="20x20" pixels-240="7x9"><box/></image>
            <image name="help/page" size="8x8" archive="common"><box/></image>)");

    EXPECT_EQ(imageIn(archive("240"), "tile").size(), (Size{98, 15}));
    EXPECT_EQ(imageIn(archive("560"), "tile").size(), (Size{228, 35}));
    EXPECT_EQ(imageIn(archive("560"), "tile").pixel(227, 34), 0xFFFF0000);
    EXPECT_EQ(imageIn(archive("560"), "face").size(), (Size{14, 6}));
    EXPECT_EQ(imageIn(archive("240"), "tuned").size(), (Size{7, 9}));
    EXPECT_EQ(imageIn(archive("480"), "tuned").size(), (Size{30, 30}));
    EXPECT_THAT(archive("320").names(),
                ElementsAre("constants/constants.xml", "images/tile.png", "images/face.png", "images/tuned.png"));
    EXPECT_THAT(archive("common").names(), ElementsAre("images/help/page.png"));
}

TEST_F(PackUi, ContentOfASlotKeepsTheValuesOfThePartThatWroteIt) {
    pack(R"(<image name="a" size="2x1"><spotted fill="#00ff00"/></image>)");
    EXPECT_THAT(imageIn(archive("320"), "a").pixels(), ElementsAre(0xFF00FF00, 0xFF000000));
}

TEST_F(PackUi, CentresAndRepeatsAnotherImageAtThatImagesOwnSize) {
    pack(
        R"xml(<image name="row" size="6x1"><repeat x="1" count="2" step="translate(3 0)"><ui name="pair" y="1"/></repeat></image>
            <image name="pair" size="2x2"><box/></image>)xml");
    EXPECT_THAT(imageIn(archive("320"), "row").pixels(),
                ElementsAre(0xFFFF0000, 0xFFFF0000, 0, 0xFFFF0000, 0xFFFF0000, 0));
}

TEST_F(PackUi, RefusesAFaultySourceAndSaysWhere) {
    const struct {
        std::string lines, where, why;
    } faults[] = {
        {R"(<image name="a" size="4x4"><bxo/></image>)", "manifest.xml", "<bxo>"},
        {R"(<image name="a" size="4x4"><dot/></image>)", "parts.xml", "{fill}"},
        {R"(<image name="a" size="4x4"><endless/></image>)", "parts.xml", "contains itself"},
        {R"(<image name="a" size="4x4"><ui name="b"/></image>)", "manifest.xml", "\"b\""},
        {R"(<image name="a" size="4x4"><icon name="unicorn"/></image>)", "unicorn.svg", "no such file"},
        {R"(<image name="a" size="4x4" file="lost.xml"/>)", "lost.xml", "no such file"},
        {R"(<image name="a" size="4"><box/></image>)", "manifest.xml", "not a size"},
        {R"(<image name="a.b" size="4x4"><box/></image>)", "manifest.xml", "dot"},
        {R"(<image name="a" size="4x4"><box/></image><image name="a" size="4x4"/>)", "manifest.xml", "twice"},
        {R"(<image name="astray" size="4x4"><box x="9"/></image>)", "astray", "draws nothing"},
    };
    for (const auto& fault : faults) {
        EXPECT_THAT([&] { pack(fault.lines); },
                    ThrowsMessage<Failure>(AllOf(HasSubstr(fault.where), HasSubstr(fault.why))))
            << fault.lines;
    }
}

TEST_F(PackUi, TellsTheBuildWhatItReadButNotWhatEarlierStepsMade) {
    writeFile(roots_.art / "more parts.xml", asBytes(R"(<parts><part id="blue"><box fill="#0000ff"/></part></parts>)"));
    pack(R"(<parts file="more parts.xml"/><image name="a" size="4x4"><blue/></image>)");
    readFile(roots_.out / "res/240.zip");

    const auto absolute = [](const Path& file) { return std::filesystem::absolute(file).lexically_normal().string(); };
    const std::string made = dependencies(roots_, roots_.out / "res/240.zip");
    EXPECT_THAT(made, AllOf(testing::StartsWith(absolute(roots_.out / "res/240.zip") + ":"),
                            HasSubstr(absolute(roots_.manifest())), HasSubstr(absolute(roots_.art / "parts.xml")),
                            HasSubstr(absolute(roots_.art) + "/more\\ parts.xml")));
    EXPECT_THAT(made.substr(made.find(':')), testing::Not(HasSubstr(absolute(roots_.out))));
}

TEST(ShippedUi, NineSliceFacesHoldTheirGridsInEveryBucket) {
    const test::TestRuntime run;
    const std::pair<std::string, Size> gridEnds[] = {
        {"editor/regular-button-bgr", {134, 53}},   {"editor/regular-button-bgr-a", {134, 53}},
        {"editor/small-button-bgr", {120, 50}},     {"tab-button", {320, 50}},
        {"editor/grad-type-background", {135, 75}}, {"editor/slider-track", {195, 7}},
        {"editor/slider-fill", {195, 7}},           {"editor/slider-track-landscape", {7, 195}},
        {"editor/slider-fill-landscape", {7, 195}},
    };
    for (const std::string bucket : {"240", "320", "480", "560"}) {
        const auto archive = archiveIn(folders().app, bucket);
        for (const auto& [name, end] : gridEnds) {
            const Size size = imageIn(archive, name).size();
            EXPECT_TRUE(size.width > end.width && size.height > end.height) << name << " in " << bucket;
        }
    }
}

TEST(ShippedUi, TheCanvasCheckerIsOpaqueToItsEdgesInEveryBucket) {
    const test::TestRuntime run;
    for (const std::string bucket : {"240", "320", "480", "560"}) {
        const auto pixels = imageIn(archiveIn(folders().app, bucket), "editor/stamp-background").pixels();
        EXPECT_TRUE(std::ranges::all_of(pixels, [](Argb pixel) { return pixel >> 24 == 0xFF; })) << bucket;
    }
}

}  // namespace
}  // namespace varnelt::packer
