/*
 * Writes small art sources, packs them into a catalogue in a temporary folder, and checks the
 * refusals, rows, pictures and template packages that come out. The fixture lays down what the
 * tests share; a test adds its own sources with put(), and pack() wraps its lists in a manifest
 * for packCatalogue(). Results are read back from disk through PackedCatalogue, and packTemplate()
 * goes on into a template's own package. Sources have to be written before packing.
 */
#include "packer/catalogue/catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "packed_catalogue.h"
#include "packer/catalogue/lettering.h"
#include "support/test_runtime.h"

namespace varnelt::packer {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

std::string svg(const std::string& content) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)" + content + "</svg>";
}

const std::string SHAPE = R"(<rect width="200" height="100" fill="#00ff00"/>)";
const std::string TEXT_BOX = R"(<rect id="textBox" x="10" y="10" width="180" height="80" fill="none"/>)";
const std::string MASK = R"(<mask x="10" y="20" width="30" height="40"/>)";

/// A template of two frames, which is allowed to be tiny, with the same content in each layout.
std::string templateOf(const std::string& content, const std::string& landscape = R"(width="80" height="60")") {
    // The same content goes into all three layouts, so it has to fit the narrow ones, 60 wide,
    // too. A caller that sets the landscape to 60 by 60 gives it the square's own size, which is
    // refused.
    return R"(<template name="Test" frames="2"><style name="plain" font="Sans"><face fill="#000000"/></style>)"
           R"(<art name="dot" width="10" height="10"><circle cx="5" cy="5" r="5"/></art>)"
           R"(<layout shape="square" width="60" height="60">)" +
           content + R"(</layout><layout shape="portrait" width="60" height="80">)" + content +
           R"(</layout><layout shape="landscape" )" + landscape + ">" + content + "</layout></template>";
}

class PackCatalogue : public testing::Test {
protected:
    // The members below are built before this body runs, so roots_ can be used here. The schemas
    // are copied from the real art folder, as the temporary one starts empty.
    PackCatalogue() {
        for (const char* schema : {"catalogue/sql/assets.sql", "catalogue/sql/ugc.sql"}) {
            writeFile(roots_.art / schema, readFile(Path(VARNELT_ART_FOLDER) / schema));
        }
        writeFile(roots_.art / "photo.png", readFile(folders().app / "icon.png"));
        put("shape.svg", svg(SHAPE));
        put("bubble.svg", svg(SHAPE + TEXT_BOX));
        put("plain.xml", R"(<style font="Sans"><face fill="#000000"/></style>)");
    }

    void put(const std::string& name, const std::string& text) { writeFile(roots_.art / name, asBytes(text)); }

    /// Packs `lists` together with one font and one photo.
    void pack(const std::string& lists) {
        // document_element() is a handle into the document, which therefore has to live until
        // packCatalogue() returns. Font 601 and photo 801 are in every manifest, so styles and
        // templates can refer to them.
        const auto manifest =
            parsed(R"(<catalogue><fonts><font id="601" name="Sans" file="system:fonts/Roboto-Bold.ttf"/></fonts>)"
                   R"(<photos><photo id="801" name="Icon" file="photo.png"/></photos>)" +
                   lists + "</catalogue>");
        packCatalogue(manifest.document_element(), roots_);
    }

    /// The landscape package of a template.
    ZipArchive packTemplate(const std::string& content) {
        put("template.xml", templateOf(content));
        pack(R"(<templates><template id="400" file="template.xml" photo="801"/></templates>)");
        const PackedCatalogue catalogue(roots_.out);
        return catalogue.package(catalogue.rows("template_meme").at(0).text("file_landscape"));
    }

    // The order matters: members are built from the top down, and roots_ takes its paths from
    // folder_. The runtime comes first and is destroyed last.
    test::TestRuntime run_;
    test::TemporaryFolder folder_;
    Roots roots_{folder_.path() / "art", folders().app, folder_.path() / "out"};
};

// In each case the file called bad has to take the blame, together with the reason. Ids count too:
// 100 is too low for a stamp, and when a stamp and a cutout both claim 501, the later entry is the
// one refused.
TEST_F(PackCatalogue, RefusesWhatTheAppCouldNotUseAndNamesTheFile) {
    const std::string stamp = R"(<stamps><stamp id="101" file="bad"/></stamps>)";
    const std::string bubble = R"(<callouts><callout id="301" file="bad" style="plain.xml" sample="a"/></callouts>)";
    const std::string preset = R"(<presets><preset id="701" file="bad" sample="a"/></presets>)";
    const std::string layouts = R"(<templates><template id="400" file="bad" photo="801"/></templates>)";
    const struct {
        std::string lists;
        std::string source;
        std::string reason;
    } cases[] = {
        {stamp, svg(SHAPE + R"(<image href="/etc/passwd"/>)"), "image"},
        {stamp, svg(""), "draws nothing"},
        {R"(<stamps><stamp id="100" file="bad"/></stamps>)", svg(SHAPE), "above 100"},
        {R"(<stamps><stamp id="501" file="shape.svg"/></stamps><cutouts><cutout id="501" file="bad"/></cutouts>)",
         svg(SHAPE), "taken"},
        {R"(<frames><frame id="201" square="bad" tall="shape.svg" wide="shape.svg"/></frames>)", svg(SHAPE), "768"},
        {R"(<patterns><pattern id="501" file="bad"/></patterns>)",
         svg("<g id=\"frame1\">" + SHAPE + "</g><g id=\"frame2\">" + SHAPE + "</g>"), "still"},
        {bubble, svg(SHAPE), "textBox"},
        {R"(<callouts><callout id="301" file="bubble.svg" style="bad" sample="a"/></callouts>)",
         R"(<style font="Serif"><face fill="#000000"/></style>)", "no font \"Serif\""},
        {preset, R"(<style font="Serif"><face fill="#000000"/></style>)", "no font \"Serif\""},
        {preset, R"(<style font="Sans"><face fill="pattern 502"/></style>)", "no pattern 502"},
        {preset, R"(<style font="Sans"><face fill="#12345g"/></style>)", "not a colour"},
        {layouts, templateOf(""), "needs one <mask>"},
        {layouts, templateOf(MASK, R"(width="60" height="60")"), "size of a square"},
        {layouts, templateOf(MASK + R"(<callout id="301" width="9" height="9">a</callout>)"), "no callout 301"},
        {layouts, templateOf(MASK + R"(<caption style="plain" width="50" height="4">a</caption>)"), "cannot be set"},
    };
    for (const auto& [files, source, reason] : cases) {
        put("bad", source);
        // A name of its own: a lambda may not take a structured binding under every compiler of C++20.
        const auto& lists = files;
        EXPECT_THAT([&] { pack(lists); }, ThrowsMessage<Failure>(AllOf(HasSubstr("art/bad: "), HasSubstr(reason))))
            << source;
    }
    // No refusal may leave an output folder behind, so packing cannot write there before its last
    // check unless it also clears up.
    EXPECT_FALSE(std::filesystem::exists(roots_.out));
}

// The second run packs into the folder that the first has filled. A time of packing stored in the
// archive, or a varying order of entries, would break the match.
TEST_F(PackCatalogue, PackingAgainGivesTheSameBytes) {
    const std::string content = MASK + R"(<caption style="plain" width="50" height="20">Hello</caption>)";
    packTemplate(content);
    const Bytes first = readFile(roots_.out / "assets/assets.zip");
    packTemplate(content);
    EXPECT_TRUE(readFile(roots_.out / "assets/assets.zip") == first);
}

TEST_F(PackCatalogue, ACaptionsIconShowsItsStyleAndNotItsWords) {
    const auto captionIcon = [this](const std::string& words) {
        const ZipArchive package =
            packTemplate(MASK + R"(<caption style="plain" width="50" height="20">)" + words + "</caption>");
        for (const std::string& name : package.names()) {
            if (name.starts_with("callouts/") && name.ends_with("/icon.png")) return package.read(name).orEmpty();
        }
        return Bytes{};
    };
    const Bytes first = captionIcon("Hello");
    // Without this check two missing icons would compare equal, and the test would pass for
    // nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(captionIcon("Goodbye, all") == first);
}

TEST_F(PackCatalogue, RowsKeepTheManifestsOrderWhateverTheirIds) {
    pack(R"(<stamps><stamp id="300" file="shape.svg"/><stamp id="200" file="shape.svg" raster="true"/></stamps>)");

    const PackedCatalogue catalogue(roots_.out);
    const auto stamps = catalogue.rows("stamp");
    EXPECT_EQ(stamps.at(0).integer("id"), 300);
    // The first stamp carries no bitmap. The second asks for a raster and gets one of the canvas's
    // size, 200 by 100.
    EXPECT_FALSE(catalogue.movie(stamps.at(0).text("swf"))->picture());
    EXPECT_EQ(catalogue.movie(stamps.at(1).text("swf"))->picture().size(), (Size{200, 100}));
}

TEST_F(PackCatalogue, WritesStylesInThePresetFormat) {
    put("fancy.xml", R"(<style font="Sans"><face fill="linear 90 #0000ff@0 #000100@255" alpha="0.5"/>
                        <outline fill="pattern 501" width="0.3"/><shadow fill="#000010" x="0" y="2"/></style>)");
    // Preset 702 is listed before 701, so the sort values have to follow the list and not the ids.
    pack(R"(<patterns><pattern id="501" file="shape.svg"/></patterns>
            <presets><preset id="702" file="fancy.xml" sample="a"/><preset id="701" file="plain.xml" sample="a"/></presets>)");

    const auto presets = PackedCatalogue(roots_.out).rows("preset");
    EXPECT_LT(presets.at(0).integer("sort"), presets.at(1).integer("sort"));
    // Colours are stored as decimal numbers: #0000ff as 255, #000100 as 256, #000010 as 16. In the
    // gradient, an alpha of 1 for both stops and the positions 0 and 255 follow them, while the
    // face's own 0.5 stays apart in fillAlpha. The shadow's offset turns polar: x 0 and y 2 give a
    // distance of 2 and an angle of half pi.
    EXPECT_THAT(
        presets.at(0).text("xml"),
        AllOf(HasSubstr("<fontID>601<"), HasSubstr("<fillAlpha>0.5<"), HasSubstr("<outline>true<"),
              HasSubstr(R"(<textFill type="FillTypeGradient">linear,90::255,256::1,1::0,255::<)"),
              HasSubstr(R"(<outlineFill type="FillTypePattern">501<)"), HasSubstr(R"(<shadowFill type="uint">16<)"),
              HasSubstr("<shadowAngle>1.5707963267948966<"), HasSubstr("<shadowDistance>2<")));
    // A preset that says nothing of its shadow would get an opaque one.
    EXPECT_THAT(presets.at(1).text("xml"), AllOf(HasSubstr("<shadowAlpha>0<"), HasSubstr("<outline>false<")));
}

// The canvas grows a free text's outline by half its width, 20 × the stored fraction at the default text size of 40;
// a preset's sample, drawn at any size, has to show the same rim in proportion.
TEST_F(PackCatalogue, ASamplesOutlineIsAsThickAsTheCanvasDrawsIt) {
    for (const double size : {40.0, 120.0}) {
        const TextStyle style{.font = {0, "Roboto", 0},
                              .face = {Color{0xFFFFFF}, 1},
                              .outline = {Color{0x000000}, 1},
                              .outlineWidth = 0.2,
                              .shadow = {Color{0x000000}, 0}};
        const BitmapData sample = drawText(style, "I", size);
        const int row = sample.height() / 2;
        // Counts the pixels from the left edge that are darker than mid grey, whatever their
        // alpha: 2 are expected at size 40 and 6 at 120. A count as wide as the sample means that
        // no white face was met.
        int rim = 0;
        while (rim < sample.width() && (sample.pixel(rim, row) & 0xFFFFFF) < 0x808080) ++rim;
        ASSERT_LT(rim, sample.width()) << size;
        // Half of 0.2 × 20 × size / 40, and a pixel of soft edge.
        EXPECT_NEAR(rim, 0.05 * size, 1.5) << size;
    }
}

TEST_F(PackCatalogue, ASampleTooDarkForThePresetGridStandsOnAWhiteCard) {
    put("white.xml", R"(<style font="Sans"><face fill="#ffffff"/></style>)");
    pack(R"(<presets><preset id="701" file="plain.xml" sample="II"/><preset id="702" file="white.xml" sample="II"/>
            </presets>)");

    const PackedCatalogue catalogue(roots_.out);
    // The sample is two letters, so the middle of the icon falls in the gap between them and shows
    // what the text stands on.
    const auto gapBetween = [&](const SqlRow& preset) {
        const BitmapData icon = catalogue.movie(preset.text("icon"))->picture();
        return icon.pixel(icon.width() / 2, icon.height() / 2);
    };
    const auto presets = catalogue.rows("preset");
    EXPECT_EQ(gapBetween(presets.at(0)), 0xFFFFFFFF);
    EXPECT_EQ(gapBetween(presets.at(1)) >> 24, 0U);
}

// The stamp's centre is at (10 + 20, 20 + 10) = (30, 30). A quarter turn about it carries the top
// left corner from (10, 20) to (40, 10), and that is the position stored.
TEST_F(PackCatalogue, ALayerTurnedAboutItsCentreIsStoredByItsCorner) {
    const auto theme =
        themeOf(packTemplate(MASK + R"(<stamp art="dot" x="10" y="20" width="40" height="20" angle="90"/>)"));

    // XPath counts from one, and the mask is the first layer.
    const pugi::xml_node stamp = theme.select_node("//layer[2]").node();
    EXPECT_NEAR(stamp.child("x").text().as_double(), 40, 1e-9);
    EXPECT_NEAR(stamp.child("y").text().as_double(), 10, 1e-9);
    // Scales relate to the art's own 10 by 10, before the turn: 40 / 10 and 20 / 10.
    EXPECT_STREQ(stamp.child_value("sX"), "4");
    EXPECT_STREQ(stamp.child_value("sY"), "2");
    EXPECT_STREQ(stamp.child_value("stageLock"), "true");
}

TEST_F(PackCatalogue, AnAnimationStopsOneStepShortOfItsEndSoThatItLoops) {
    // The template has two frames, so the move of 80 is cut into two steps: the bar starts at 0 in
    // the first frame and at 40 in the second. The end at 80 is left out.
    const ZipArchive package = packTemplate(R"(<background><rect width="10" height="60" fill="#ff0000">
        <animateTransform type="translate" from="0 0" to="80 0"/></rect></background>)" +
                                            MASK);

    const auto theme = themeOf(package);
    EXPECT_STREQ(theme.child("theme").child_value("animated"), "1");
    EXPECT_STREQ(theme.child("theme").child_value("bg_frame_width"), "80");
    EXPECT_STREQ(theme.child("theme").child_value("bg_frames"), "2");
    const BitmapData sheet = movieIn(package, "backgrounds/01.png")->picture();
    EXPECT_EQ(sheet.size(), (Size{160, 60}));
    EXPECT_EQ(sheet.pixel(5, 30), 0xFFFF0000);
    // The frames lie side by side, so adding 80 reaches the second one. There the bar has left its
    // first place and covers 40 to 50.
    EXPECT_EQ(sheet.pixel(80 + 5, 30), 0xFFFFFFFF);
    EXPECT_EQ(sheet.pixel(80 + 45, 30), 0xFFFF0000);
}

}  // namespace
}  // namespace varnelt::packer
