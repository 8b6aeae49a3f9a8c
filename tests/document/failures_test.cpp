/*
 * Opens template packages that were deliberately broken or altered and checks how the run ends. A
 * table pairs each cause with the message it must give, and a parameterized test takes its rows by
 * index. The cases start from a shipped template, change an entry or a piece of the theme text,
 * and pass through DocumentRun, whose lists of heard notices and errors carry the result. Randomly
 * damaged packages have no fixed outcome, so expectOneOutcome accepts success or one error. The
 * remaining tests pin which values of a package are taken over, on which turn notices arrive, and
 * that closing the editor stops a build.
 */
#include <gmock/gmock.h>

#include <random>

#include "context/errors.h"
#include "document/layers/crop_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_loader_proxy.h"
#include "document/template_proxy.h"
#include "platform/storage/zip_archive.h"
#include "support/document/document_run.h"

namespace varnelt::document {
namespace {

using context::EditorErrorMessage;
using testing::ElementsAre;

// Theme edits are text replacements, so this tag is both the place to find and something the
// replacement has to contain again.
const std::string LAYOUT_END = "</layout>";

// Puts the closing tag back behind the new layer. Without it the layout would stay open, and the
// case would fail as malformed XML instead of for the cause it names.
std::string appendedLayer(const std::string& layer) {
    return layer + LAYOUT_END;
}

// The package is a function rather than bytes because the table is built while tests are being
// registered; each damaged package is then made only when its own test runs.
struct Failure {
    std::string what;
    std::function<Bytes()> package;
    std::string message;
};

// Built on the first call and shared afterwards, so an index handed out at registration still
// names the same row when the test runs.
const std::vector<Failure>& failures() {
    static const std::vector<Failure> table{
        {"bytes that are no zip", [] { return toBytes("just text"); }, EditorErrorMessage::BACKGROUND_LOAD},
        {"a package without a theme",
         [] { return test::withEntry(test::shippedTemplate("4000"), "theme.xml", std::nullopt); },
         EditorErrorMessage::BACKGROUND_LOAD},
        {"a theme that is not well-formed",
         [] { return test::withEntry(test::shippedTemplate("4000"), "theme.xml", toBytes("<theme><layout>")); },
         EditorErrorMessage::BACKGROUND_LOAD},
        {"a theme of another root",
         [] { return test::withEntry(test::shippedTemplate("4000"), "theme.xml", toBytes("<preset/>")); },
         EditorErrorMessage::BACKGROUND_LOAD},
        {"a missing background",
         [] { return test::withEntry(test::shippedTemplate("4000"), "backgrounds/01.png", std::nullopt); },
         EditorErrorMessage::BACKGROUND_LOAD},
        {"a background that is no picture",
         [] { return test::withEntry(test::shippedTemplate("4000"), "backgrounds/01.png", toBytes("GIF89a?")); },
         EditorErrorMessage::BACKGROUND_LOAD},
        {"frames of no width",
         [] {
             // The search text includes the bracket that follows the number, so it matches the
             // whole value 640 and not the start of a longer one.
             return test::withTheme("4002", {{"<bg_frame_width>640<", "<bg_frame_width>0<"}});
         },
         EditorErrorMessage::BACKGROUND_LOAD},
        {"frames of a width that is not a number",
         [] {
             return test::withTheme("4002", {{"<bg_frame_width>640<", "<bg_frame_width>NaN<"}});
         },
         EditorErrorMessage::BACKGROUND_LOAD},
        {"more frames than the sheet holds",
         [] {
             // Only the declared count changes, from 10 to 20. The picture keeps its size, so the
             // later frames would lie outside it.
             return test::withTheme("4002", {{"<bg_frames>10<", "<bg_frames>20<"}});
         },
         EditorErrorMessage::BACKGROUND_LOAD},
        {"a missing mask picture",
         [] { return test::withEntry(test::shippedTemplate("4000"), "masks/400001/mask.png", std::nullopt); },
         EditorErrorMessage::MASK_LOAD},
        {"a missing mask photo",
         [] {
             // Adds a reference to a photo without adding an entry for it. The failure is expected
             // under the mask's message, as the photo belongs to the mask layer.
             return test::withTheme("4000",
                                    {{"<visible>true</visible>",
                                      "<visible>true</visible><photo><fileName>photos/1.jpg</fileName></photo>"}});
         },
         EditorErrorMessage::MASK_LOAD},
        {"an unknown stamp",
         [] {
             return test::withTheme("4004", {{"<overlay_id>400402<", "<overlay_id>999999<"}});
         },
         EditorErrorMessage::STAMP_LOAD},
        {"a missing stamp file",
         [] { return test::withEntry(test::shippedTemplate("4004"), "stamps/400402/stamp.svg", std::nullopt); },
         EditorErrorMessage::STAMP_LOAD},
        {"an unknown callout",
         [] {
             // Callouts have no message of their own here: an unknown one is reported with the
             // same message as a stamp.
             return test::withTheme("4000", {{"<overlay_id>400002<", "<overlay_id>999998<"}});
         },
         EditorErrorMessage::STAMP_LOAD},
        {"a bubble without a text box",
         [] {
             // The replacement is well-formed SVG with a colour box, so the failure has to come
             // from the absent text box and not from parsing.
             return test::withEntry(test::shippedTemplate("4000"), "callouts/400002/callout.svg",
                                    toBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9">)"
                                            R"(<rect id="colorBox" width="9" height="9"/></svg>)"));
         },
         EditorErrorMessage::STAMP_LOAD},
        {"an unknown cutout",
         [] {
             // The layer is appended behind the shipped ones, so those are built before this id is
             // looked up. Cutouts share the stamp message too.
             return test::withTheme(
                 "4000", {{LAYOUT_END, appendedLayer(R"(<layer type="layer.user_cutout"><overlay><overlay_id>-424242)"
                                                     R"(</overlay_id></overlay></layer>)")}});
         },
         EditorErrorMessage::STAMP_LOAD},
        {"an unknown frame",
         [] {
             return test::withTheme("4000",
                                    {{LAYOUT_END, appendedLayer(R"(<layer type="layer.frame"><frame>)"
                                                                R"(<frame_id>424242</frame_id></frame></layer>)")}});
         },
         EditorErrorMessage::FRAME_LOAD},
        {"an unknown font",
         [] {
             return test::withTheme("4000", {{LAYOUT_END, appendedLayer(R"(<layer type="layer.text"><text>hi</text>)"
                                                                        R"(<fontFamily>None</fontFamily><fontID>424242)"
                                                                        R"(</fontID></layer>)")}});
         },
         EditorErrorMessage::FONT_LOAD},
        {"an unknown pattern",
         [] {
             // For a pattern fill the element's text is the pattern id, so the number here plays
             // the part that a colour would play in a plain fill.
             return test::withTheme("4000", {{LAYOUT_END, appendedLayer(R"(<layer type="layer.text"><text>hi</text>)"
                                                                        R"(<textFill type="FillTypePattern">424242)"
                                                                        R"(</textFill></layer>)")}});
         },
         EditorErrorMessage::PATTERN_LOAD},
    };
    return table;
}

class FailureTest : public testing::TestWithParam<std::size_t> {
protected:
    test::DocumentRun run;
};

// The parameter is only an index, which says little in a test's name, so each expectation prints
// the row's description.
TEST_P(FailureTest, EndsInOneErrorWithItsMessage) {
    const Failure& failure = failures()[GetParam()];
    EXPECT_FALSE(run.open(failure.package())) << failure.what;
    EXPECT_THAT(run.errors(), ElementsAre(failure.message)) << failure.what;
    // A count of zero converts to false, so this passes only if completion was never announced.
    EXPECT_FALSE(std::ranges::count(run.heard(), "TemplateProxyBuildComplete")) << failure.what;
    // Checking the last notice also proves that nothing is announced after the error.
    EXPECT_EQ(run.heard().back(), "TemplateProxyErrorBuild") << failure.what;
}

// Range leaves out its end, so the indexes run from 0 to size - 1 and a new table row gets its
// test without a change here.
INSTANTIATE_TEST_SUITE_P(EachCause, FailureTest, testing::Range(std::size_t{0}, failures().size()));

TEST(Failures, LayersBeforeAFailureAreAnnouncedAndNoneAfterIt) {
    test::DocumentRun run;
    // The second of the three callouts names a bubble that nobody has.
    EXPECT_FALSE(run.open(test::withTheme("4004", {{"<overlay_id>400404<", "<overlay_id>999999<"}})));
    // The loader's notice comes first because the package itself is readable; the failure arises
    // during the build. Mask, stamp and first callout stay announced, and the third callout is
    // never reached.
    EXPECT_THAT(run.heard(), ElementsAre("TemplateLoaderProxyLoadComplete", "AddMask", "CanvasNotificationAddStamp",
                                         "CanvasNotificationAddCallout", "TemplateProxyErrorBuild"));
}

TEST(Failures, AMaskFindsItsPictureInItsOwnGroupFirst) {
    test::DocumentRun run;
    // This group goes in front of the mask group and reuses the mask's id 400001. A lookup by id
    // alone, in file order, would end at elsewhere.svg.
    const std::string stampOfTheSameId =
        R"(<overlays type="Stamp"><overlay id="400001" source="elsewhere.svg" icon="x.png"/></overlays>)";
    ASSERT_TRUE(run.open(
        test::withTheme("4000", {{R"(<overlays type="Mask">)", stampOfTheSameId + R"(<overlays type="Mask">)"}})));
    const auto mask = run.document()->getLayersByType<MaskLayerModel>(LayerModelType::MASK).front();
    EXPECT_EQ(mask->maskFilename, "masks/400001/mask.png");
    // The file name alone would not prove a load, so the picture itself is checked as well.
    EXPECT_TRUE(mask->mask);
}

TEST(Failures, AShippedMaskStaysUnlocked) {
    test::DocumentRun run;
    // Both flags are turned on in the theme, yet the mask must come out with both off: a shipped
    // template cannot lock its mask.
    ASSERT_TRUE(run.open(test::withTheme("4000", {{"<locked>false</locked>", "<locked>true</locked>"},
                                                  {"<stageLock>false</stageLock>", "<stageLock>true</stageLock>"}})));
    const auto mask = run.document()->getLayersByType<MaskLayerModel>(LayerModelType::MASK).front();
    EXPECT_FALSE(mask->locked);
    EXPECT_FALSE(mask->stageLocked);
}

TEST(Failures, ALayoutOfUnknownKindsCompletesOnALaterTurn) {
    test::DocumentRun run;
    // Three odd layers are put in front, and the shipped ones are renamed to kinds that give no
    // layer. The last edit pairs the type layer.background with a callout's name, and still no
    // callout may come of it.
    ASSERT_TRUE(run.prepare(test::withTheme(
        "4000", {{"<layout>", R"(<layout><layer type="layer.compound"/><layer name="layer.crop"/><layer/>)"},
                 {R"(name="com.ostrik.graphics::Overlay")", R"(name="layer.background")"},
                 {R"(name="com.ostrik.graphics::Callout")", R"(name="com.ostrik.graphics::Compound")"},
                 {R"(name="com.ostrik.graphics::Callout")", R"(type="layer.background" name="layer.callout")"}})));
    // Calls the build directly instead of through open(), so the state can be examined before any
    // later turn has run.
    run.store().build(run.loader().getTemplateXML());
    // Even with nothing to load, build() returns before completion is announced, so a caller never
    // gets the notice in the middle of its own call.
    EXPECT_THAT(run.heard(), ElementsAre("TemplateLoaderProxyLoadComplete"));
    run.settle();
    EXPECT_THAT(run.heard(), ElementsAre("TemplateLoaderProxyLoadComplete", "TemplateProxyBuildComplete"));
    EXPECT_TRUE(run.document()->layers.empty());
}

TEST(Failures, ClosingTheEditorCancelsTheBuild) {
    test::DocumentRun run;
    ASSERT_TRUE(run.prepare(test::shippedTemplate("4004")));
    run.store().build(run.loader().getTemplateXML());
    // One frame lets the build get under way, so that closing the editor interrupts it instead of
    // preventing it.
    run.nextFrame();
    // Only the number is kept: how far the build gets in one frame does not matter, just that
    // nothing is added after closing.
    const std::size_t heard = run.heard().size();
    run.closeEditor();
    run.settle();
    EXPECT_EQ(run.heard().size(), heard);
}

// When `taken` is false the document must still open, with the default crop in place of the given
// one.
struct CropCase {
    std::string crop;
    bool taken;
};

// The first crop fits: 100 + 800 = 900 and 50 + 600 = 650 stay within 1200, and 400 by 300 has the
// window's shape. The others each break one thing: no output size, 500 + 800 = 1300 past the right
// edge, a negative offset, an output of 4000 by 3000, and a width that is no number.
TEST(Failures, APackagesCropIsTakenOnlyWhenItFits) {
    // The background of this template is 1200 pixels square.
    const std::vector<CropCase> cases{
        {"<offsetX>100</offsetX><offsetY>50</offsetY><width>800</width><height>600</height>"
         "<imageWidth>400</imageWidth><imageHeight>300</imageHeight>",
         true},
        {"<width>800</width><height>600</height>", false},
        {"<offsetX>500</offsetX><width>800</width><height>600</height><imageWidth>4</imageWidth>"
         "<imageHeight>3</imageHeight>",
         false},
        {"<offsetX>-1</offsetX><width>800</width><height>600</height><imageWidth>4</imageWidth>"
         "<imageHeight>3</imageHeight>",
         false},
        {"<width>800</width><height>600</height><imageWidth>4000</imageWidth><imageHeight>3000</imageHeight>", false},
        {"<width>nan</width><height>600</height><imageWidth>4</imageWidth><imageHeight>3</imageHeight>", false},
    };
    for (const auto& [crop, taken] : cases) {
        test::DocumentRun run;
        ASSERT_TRUE(run.open(test::withTheme("4000", {{"<layout>", "<layout><crop>" + crop + "</crop>"}})));
        const auto model = run.document()->cropLayerModel();
        EXPECT_EQ(model->fromXML, taken) << crop;
        if (taken) {
            // The window is measured in background pixels and imageWidth in output pixels, so an
            // 800 wide window is written 400 wide.
            EXPECT_EQ(model->window(), (Rect{100, 50, 800, 600}));
            EXPECT_EQ(model->imageWidth, 400);
        } else {
            // A refused crop is dropped as a whole: none of its values survive, and the window
            // covers the full background.
            EXPECT_EQ(model->window(), (Rect{0, 0, 1200, 1200})) << crop;
            EXPECT_EQ(model->imageWidth, 1200) << crop;
        }
    }
}

/// Opens `package`, and expects either a whole document or exactly one error.
void expectOneOutcome(test::DocumentRun& run, const Bytes& package, const std::string& what) {
    // Callers pass many packages through one run, so this relies on open() starting with empty
    // lists. Otherwise a second failure would already count two errors.
    const bool opened = run.open(package);
    const auto completions = std::ranges::count(run.heard(), "TemplateProxyBuildComplete");
    if (opened) {
        EXPECT_TRUE(run.errors().empty()) << what;
    } else {
        EXPECT_EQ(run.errors().size(), 1u) << what;
        EXPECT_EQ(completions, 0) << what;
    }
}

TEST(Failures, DamagedPackagesOpenOrFailOnce) {
    test::DocumentRun run;
    const Bytes package = test::shippedTemplate("4004");
    // The + 1 keeps the step above zero for tiny packages. A package of 2300 bytes gives a step of
    // 101 and 23 cuts, from 0, the empty package, to 2222; the uncut package is not among them.
    for (std::size_t length = 0; length < package.size(); length += package.size() / 23 + 1) {
        expectOneOutcome(run, Bytes(package.begin(), package.begin() + long(length)),
                         "cut at " + std::to_string(length));
    }
    // The fixed seed makes the generator give the same sequence in each run, so a trial number in
    // a failure message is enough to repeat it.
    std::mt19937 random(20261228);
    for (int trial = 0; trial < 40; ++trial) {
        Bytes mutated = package;
        for (int flip = 0; flip < 3; ++flip) {
            // Positions may repeat and a new byte may equal the old one, so a trial changes at
            // most three bytes, not always three.
            mutated[random() % mutated.size()] = std::byte(random() & 0xFF);
        }
        expectOneOutcome(run, mutated, "mutation " + std::to_string(trial));
    }
}

TEST(Failures, ThemesOfDamagedValuesOpenOrFailOnce) {
    test::DocumentRun run;
    // Copied into a string of its own, because the archive and the bytes read from it are
    // temporaries that end with this statement.
    const std::string theme(asText(*ZipArchive::open(test::shippedTemplate("4004"))->read("theme.xml")));
    std::mt19937 random(42);
    // Mixes empty text, things that are not numbers, numbers beyond the range of a double, and
    // markup that turns a value into a child element.
    const std::string junk[] = {"", "-", "NaN", "inf", "1e999", "-1e999", "0", "-0", "::", ",", "<a/>", "&amp;", "-1"};
    for (int trial = 0; trial < 60; ++trial) {
        std::string damaged = theme;
        // Replaces the text of a few elements.
        for (int change = 0; change < 4; ++change) {
            // Starts at a random place and takes the stretch between the next '>' and the '<'
            // after it, which can also be the whitespace between two tags.
            const std::size_t open = damaged.find('>', random() % damaged.size());
            const std::size_t close = open == std::string::npos ? open : damaged.find('<', open);
            // Covers a search that ran off the end, since a missing '>' makes both positions npos,
            // and leaves stretches of 40 characters or more alone.
            if (close == std::string::npos || close - open > 40) continue;
            // In "<x>10</x>" open is 2 and close is 5, so the 5 - 2 - 1 = 2 characters of "10" are
            // replaced and both tags stay.
            damaged.replace(open + 1, close - open - 1, junk[random() % std::size(junk)]);
        }
        expectOneOutcome(run, test::withEntry(test::shippedTemplate("4004"), "theme.xml", toBytes(damaged)),
                         "values " + std::to_string(trial));
    }
}

TEST(Failures, AnInflatingThemeOpensOrFailsOnce) {
    test::DocumentRun run;
    std::string deep;
    // These elements are never closed, so the theme is extremely deep as well as malformed. A
    // parser that recursed once per level could run out of stack here.
    for (int depth = 0; depth < 100'000; ++depth) deep += "<a>";
    std::string many;
    for (int layer = 0; layer < 20'000; ++layer) many += R"(<layer type="layer.unknown"/>)";
    expectOneOutcome(run, test::withTheme("4000", {{"<layout>", "<layout>" + many}, {"</theme>", deep + "</theme>"}}),
                     "deep");
    expectOneOutcome(run, test::withTheme("4000", {{"<layout>", "<layout>" + many}}), "many");
    // The 20,000 unknown layers leave no trace: the three that remain are those of the shipped
    // layout.
    EXPECT_EQ(run.document()->layers.size(), 3u);
}

}  // namespace
}  // namespace varnelt::document

namespace varnelt::document {
namespace {

TEST(Failures, TheLoaderAnswersOnALaterTurn) {
    test::DocumentRun run;
    // One package fails and the other loads. Both must stay silent during the call and then give
    // exactly one notice.
    for (const Bytes& package : {toBytes("no zip"), test::shippedTemplate("4000")}) {
        run.openEditor();
        run.loader().loadBytes(package);
        // Holds in the second round as well, so openEditor() has to clear what the first round
        // heard.
        EXPECT_TRUE(run.heard().empty());
        run.settle();
        EXPECT_EQ(run.heard().size(), 1u);
    }
}

}  // namespace
}  // namespace varnelt::document
