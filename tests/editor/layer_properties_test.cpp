/*
 * Sends the panels' notifications through the facade to one selected layer and checks what lands
 * in its model and which canvas redraw follows. layerOf builds a bare model of a kind, the fixture
 * selects it in the store that it has registered on the facade, and the ear records the redraw
 * names in the order they come. A command acts on the current selection, so selecting comes first
 * in each test. The first test crosses a table of commands with six kinds and looks at the redraws
 * alone; the others read the written values back from the model.
 */
#include "editor/properties/layer_properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "canvas/events/canvas_notifications.h"
#include "catalog/items/item_models.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor_frame.h"

namespace varnelt::editor {
namespace {

using canvas::CanvasNotification;
using document::FillType;
using document::LayerModelType;
using testing::ElementsAre;
using testing::IsEmpty;

// A new model on each call, so nothing written by an earlier command carries over to the next
// selection.
std::shared_ptr<document::LayerModel> layerOf(LayerModelType type) {
    switch (type) {
        case LayerModelType::TEXT: return std::make_shared<document::TextLayerModel>("Hello");
        case LayerModelType::STAMP:
            return std::make_shared<document::StampLayerModel>(std::make_shared<catalog::StampModel>(catalog::Stamp{}));
        case LayerModelType::CUTOUT:
            return std::make_shared<document::CutoutLayerModel>(
                std::make_shared<catalog::CutoutModel>(catalog::Cutout{}));
        case LayerModelType::CALLOUT:
            return std::make_shared<document::CalloutLayerModel>(
                std::make_shared<catalog::CalloutModel>(catalog::Callout{}));
        case LayerModelType::FRAME:
            return std::make_shared<document::FrameLayerModel>(std::make_shared<catalog::FrameModel>(catalog::Frame{}));
        case LayerModelType::MASK: return std::make_shared<document::MaskLayerModel>();
        // A kind without a case gives null, which select would pass on to the store without a
        // failure of its own.
        default: return nullptr;
    }
}

// Colours and ratios run in parallel, one of each per stop. There are no alphas here: the command
// has to supply them, and the gradient test checks that it makes four.
const GradientChange FOUR_STOPS{.colors = {0x110000, 0x220000, 0x330000, 0x440000},
                                .ratios = {0, 60, 120, 255},
                                .type = GradientType::Radial,
                                .angle = 45,
                                .inverted = true};

class LayerProperties : public testing::Test {
protected:
    LayerProperties() {
        // The commands reach the layer through the facade, so they must find there the same store
        // that the tests select in.
        frame.facade().registerProxy(store);
        // Silence in the tests means that none of these seven was sent. A redraw missing from this
        // list would go unheard, so a new one has to be added here before a test can rely on it.
        for (const auto* redraw :
             {&CanvasNotification::CHANGE_ALPHA, &CanvasNotification::REDRAW_CURRENT, &CanvasNotification::REDRAW_FILL,
              &CanvasNotification::REDRAW_TEXT, &CanvasNotification::REDRAW_OUTLINE, &CanvasNotification::REDRAW_SHADOW,
              &CanvasNotification::TRANSLATE_SHADOW}) {
            ear.hear(frame.facade(), *redraw);
        }
    }

    // Gives back the same model that the store now holds, so a test can read from it what a
    // command has written. Model may be the common base when the kind does not matter; a Model
    // that does not fit the kind gives null, and null is then selected.
    template <class Model>
    std::shared_ptr<Model> select(LayerModelType type) {
        auto model = std::dynamic_pointer_cast<Model>(layerOf(type));
        store->selectModel(model);
        return model;
    }
    mvc::Facade& facade() { return frame.facade(); }

    // Declared first and so destroyed last: the ear and the fixture's hold on the store go while
    // the facade still exists.
    test::EditorFrame frame;
    std::shared_ptr<document::TemplateProxy> store = std::make_shared<document::TemplateProxy>();
    test::Ear ear;
};

/// Which kinds a command serves, and the canvas notification that it sends for each; any other kind is left alone and
/// nothing is sent.
struct KindCase {
    std::string name;
    // Takes the facade as an argument, so one row can be sent again for each kind and once more
    // with nothing selected.
    std::function<void(mvc::Facade&)> send;
    // The views hold no copy of the text. They point at the names of CanvasNotification's static
    // members, which outlive the table.
    std::map<LayerModelType, std::string_view> redraws;
};

// For commands that ask for the same redraw whatever the kind: each({STAMP, TEXT}, r) gives two
// entries, both with r's name. The face commands need a map written out by hand, since their
// redraw differs by kind.
std::map<LayerModelType, std::string_view> each(std::initializer_list<LayerModelType> kinds,
                                                const mvc::Notification<>& redraw) {
    std::map<LayerModelType, std::string_view> redraws;
    for (const auto kind : kinds) redraws[kind] = redraw.name();
    return redraws;
}

TEST_F(LayerProperties, EachCommandWritesOnlyTheKindsItServesAndThenAsksForItsRedraw) {
    using enum LayerModelType;
    using N = CanvasNotification;
    // A text's face is its own fill, while a callout's belongs to the text inside it, hence the
    // two redraws.
    const std::map<LayerModelType, std::string_view> face{{TEXT, N::REDRAW_FILL.name()},
                                                          {CALLOUT, N::REDRAW_TEXT.name()}};
    // The values sent here are arbitrary, because this test looks only at the redraws; the tests
    // further down check what is written.
    const std::vector<KindCase> cases{
        {"opacity", [](auto& f) { f.sendNotification(STAMP_ALPHA_PANEL_UPDATE, 0.35); },
         each({STAMP, CUTOUT, TEXT, CALLOUT, FRAME}, N::CHANGE_ALPHA)},
        {"text opacity", [](auto& f) { f.sendNotification(LAYER_OPTIONS_PANEL_LAYER_OPACITY, 0.35); },
         each({TEXT}, N::REDRAW_CURRENT)},
        {"spacing", [](auto& f) { f.sendNotification(LAYER_OPTIONS_PANEL_SPACING_PLUS); },
         each({TEXT}, N::REDRAW_CURRENT)},
        {"outline size", [](auto& f) { f.sendNotification(OUTLINE_OPTIONS_PANEL_SIZE, 0.5); },
         each({TEXT}, N::REDRAW_OUTLINE)},
        {"outline gradient", [](auto& f) { f.sendNotification(OUTLINE_PANEL.gradient, FOUR_STOPS); },
         each({TEXT}, N::REDRAW_OUTLINE)},
        {"face colour", [](auto& f) { f.sendNotification(EDIT_COLOR_PANEL.color, 0xFF0000); }, face},
        {"face gradient", [](auto& f) { f.sendNotification(FONT_FACE_PANEL.gradient, FOUR_STOPS); }, face},
        {"tint", [](auto& f) { f.sendNotification(STAMP_COLOR_PANEL_COLOR_CHANGE, {0x00FF00}); },
         each({STAMP, CUTOUT, FRAME}, N::REDRAW_CURRENT)},
        {"shadow blur", [](auto& f) { f.sendNotification(STAMP_SHADOW_ANGLE_PANEL.blur, 0.4); },
         each({STAMP, CUTOUT, TEXT}, N::REDRAW_SHADOW)},
        {"shadow position",
         [](auto& f) {
             f.sendNotification(TEXT_SHADOW_ANGLE_PANEL.position, {3, -2});
         },
         each({STAMP, CUTOUT, TEXT}, N::TRANSLATE_SHADOW)},
        {"shadow gradient", [](auto& f) { f.sendNotification(STAMP_SHADOW_COLOR_PANEL.gradient, FOUR_STOPS); },
         each({STAMP, CUTOUT, TEXT}, N::REDRAW_SHADOW)},
        // Every kind asks for its redraw, the mask included, though it is not turned over vertically.
        {"flip x", [](auto& f) { f.sendNotification(EDIT_STAMP_PANEL.flipX); },
         each({STAMP, CUTOUT, TEXT, CALLOUT, FRAME, MASK}, N::REDRAW_CURRENT)},
        {"flip y", [](auto& f) { f.sendNotification(*EDIT_STAMP_PANEL.flipY); },
         each({STAMP, CUTOUT, TEXT, CALLOUT, FRAME, MASK}, N::REDRAW_CURRENT)},
    };
    // Thirteen rows by six kinds, 78 sendings in all, on one facade and one store.
    for (const auto& row : cases) {
        for (const auto kind : {TEXT, STAMP, CUTOUT, CALLOUT, FRAME, MASK}) {
            select<document::LayerModel>(kind);
            // Cleared after the selection, so that nothing raised by selecting counts as the
            // command's answer.
            ear.heard.clear();
            row.send(facade());
            // A served kind must hear its redraw exactly once and no other of the seven; a kind
            // missing from the row must hear none.
            if (const auto served = row.redraws.find(kind); served != row.redraws.end()) {
                EXPECT_THAT(ear.heard, ElementsAre(served->second)) << row.name << ", kind " << int(kind);
            } else {
                EXPECT_THAT(ear.heard, IsEmpty()) << row.name << ", kind " << int(kind);
            }
        }
    }
    // Nothing selected: nothing happens.
    store->deselectModel();
    // Not cleared between the rows from here on: a single redraw from any of them is enough to
    // fail the check.
    ear.heard.clear();
    for (const auto& row : cases) row.send(facade());
    EXPECT_THAT(ear.heard, IsEmpty());
}

TEST_F(LayerProperties, AMaskIsMirroredOnlySideways) {
    const auto mask = select<document::MaskLayerModel>(LayerModelType::MASK);
    // Copied before the flips, because the commands change the placement in place.
    const double scaleX = mask->placement.scaleX;
    const double scaleY = mask->placement.scaleY;
    // The mask keeps both scales here, although the table above shows that the redraw is still
    // asked for.
    facade().sendNotification(*EDIT_STAMP_PANEL.flipY);
    EXPECT_EQ(mask->placement.scaleX, scaleX);
    EXPECT_EQ(mask->placement.scaleY, scaleY);
    // Comes from a different panel than the flip x of the table and has the same effect on the
    // model.
    facade().sendNotification(FACE_PANEL.flipX);
    EXPECT_EQ(mask->placement.scaleX, -scaleX);
    EXPECT_EQ(mask->placement.scaleY, scaleY);
}

TEST_F(LayerProperties, SpacingStepsAccumulateAsRealsAndStopAtTheFloor) {
    const auto text = select<document::TextLayerModel>(LayerModelType::TEXT);
    for (int i = 0; i < 3; ++i) facade().sendNotification(LAYER_OPTIONS_PANEL_SPACING_PLUS);
    // Summed step by step on purpose of exactness: in doubles this is 0.30000000000000004, so a
    // comparison with 0.3 would fail. It also shows that a new text starts from 0.
    EXPECT_EQ(text->leading(), 0.1 + 0.1 + 0.1);

    // One step down would give -1.05, past the floor, so the result is cut to -1. The second step
    // starts on the floor and stays there.
    text->setLeading(-0.95);
    facade().sendNotification(LAYER_OPTIONS_PANEL_SPACING_MINUS);
    EXPECT_EQ(text->leading(), -1);
    facade().sendNotification(LAYER_OPTIONS_PANEL_SPACING_MINUS);
    EXPECT_EQ(text->leading(), -1);
}

TEST_F(LayerProperties, TheTextsOutlineAndShadowTakeTheValuesAsTheyCome) {
    const auto text = select<document::TextLayerModel>(LayerModelType::TEXT);
    // Exact comparisons below: a command that rounded or scaled its value would fail them.
    facade().sendNotification(LAYER_OPTIONS_PANEL_OUTLINE_SIZE, 0.6);
    facade().sendNotification(OUTLINE_OPTIONS_PANEL_OPACITY, 0.7);
    facade().sendNotification(OUTLINE_PANEL.color, 0x123456);
    EXPECT_EQ(text->outlineWidthOriginal, 0.6);
    EXPECT_EQ(text->outlineFill.alpha, 0.7);
    EXPECT_EQ(text->outlineFill.color, 0x123456u);
    EXPECT_TRUE(text->hasOutline());
    // Zero is enough to remove the outline, even with the opacity and colour set above.
    facade().sendNotification(LAYER_OPTIONS_PANEL_OUTLINE_SIZE, 0);
    EXPECT_FALSE(text->hasOutline());

    // The shadow has no separate intensity: the value becomes the alpha of its fill.
    facade().sendNotification(LAYER_OPTIONS_PANEL_SHADOW_INTENSITY, 0.25);
    facade().sendNotification(TEXT_SHADOW_ANGLE_PANEL.spread, 0.5);
    facade().sendNotification(TEXT_SHADOW_ANGLE_PANEL.blur, 0.9);
    facade().sendNotification(TEXT_SHADOW_ANGLE_PANEL.position, {-1.5, 2.25});
    // Sent after the intensity, so a command that replaced the whole fill would lose the 0.25 and
    // fail the alpha checks below.
    facade().sendNotification(TEXT_SHADOW_COLOR_PANEL.color, 0x00FF00);
    EXPECT_EQ(text->shadow.fill.alpha, 0.25);
    EXPECT_EQ(text->shadow.spreadOriginal, 0.5);
    EXPECT_EQ(text->shadow.blurOriginal, 0.9);
    EXPECT_EQ(text->shadow.positionOriginal, (Point{-1.5, 2.25}));
    EXPECT_EQ(text->shadow.fill.type, FillType::COLOR);
    EXPECT_EQ(text->shadow.fill.color, 0x00FF00u);
    EXPECT_EQ(text->shadow.fill.alpha, 0.25);
}

TEST_F(LayerProperties, AGradientReplacesTheStopsAndMakesEveryOneOpaque) {
    const auto text = select<document::TextLayerModel>(LayerModelType::TEXT);
    // Three alphas against four incoming stops: keeping the old list would leave the lengths
    // unequal, and padding it would leave 0.2, 0.3 and 0.4 in place.
    text->fill.alphasOriginal = {0.2, 0.3, 0.4};
    facade().sendNotification(EDIT_COLOR_PANEL.gradient, FOUR_STOPS);
    // A reference, so the checks after the plain colour further down read the live fill and not a
    // copy from this moment.
    const auto& fill = text->fill;
    EXPECT_EQ(fill.type, FillType::GRADIENT);
    EXPECT_EQ(fill.colorsOriginal, FOUR_STOPS.colors);
    EXPECT_EQ(fill.ratios, FOUR_STOPS.ratios);
    EXPECT_THAT(fill.alphasOriginal, ElementsAre(1, 1, 1, 1));
    EXPECT_EQ(fill.gradientType, GradientType::Radial);
    EXPECT_TRUE(fill.inverted);
    EXPECT_EQ(fill.angleOriginal, 45);

    // A plain colour afterwards keeps the gradient for a later switch back.
    facade().sendNotification(FONT_FACE_PANEL.color, 0xFF0000);
    EXPECT_EQ(fill.type, FillType::COLOR);
    EXPECT_EQ(fill.color, 0xFF0000u);
    EXPECT_EQ(fill.colorsOriginal, FOUR_STOPS.colors);

    // Replaces the text as the selection, so the next gradient goes to the stamp. Its shadow's
    // fill follows the same rule of opaque stops.
    const auto stamp = select<document::StampLayerModel>(LayerModelType::STAMP);
    facade().sendNotification(STAMP_SHADOW_COLOR_PANEL.gradient, FOUR_STOPS);
    EXPECT_EQ(stamp->shadow.fill.type, FillType::GRADIENT);
    EXPECT_THAT(stamp->shadow.fill.alphasOriginal, ElementsAre(1, 1, 1, 1));
}

TEST_F(LayerProperties, ACalloutsTextTakesTheFaceColourAndATintComesAndGoes) {
    const auto callout = select<document::CalloutLayerModel>(LayerModelType::CALLOUT);
    facade().sendNotification(EDIT_COLOR_PANEL.color, 0xFF0000);
    // The colour goes to the fill of the text that the callout holds.
    EXPECT_EQ(callout->constrainedText.fill.type, FillType::COLOR);
    EXPECT_EQ(callout->constrainedText.fill.color, 0xFF0000u);

    const auto frameLayer = select<document::FrameLayerModel>(LayerModelType::FRAME);
    facade().sendNotification(STAMP_COLOR_PANEL_COLOR_CHANGE, {0x00FF00});
    EXPECT_EQ(frameLayer->fillColor, 0x00FF00u);
    // No value takes the tint away, which is not the same as a tint of 0x000000, a real black.
    facade().sendNotification(STAMP_COLOR_PANEL_COLOR_CHANGE, {std::nullopt});
    EXPECT_EQ(frameLayer->fillColor, std::nullopt);
}

}  // namespace
}  // namespace varnelt::editor
