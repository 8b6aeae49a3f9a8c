/*
 * Fills a shipped document with layers and fills of every kind, saves it, opens the save and
 * compares the two. The fixture opens the template and adds the layers, with artwork loaded first
 * where a layer has any. Comparison goes mostly through test::describe, whose text covers a whole
 * document, so a value lost in writing or reading shows up as a difference. Further tests look at
 * the gradient's form after a save and at the entries and characters in the written package.
 */
#include <gmock/gmock.h>

#include "catalog/lists/list_proxies.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/package/theme.h"
#include "document/style/apply_preset.h"
#include "document/template_loader_proxy.h"
#include "document/template_proxy.h"
#include "platform/storage/zip_archive.h"
#include "support/catalog/test_catalog.h"
#include "support/document/describe.h"
#include "support/document/document_run.h"

namespace varnelt::document {
namespace {

using testing::HasSubstr;

/// A document with a layer of every kind and a fill of every kind, on a shipped template with a mask.
class RoundTripTest : public testing::Test {
protected:
    RoundTripTest() {
        // The cutout has to be in the user's list before addEveryKind looks it up by id.
        // EXPECT_TRUE is used below because the ASSERT macros return from the function, which a
        // constructor does not allow.
        userCutout_ = test::addUserCutout(run, "1690000000000");
        EXPECT_TRUE(run.open(test::shippedTemplate("4004")));
    }

    // Dereferences without a check, so List has to be a proxy that the facade already holds.
    template <class List>
    List& list() {
        return *run.facade().retrieveProxy<List>();
    }

    // Waits for the artwork before the layer joins the document, so a save never meets a
    // half-loaded layer. A failed load is reported but does not stop the caller; the message is
    // only evaluated on failure.
    template <class Layer>
    std::shared_ptr<Layer> loaded(std::shared_ptr<Layer> layer) {
        const auto outcome = run.await<Result<void>>([&](auto done) { layer->loadArtwork(done); });
        EXPECT_TRUE(outcome) << outcome.error().message;
        run.store().addLayer(layer);
        return layer;
    }

    // Values are chosen to differ from likely defaults, so that a field which is not written
    // cannot come back right by chance. A failed ASSERT here leaves only this helper, and the
    // calling test carries on with fewer layers.
    void addEveryKind() {
        const auto stamp = loaded(std::make_shared<StampLayerModel>(list<catalog::StampListProxy>().stamps().front()));
        // Fractions and a negative scale reveal a writer that rounds or drops signs.
        stamp->placement = placementAt(120.5, -30, 1.5, -0.75, 33.3);
        stamp->fillColor = 0x123456;
        stamp->alpha = 0.4;
        stamp->shadow.positionOriginal = {-2, 0};
        stamp->shadow.spreadOriginal = 0.3;
        stamp->shadow.blurOriginal = 0.9;
        stamp->shadow.fill.type = FillType::GRADIENT;
        stamp->shadow.fill.gradientType = GradientType::Radial;
        stamp->shadow.fill.inverted = true;
        stamp->shadow.fill.alpha = 0.8;
        stamp->locked = true;

        const auto shipped =
            loaded(std::make_shared<CutoutLayerModel>(list<catalog::CutoutListProxy>().cutoutsAssets().front()));
        shipped->placement = placementAt(10, 20, -1, 1, 0);
        // Black is the number 0, which must not be mistaken for a colour that was not set.
        shipped->fillColor = 0;
        shipped->stageLocked = true;

        const auto own =
            loaded(std::make_shared<CutoutLayerModel>(list<catalog::CutoutListProxy>().getUserCutout(userCutout_.id)));
        own->placement = placementAt(300, 400, 0.25, 0.25, -90);
        own->visible = false;
        own->shadow.fill = Fill::plain(0xFF0000, 0.5);
        own->shadow.positionOriginal = {0, 3};

        const auto frame = std::make_shared<FrameLayerModel>(list<catalog::FrameListProxy>().frames().front());
        // Frames do not go through loaded(), since they join the document by addFrame, which keeps
        // a single frame, and not by addLayer.
        ASSERT_TRUE(run.await<Result<void>>([&](auto done) { frame->loadArtwork(done); }));
        frame->flipX();
        frame->fillColor = 0xABCDEF;
        frame->alpha = 0.5;
        frame->locked = true;
        run.store().addFrame(frame);

        // Holds what XML text handles badly: the "]]>" that ends a CDATA section, markup
        // characters, a tab, a character outside the basic plane, and blank lines.
        const auto text = std::make_shared<TextLayerModel>("One ]]> two <&>\t\U0001F600\n\n\nlast");
        text->placement = placementAt(50, 60, 2, -2, 12.5);
        text->setFont(list<catalog::FontListProxy>().fonts().at(1));
        text->justify = TextAlign::Right;
        text->setLeading(-0.4);
        text->fill.type = FillType::GRADIENT;
        text->fill.inverted = true;
        text->fill.angleOriginal = 30;
        text->fill.colorsOriginal = {0x112233, 0x445566};
        text->fill.alphasOriginal = {0.25, 1};
        text->fill.ratios = {0, 255};
        const auto pattern = list<catalog::PatternListProxy>().patterns().front();
        // Sets the pattern by id with no picture, so this document describes it as not loaded. The
        // save test accounts for that difference.
        text->outlineFill.setPattern(pattern->id(), nullptr, {});
        text->outlineWidthOriginal = 0.6;
        text->shadow.positionOriginal = {0, -3};
        text->shadow.fill = Fill::plain(0x00FF00, 0.3);
        text->fontSize = 77;
        text->alpha = 0.9;
        text->locked = true;
        text->stageLocked = true;
        run.store().addLayer(text);

        const auto callout = std::make_shared<CalloutLayerModel>(list<catalog::CalloutsListProxy>().callouts().front());
        ASSERT_TRUE(run.await<Result<void>>([&](auto done) { callout->loadArtwork(done); }));
        // The preset only signals its end, so the 1 is a mere filler for await. It has to finish
        // before the fields below are set, or it could overwrite them.
        run.await<int>([&](auto done) { ApplyPreset::toCallout(*callout, run.pending([done] { done(1); })); });
        callout->placement = placementAt(5, 6, -1, -1, 180);
        callout->constrainedText.text = "Said \"so\" & <done>";
        callout->constrainedText.fill.color = 0x0000FF;
        callout->constrainedText.justify = TextAlign::Left;
        callout->constrainedText.autofill = false;
        callout->fillColor = 0x00FFFF;
        run.store().addLayer(callout);

        // The mask comes from the template and is altered in place, so it is the one layer here
        // that is not added.
        const auto mask = run.document()->getLayersByType<MaskLayerModel>(LayerModelType::MASK).front();
        mask->setPhoto(*BitmapData::opaque(640, 480, 0x336699));
        mask->photoX = 12;
        mask->photoY = -8;
        mask->photoRotation = 45;
        mask->placement.scaleX = -1.25;
        mask->locked = true;
    }

    static Placement placementAt(double x, double y, double scaleX, double scaleY, double rotation) {
        Placement placement;
        placement.originalX = x;
        placement.originalY = y;
        placement.scaleX = scaleX;
        placement.scaleY = scaleY;
        placement.rotation = rotation;
        return placement;
    }

    test::DocumentRun run;
    // Kept for its id, by which addEveryKind finds the cutout in the catalog's list.
    catalog::Cutout userCutout_;
};

TEST_F(RoundTripTest, EveryLayerAndFillKindComesBackFromASave) {
    addEveryKind();
    const std::string written = test::describe(*run.document());
    // The text layer's outline pattern is loaded on the way in.
    const Bytes saved = run.save();
    ASSERT_TRUE(run.open(saved)) << testing::PrintToString(run.errors());
    const std::string read = test::describe(*run.document());
    // The texts may differ in one spot: the outline pattern had no picture before the save and has
    // one after it. If that text were absent, find would give npos and replace would throw, so the
    // test cannot pass by accident.
    EXPECT_EQ(read, [&] {
        std::string expected = written;
        const std::string unloaded =
            "pattern " + std::to_string(list<catalog::PatternListProxy>().patterns().front()->id());
        expected.replace(expected.find(unloaded), unloaded.size(), unloaded + " loaded");
        return expected;
    }());
    // Equality alone would also hold if describe left the text out on both sides, so the literal
    // is checked too.
    EXPECT_THAT(read, HasSubstr("\"One ]]> two <&>\t\U0001F600\n\n\nlast\""));

    // Saved again unchanged, it writes the same package.
    ASSERT_TRUE(run.open(run.save()));
    // Compared with `read` and not `written`, since the pattern is loaded from the first reopening
    // on.
    EXPECT_EQ(test::describe(*run.document()), read);
}

TEST_F(RoundTripTest, AnInvertedGradientIsWrittenAsItLooks) {
    addEveryKind();
    const auto text = run.document()->getLayersByType<TextLayerModel>(LayerModelType::TEXT).front();
    // A copy, because open() replaces the document that owns the layer.
    const Fill shown = text->fill;
    ASSERT_TRUE(run.open(run.save()));
    const Fill& read = run.document()->getLayersByType<TextLayerModel>(LayerModelType::TEXT).front()->fill;
    // The flag is gone, but angle, colours and alphas as returned by the accessors stay equal: the
    // inversion was worked into the written values.
    EXPECT_FALSE(read.inverted);
    EXPECT_EQ(read.angle(), shown.angle());
    EXPECT_EQ(read.colors(), shown.colors());
    EXPECT_EQ(read.alphas(), shown.alphas());
}

TEST_F(RoundTripTest, TheWrittenPackageHoldsEachFileOnceAndNoForbiddenCharacters) {
    addEveryKind();
    const auto text = run.document()->getLayersByType<TextLayerModel>(LayerModelType::TEXT).front();
    // The nul is added as a character, since a literal would end at it. C3 28 is a broken UTF-8
    // pair, a lead byte followed by a plain "(", and EF BF BE encodes U+FFFE, which XML 1.0
    // forbids.
    text->text = std::string("bell\a, nul") + '\0' + ", bad \xC3\x28 byte, \xEF\xBF\xBE end";
    const auto archive = ZipArchive::open(run.save());
    ASSERT_TRUE(archive);
    const auto names = archive->names();
    EXPECT_EQ(names.front(), "theme.xml");
    EXPECT_FALSE(std::ranges::any_of(names, [](const auto& name) { return name.starts_with('/'); }));
    // A set drops duplicates, so equal sizes mean that no entry name occurs twice.
    EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
    EXPECT_TRUE(std::ranges::any_of(names, [](const auto& name) { return name.starts_with("photos/"); }));
    const auto theme = Theme::parse(asText(*archive->read("theme.xml")));
    ASSERT_TRUE(theme) << theme.error().message;

    ASSERT_TRUE(run.open(run.save()));
    // Only the offending bytes vanish: the "(" after the stray lead byte stays, and dropping
    // U+FFFE leaves two spaces before "end".
    EXPECT_EQ(run.document()->getLayersByType<TextLayerModel>(LayerModelType::TEXT).front()->text,
              "bell, nul, bad ( byte,  end");
}

}  // namespace
}  // namespace varnelt::document
