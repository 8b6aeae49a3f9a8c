/*
 * Packs small sets of interface images and checks their sizes, pixels, refusals and dependency
 * list, then checks the archives in the app's own folder. The PackUi tests write a manifest
 * through pack(), which runs packUi(), and decode the images from the archives it made. The
 * ShippedUi tests pack nothing: they hold the finished archives against the needs of the app, the
 * last one by searching its sources for picture names.
 */
#include "packer/ui/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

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
        // The box fills its whole area, in red unless told otherwise, and has a slot for content.
        // The dot has no colour of its own, so using it without a fill is an error. The endless
        // part contains itself, which does no harm until an image uses it: the other tests pack
        // with it present.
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

// Bucket 320 is drawn at scale 1 and the others in proportion. A tile of 130 by 20 gives 97.5 by
// 15 at 0.75, stored as 98 by 15, and 227.5 by 35 at 1.75, stored as 228 by 35. The unit px
// switches scaling off, and pixels-240 replaces the size in that one bucket, so 480 still gets 20
// x 1.5 = 30.
TEST_F(PackUi, DrawsEachImageAtItsBucketsScale) {
    pack(R"(<image name="tile" size="130x20"><box/></image>
            <image name="face" size="14x6" unit="px"><box/></image>
            <image name="tuned" size="20x20" pixels-240="7x9"><box/></image>
            <image name="help/page" size="8x8" archive="common"><box/></image>)");

    EXPECT_EQ(imageIn(archive("240"), "tile").size(), (Size{98, 15}));
    EXPECT_EQ(imageIn(archive("560"), "tile").size(), (Size{228, 35}));
    // The last pixel has to be fully red: the drawing must reach the rounded size and not stop at
    // 227.5.
    EXPECT_EQ(imageIn(archive("560"), "tile").pixel(227, 34), 0xFFFF0000);
    EXPECT_EQ(imageIn(archive("560"), "face").size(), (Size{14, 6}));
    EXPECT_EQ(imageIn(archive("240"), "tuned").size(), (Size{7, 9}));
    EXPECT_EQ(imageIn(archive("480"), "tuned").size(), (Size{30, 30}));
    EXPECT_THAT(archive("320").names(),
                ElementsAre("constants/constants.xml", "images/tile.png", "images/face.png", "images/tuned.png"));
    EXPECT_THAT(archive("common").names(), ElementsAre("images/help/page.png"));
}

TEST_F(PackUi, ContentOfASlotKeepsTheValuesOfThePartThatWroteIt) {
    // The dot is written inside a box whose fill is black, but its {fill} belongs to the spotted
    // part around both, which was given green. Taking the value from the box would make both
    // pixels black.
    pack(R"(<image name="a" size="2x1"><spotted fill="#00ff00"/></image>)");
    EXPECT_THAT(imageIn(archive("320"), "a").pixels(), ElementsAre(0xFF00FF00, 0xFF000000));
}

TEST_F(PackUi, CentresAndRepeatsAnotherImageAtThatImagesOwnSize) {
    // The raw string needs its xml delimiter, because the step's value ends in the two characters
    // that would close a plain one. The pair is 2 wide and centred on x 1, so it covers columns 0
    // and 1, and the copy 3 further on covers 3 and 4. Were x the left edge, column 0 would be
    // empty. The pair may be listed after the row that uses it.
    pack(
        R"xml(<image name="row" size="6x1"><repeat x="1" count="2" step="translate(3 0)"><ui name="pair" y="1"/></repeat></image>
            <image name="pair" size="2x2"><box/></image>)xml");
    EXPECT_THAT(imageIn(archive("320"), "row").pixels(),
                ElementsAre(0xFFFF0000, 0xFFFF0000, 0, 0xFFFF0000, 0xFFFF0000, 0));
}

TEST_F(PackUi, RefusesAFaultySourceAndSaysWhere) {
    // The place blamed is where the fault is written: an unknown part in the manifest, but a
    // missing {fill} in parts.xml, where the dot asks for it. The box at x 9 lies wholly outside
    // its image of 4 by 4, and there the message names the image.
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
    // The space in the name has to come out as a backslash and a space in the dependency list,
    // where a bare one would separate two files.
    writeFile(roots_.art / "more parts.xml", asBytes(R"(<parts><part id="blue"><box fill="#0000ff"/></part></parts>)"));
    pack(R"(<parts file="more parts.xml"/><image name="a" size="4x4"><blue/></image>)");
    // Reads one of the results, which must not turn up among the dependencies.
    readFile(roots_.out / "res/240.zip");

    const auto absolute = [](const Path& file) { return std::filesystem::absolute(file).lexically_normal().string(); };
    const std::string made = dependencies(roots_, roots_.out / "res/240.zip");
    EXPECT_THAT(made, AllOf(testing::StartsWith(absolute(roots_.out / "res/240.zip") + ":"),
                            HasSubstr(absolute(roots_.manifest())), HasSubstr(absolute(roots_.art / "parts.xml")),
                            HasSubstr(absolute(roots_.art) + "/more\\ parts.xml")));
    // The target itself lies in the output folder, so the search begins at the colon that ends its
    // name.
    EXPECT_THAT(made.substr(made.find(':')), testing::Not(HasSubstr(absolute(roots_.out))));
}

TEST(ShippedUi, NineSliceFacesHoldTheirGridsInEveryBucket) {
    const test::TestRuntime run;
    // Each size is where the image's nine-slice grid ends, the same in every bucket. The image has
    // to go beyond it both ways, or the last slices would have no pixels: tab-button needs at
    // least 321 by 51, even in bucket 240.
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
        // The top byte is the alpha. A drawing that covers its last row or column in part would
        // leave less than 0xFF there.
        EXPECT_TRUE(std::ranges::all_of(pixels, [](Argb pixel) { return pixel >> 24 == 0xFF; })) << bucket;
    }
}

/// The picture names that an archive holds: entries below "images/", up to the first dot.
std::set<std::string> picturesIn(const ZipArchive& archive) {
    std::set<std::string> names;
    for (const std::string& entry : archive.names()) {
        if (!entry.starts_with("images/")) continue;
        const std::string name = entry.substr(7);
        // Cutting at the first dot drops the extension, which works because the packer refuses
        // image names with a dot in them.
        names.insert(name.substr(0, name.find('.')));
    }
    return names;
}

/// What the sources spell out in full: every literal below a folder of "images/", every literal handed straight to
/// the resources or to an image view, and the others that a packed archive holds. Names that the code builds from
/// parts are listed by the test.
std::set<std::string> picturesNamedInTheSources(const std::set<std::string>& packed) {
    static const std::regex literal(R"re("([a-z0-9_'/-]+)")re");
    // A name has to end in a letter or digit, so a literal such as "gallery/top-", which the code
    // completes later, is not taken for a picture.
    static const std::regex inFolder(R"((editor|gallery|help)/[a-z0-9_'-]*[a-z0-9])");
    // The literal must be followed by a comma or a closing bracket, which leaves out names that
    // are joined with more text.
    static const std::regex asked(R"re((?:getBitmapData|getBitmap|ImageView>|Spinner>)\(\s*"([^"]+)"\s*[,)])re");
    std::set<std::string> names;
    for (const auto& file : std::filesystem::recursive_directory_iterator(VARNELT_SOURCE_FOLDER)) {
        if (!file.is_regular_file()) continue;
        std::stringstream text;
        text << std::ifstream(file.path()).rdbuf();
        // The iterators below point into this string, so it has to be a variable that outlives
        // both loops.
        const std::string source = text.str();
        for (std::sregex_iterator found(source.begin(), source.end(), literal), end; found != end; ++found) {
            const std::string name = (*found)[1];
            // A name in one of the folders counts even if no archive holds it, so that its absence
            // is found. Other literals count only when packed, since any short word in the sources
            // could look like a name.
            if (std::regex_match(name, inFolder) || packed.contains(name)) names.insert(name);
        }
        for (std::sregex_iterator found(source.begin(), source.end(), asked), end; found != end; ++found) {
            names.insert((*found)[1]);
        }
    }
    return names;
}

TEST(ShippedUi, EveryPictureThatTheCodeAsksForIsInEveryBucketOrTheCommonArchive) {
    const test::TestRuntime run;
    const std::string buckets[] = {"240", "320", "480", "560"};
    std::map<std::string, std::set<std::string>> packed;
    std::set<std::string> anywhere;
    for (const std::string archive : {"240", "320", "480", "560", "common"}) {
        packed[archive] = picturesIn(archiveIn(folders().app, archive));
        anywhere.insert(packed[archive].begin(), packed[archive].end());
    }

    std::set<std::string> wanted = picturesNamedInTheSources(anywhere);
    // Too few names would mean that the search found little, and the check below would then prove
    // next to nothing.
    ASSERT_GT(wanted.size(), 100U) << "the sources were not read";
    // Names put together by the code, and a few at the top of "images/" that no archive may hold.
    for (const std::string face : {"grey", "blue", "blue-g", "green", "red"}) {
        wanted.insert(face + "-button-background");
        wanted.insert(face + "-button-background-a");
    }
    for (const std::string slider : {"editor/slider-track", "editor/slider-fill"}) {
        wanted.insert(slider);
        wanted.insert(slider + "-landscape");
    }
    for (const std::string menu : {"create", "my-stuff", "help"}) wanted.insert("gallery/top-" + menu + "-icon");
    for (const std::string state : {"pull-to-refresh", "release-to-refresh", "refreshing"}) {
        wanted.insert(state);
        wanted.insert(state + "-icon");
    }
    for (int page = 1; page <= 6; ++page) wanted.insert("help/new_what's_new_0" + std::to_string(page));
    for (const std::string page :
         {"pick_meme_style", "adding-assets-in-editor", "creating-cutout", "frame-attributes", "layer-bar",
          "live-galleries", "mask-image-adjustment", "object-manipulation", "pan-zoom", "working-with-text_a",
          "working-with-text_b", "help-guide_add_overlays", "help-guide_edit_text", "help-guide_enter_text",
          "help-guide_frame_menu", "help-guide_image_crop", "help-guide_layer_bar"}) {
        wanted.insert("help/" + page);
    }
    for (const std::string top :
         {"installing-assets", "general-preloader", "general-preloader-big", "general-preloader-bgr", "background",
          "tab-button", "search-icon", "search-close", "search-search", "step-menu-arrow", "step-menu-separator"}) {
        wanted.insert(top);
    }

    for (const std::string& name : wanted) {
        // The common archive alone is enough for a picture. Otherwise all four buckets must have
        // it, and those that do not are gathered into one message.
        if (packed["common"].contains(name)) continue;
        std::string missing;
        for (const std::string& bucket : buckets) {
            if (!packed[bucket].contains(name)) missing += " " + bucket;
        }
        EXPECT_TRUE(missing.empty()) << name << " is missing from" << missing;
    }
}

}  // namespace
}  // namespace varnelt::packer
