/*
 * Checks how a preset's XML is turned into the style of a callout or text layer. Most tests pass a
 * small XML string to a fixture helper that applies it, waits for the asynchronous work and
 * returns the styled layer. The rest cover the reverse direction, writing a style back to XML, and
 * the differences for text layers and overlapping calls. Errors are observed as messages on the
 * screen, since completion is reported even when a font or pattern fails to load.
 */
#include "document/style/apply_preset.h"

#include <gmock/gmock.h>
#include <pugixml.hpp>

#include "catalog/lists/list_proxies.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/package/style_xml.h"
#include "document/package/values.h"
#include "support/document/describe.h"
#include "support/document/document_run.h"
#include "support/screen.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::document {
namespace {

class ApplyPresetTest : public testing::Test {
protected:
    ApplyPresetTest() { run.openEditor(); }

    /// A callout whose bubble has `preset`, styled by it.
    std::shared_ptr<CalloutLayerModel> styled(const std::string& preset) {
        const auto layer = std::make_shared<CalloutLayerModel>(
            std::make_shared<catalog::CalloutModel>(catalog::Callout{.id = 77, .xml = preset}));
        int completions = 0;
        ApplyPreset::toCallout(*layer, run.pending([&] { ++completions; }));
        // Callers may rely on the callback coming later, even for a preset that has nothing to
        // load.
        EXPECT_EQ(completions, 0) << "it completed inside the call";
        // Has to happen before returning, because the callback refers to the local counter.
        run.settle();
        EXPECT_EQ(completions, 1);
        return layer;
    }

    // Looks for the message on the screen, so one left open by an earlier step would count as
    // well.
    static bool shown(const std::string& message) { return bool(test::Target(message).find()); }

    // Needs a catalog with at least one pattern, as front() on an empty list is undefined.
    int firstPattern() { return run.facade().retrieveProxy<catalog::PatternListProxy>()->patterns().front()->id(); }

    test::DocumentRun run;
};

TEST_F(ApplyPresetTest, APresetOfOnlyAFontTakesTheDefaultsOfEverythingElse) {
    const auto layer = styled("<preset><fontID>0</fontID></preset>");
    const ConstraintTextModel& text = layer->constrainedText;
    // An untouched model supplies the expected fill type and colour, so the test keeps no copy of
    // those defaults.
    const ConstraintTextModel fresh;
    EXPECT_EQ(text.fill.alpha, 1);
    EXPECT_EQ(text.fill.type, fresh.fill.type);
    EXPECT_EQ(text.fill.color, fresh.fill.color);
    EXPECT_EQ(text.leading(), 0);
    EXPECT_EQ(text.justify, TextAlign::Left);
    EXPECT_FALSE(text.hasOutline());
    EXPECT_EQ(text.shadow.blurOriginal, 0);
    EXPECT_EQ(text.shadow.spreadOriginal, 0);
    EXPECT_EQ(text.shadow.positionOriginal, (Point{0, 0}));
    EXPECT_EQ(text.shadow.fill.alpha, 1);
    // Font id 0 selects the default font and, unlike an unknown id, shows no error.
    EXPECT_EQ(text.font, "DefaultFont");
    EXPECT_FALSE(shown("Error loading font."));
}

TEST_F(ApplyPresetTest, BlurAndSpreadAreBoundedAsTheyAreRead) {
    // Blur has an upper bound of 1 but may be negative: 3 becomes 1 and -0.5 stays. Spread is kept
    // within 0 and 1, so 2 becomes 1 and -1 becomes 0, and text that is no number reads as 0.
    const std::tuple<std::string, double, double> cases[] = {
        {"<shadowBlur>3</shadowBlur><shadowSpread>0.5</shadowSpread>", 1, 0.5},
        {"<shadowBlur>-0.5</shadowBlur><shadowSpread>2</shadowSpread>", -0.5, 1},
        {"<shadowSpread>-1</shadowSpread>", 0, 0},
        {"<shadowSpread>lots</shadowSpread>", 0, 0},
    };
    for (const auto& [elements, blur, spread] : cases) {
        // Copies the text model, because the layer is released at the end of this statement; a
        // reference would dangle.
        const auto text = styled("<preset>" + elements + "</preset>")->constrainedText;
        EXPECT_EQ(text.shadow.blurOriginal, blur) << elements;
        EXPECT_EQ(text.shadow.spreadOriginal, spread) << elements;
    }
}

TEST_F(ApplyPresetTest, OnlyExactlyTrueSwitchesTheOutlineOn) {
    const std::string outline =
        "<outlineWidth>0.3</outlineWidth><outlineAlpha>1</outlineAlpha>"
        "<outlineFill type=\"uint\">255</outlineFill>";
    // The comparison is case-sensitive, so "True" leaves the outline off despite a valid width,
    // alpha and fill.
    EXPECT_FALSE(styled("<preset><outline>True</outline>" + outline + "</preset>")->constrainedText.hasOutline());
    const auto on = styled("<preset><outline>true</outline>" + outline + "</preset>")->constrainedText;
    EXPECT_TRUE(on.hasOutline());
    EXPECT_EQ(on.outlineFill.color, 255u);
    // The switch alone is not enough: with a width of 0 there is no outline.
    EXPECT_FALSE(
        styled("<preset><outline>true</outline><outlineWidth>0</outlineWidth></preset>")->constrainedText.hasOutline());
}

TEST_F(ApplyPresetTest, AnAngleAndADistanceGiveTheStoredOffset) {
    const auto text =
        styled("<preset><shadowAngle>1.5707963267948966</shadowAngle><shadowDistance>1</shadowDistance></preset>")
            ->constrainedText;
    // The angle is a quarter turn in radians, so distance 1 gives (cos, sin) = (0, 1). The cosine
    // of the rounded angle is not exactly zero, hence the tolerance.
    EXPECT_NEAR(text.shadow.positionOriginal.x, 0, 1e-12);
    EXPECT_NEAR(text.shadow.positionOriginal.y, 1, 1e-12);
    // The position in use is scaled from the stored offset, here by 2.
    EXPECT_NEAR(text.shadow.position().y, 2, 1e-12);
}

TEST_F(ApplyPresetTest, AnUnknownFontOrPatternIsShownAndThePresetStillCompletesOnce) {
    const auto font = styled("<preset><fontID>424242</fontID></preset>");
    EXPECT_TRUE(shown("Error loading font."));
    EXPECT_EQ(font->constrainedText.font, "Roboto");
    // Clears the font message before the pattern case begins.
    ui::ErrorDisplay::hide();

    const auto pattern = styled(R"(<preset><textFill type="FillTypePattern">424242</textFill>)"
                                R"(<fillAlpha>0.5</fillAlpha></preset>)");
    EXPECT_TRUE(shown("Error loading pattern."));
    const Fill& fill = pattern->constrainedText.fill;
    // The fill falls back to a plain colour but keeps the id that failed, and the alpha that
    // follows in the preset is still applied.
    EXPECT_EQ(fill.type, FillType::COLOR);
    EXPECT_EQ(fill.patternId, 424242);
    EXPECT_EQ(fill.alpha, 0.5);
}

TEST_F(ApplyPresetTest, APatternLoadsIntoTheFaceAndTheOutline) {
    const std::string id = std::to_string(firstPattern());
    // The two fills use different type names for a pattern, and both must be understood.
    const auto layer = styled("<preset><textFill type=\"FillTypePattern\">" + id +
                              "</textFill><outline>true</outline><outlineWidth>0.5</outlineWidth>"
                              "<outlineFill type=\"com.ostrik.core::MovieBitmap\">" +
                              id + "</outlineFill></preset>");
    for (const Fill* fill : {&layer->constrainedText.fill, &layer->constrainedText.outlineFill}) {
        EXPECT_EQ(fill->type, FillType::PATTERN);
        EXPECT_TRUE(fill->pattern);
        EXPECT_GT(fill->patternSize().width, 0);
    }
    EXPECT_FALSE(shown("Error loading pattern."));
}

TEST_F(ApplyPresetTest, AWrittenPresetGivesBackTheStyle) {
    // Starts from a preset with only a font, then changes justification, leading, fills, outline
    // and shadow away from their defaults, so a value lost in writing or reading shows up as a
    // difference.
    const auto source = styled("<preset><fontID>0</fontID></preset>");
    ConstraintTextModel& text = source->constrainedText;
    text.justify = TextAlign::Right;
    text.setLeading(-0.25);
    text.fill.type = FillType::GRADIENT;
    text.fill.angleOriginal = 15;
    text.outlineWidthOriginal = 0.4;
    text.outlineFill = Fill::plain(0x00FF00, 0.75);
    text.shadow.positionOriginal = {-3, 4};
    text.shadow.blurOriginal = 0.6;
    text.shadow.spreadOriginal = 0.2;
    text.shadow.fill = Fill::plain(0x0000FF, 0.5);
    pugi::xml_document document;
    xml::writePreset(document, text);

    const auto copy = styled(xml::serialize(document));
    const auto styleOf = [](const CalloutLayerModel& layer) {
        const std::string line = test::describe(layer);
        // Compares only the description from " text " onward, leaving out what precedes the style.
        // Should that marker disappear, find gives npos and substr throws, so the test cannot pass
        // on two empty strings.
        return line.substr(line.find(" text "));
    };
    EXPECT_EQ(styleOf(*copy), styleOf(*source));
}

TEST_F(ApplyPresetTest, ATextPresetKeepsTheJustificationAndTakesTheIdAndIcon) {
    const auto preset = run.facade().retrieveProxy<catalog::PresetListProxy>()->presets().front();
    const auto layer = std::make_shared<TextLayerModel>("hello");
    // Set beforehand to show that a preset leaves a text layer's justification alone, whereas a
    // callout takes its own from the preset.
    layer->justify = TextAlign::Center;
    int completions = 0;
    ApplyPreset::toText(*layer, preset, run.pending([&] { ++completions; }));
    run.settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(layer->justify, TextAlign::Center);
    EXPECT_EQ(layer->presetID(), preset->id());
    // The preset's id goes into both fields, so they must agree after styling.
    EXPECT_EQ(layer->layerID, preset->id());
    EXPECT_TRUE(layer->iconBitmapData);
}

TEST_F(ApplyPresetTest, AnotherPresetCancelsTheFirst) {
    const auto layer = std::make_shared<CalloutLayerModel>(
        std::make_shared<catalog::CalloutModel>(catalog::Callout{.id = 77, .xml = "<preset/>"}));
    int first = 0, second = 0;
    ApplyPreset::toCallout(*layer, run.pending([&] { ++first; }));
    // Starts while the first is still unfinished, as nothing has been settled in between. The
    // cancelled call never reports completion, so a caller must not wait for a callback that a
    // later preset has displaced.
    ApplyPreset::toCallout(*layer, run.pending([&] { ++second; }));
    run.settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace varnelt::document
