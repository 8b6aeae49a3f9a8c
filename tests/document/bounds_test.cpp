#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <tuple>

#include "context/errors.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/notifications.h"
#include "document/package/package_bounds.h"
#include "document/package/theme.h"
#include "document/template_proxy.h"
#include "platform/image/codecs.h"
#include "platform/movie/movie.h"
#include "platform/storage/zip_archive.h"
#include "support/document/document_run.h"
#include "support/progressive_jpeg.h"

namespace varnelt::document {
namespace {

using context::EditorErrorMessage;
using testing::ElementsAre;

constexpr const char* MASK = "com.ostrik.graphics::Overlay";
constexpr const char* CALLOUT = "com.ostrik.graphics::Callout";

/// Template 4000 with that many of its mask layer, of 1200² pixels each.
std::string masks(std::size_t count) {
    return test::withLayerRepeated(test::shippedTheme("4000"), MASK, count);
}

std::string callouts(std::size_t count) {
    return test::withLayerRepeated(test::shippedTheme("4000"), CALLOUT, count);
}

/// Template 4000 with its top caption `length` characters long, each of two bytes.
std::string caption(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += "\u00E9";
    std::string theme = test::shippedTheme("4000");
    theme.replace(theme.find("TOP TEXT"), 8, text);
    return theme;
}

/// Template 4000 with callouts as long as a text may be, holding all the characters that a picture may, and more by
/// `beyond`.
std::string longCallouts(std::size_t beyond) {
    constexpr std::size_t count = PackageBounds::MAX_CHARACTERS / PackageBounds::MAX_TEXT;
    static_assert(count * PackageBounds::MAX_TEXT == PackageBounds::MAX_CHARACTERS);
    std::string theme = test::shippedTheme("4000");
    theme.replace(theme.find("TOP TEXT"), 8, std::string(PackageBounds::MAX_TEXT, 'W'));
    theme.replace(theme.find("BOTTOM TEXT"), 11, std::string(beyond, 'W'));
    return test::withLayerRepeated(theme, CALLOUT, count);
}

Bytes packageOf(const std::string& theme) {
    return test::withEntry(test::shippedTemplate("4000"), "theme.xml", toBytes(theme));
}

std::uint32_t crc32Of(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

/// A small PNG whose header claims `width` × `height`: a picture that would decode to far more than its bytes.
Bytes pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png(asText(*encodePng(*BitmapData::opaque(1, 1, 0))));
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (int shift = 24, i = 0; shift >= 0; shift -= 8, ++i) png[at + i] = char(value >> shift & 0xFF);
    };
    constexpr std::size_t IHDR_TYPE = 12, IHDR_CRC = 29;
    put(16, width);
    put(20, height);
    put(IHDR_CRC, crc32Of(std::string_view(png).substr(IHDR_TYPE, IHDR_CRC - IHDR_TYPE)));
    return toBytes(png);
}

/// A package whose only mask holds a photo of that picture.
Bytes maskPhoto(const Bytes& photo) {
    std::string theme = test::shippedTheme("4000");
    theme.replace(theme.find("<visible>true</visible>"), 23,
                  "<visible>true</visible><photo><fileName>photos/1.png</fileName></photo>");
    return test::withEntry(packageOf(theme), "photos/1.png", photo);
}

/// Template 4000 with no layers, on a background of that picture.
Bytes bareBackground(const Bytes& picture) {
    std::string theme = test::shippedTheme("4000");
    const std::size_t start = theme.find("<layout>") + std::string_view("<layout>").size();
    theme.erase(start, theme.find("</layout>") - start);
    return test::withEntry(packageOf(theme), "backgrounds/01.png", picture);
}

/// The animated template 4002 with its frames cut from a sheet of that picture.
Bytes sheetOfFrames(const Bytes& picture) {
    return test::withEntry(test::shippedTemplate("4002"), "backgrounds/01.png", picture);
}

/// Template 4000 with `count` frame layers on a background of that picture.
Bytes framesOn(std::size_t count, const Bytes& picture) {
    std::string theme = test::shippedTheme("4000");
    for (std::size_t i = 0; i < count; ++i) {
        theme.replace(theme.find("</layout>"), 9,
                      "<layer type=\"layer.frame\"><frame><frame_id>2001</frame_id></frame></layer></layout>");
    }
    return test::withEntry(packageOf(theme), "backgrounds/01.png", picture);
}

Result<double> checked(const Bytes& package) {
    const auto archive = ZipArchive::open(package);
    const auto theme = Theme::parse(asText(*archive->read("theme.xml")));
    return checkPackage(**theme, *archive);
}

/// A gradient of `stops` stops, its type under either name.
std::string gradientOf(const char* element, std::size_t stops, bool legacy) {
    std::string list = "0";
    for (std::size_t i = 1; i < stops; ++i) list += ",0";
    return "<" + std::string(element) + " type=\"" + (legacy ? "com.ostrik.core::Gradient" : "FillTypeGradient") +
           "\">radial,0::" + list + "::" + list + "::" + list + "::</" + element + ">";
}

/// Template 4000 whose first callout's preset fills its outline with a gradient, or whose first callout layer has a
/// gradient shadow, of `stops` stops.
std::string gradient(std::size_t stops, bool inPreset) {
    std::string theme = test::shippedTheme("4000");
    if (inPreset) {
        const std::string outline = "<outlineFill type=\"uint\">0</outlineFill>";
        theme.replace(theme.find(outline), outline.size(), gradientOf("outlineFill", stops, true));
    } else {
        const std::size_t layer = theme.find("<autofill>");
        theme.insert(layer, gradientOf("shadowGraphicFill", stops, false));
    }
    return theme;
}

/// Template 4000 that lists `count` resources in all: its background, two callouts and a mask, and package stamps that
/// no layer uses.
std::string resources(std::size_t count) {
    std::string overlays = "<overlays type=\"Stamp\">";
    for (std::size_t i = 4; i < count; ++i) {
        overlays += "<overlay id=\"" + std::to_string(1000 + i) + "\" source=\"s.png\" icon=\"s.png\"/>";
    }
    std::string theme = test::shippedTheme("4000");
    theme.replace(theme.find("</theme>"), 8, overlays + "</overlays></theme>");
    return theme;
}

/// Template 4000 with two package stamps, each listed twice, whose files take `bytes` together, and its callouts'.
Bytes stampFiles(std::size_t bytes) {
    const auto shipped = ZipArchive::open(test::shippedTemplate("4000"));
    const std::size_t callouts =
        *shipped->claimedSize("callouts/400002/callout.svg") + *shipped->claimedSize("callouts/400003/callout.svg");
    std::string theme = test::shippedTheme("4000");
    const std::string overlay = "<overlay id=\"101\" source=\"a.svg\" icon=\"a.svg\"/>";
    theme.replace(theme.find("</theme>"), 8,
                  "<overlays type=\"Stamp\">" + overlay + overlay + "<overlay id=\"102\" source=\"b.svg\"/>" +
                      "</overlays></theme>");
    const std::size_t first = (bytes - callouts) / 2;
    return test::withEntry(test::withEntry(packageOf(theme), "stamps/101/a.svg", Bytes(first)), "stamps/102/b.svg",
                           Bytes(bytes - callouts - first));
}

struct Bound {
    std::string what;
    std::function<Bytes()> within;
    std::function<Bytes()> past;
};

TEST(Bounds, APackageJustPastABoundIsRefusedAndOneJustWithinIsNot) {
    // The background and each mask are 1200² pixels: 1.44 M.
    const std::vector<Bound> bounds{
        {"masks", [] { return packageOf(masks(43)); }, [] { return packageOf(masks(44)); }},
        // Besides the repeated one, the mask and the other callout.
        {"layers", [] { return packageOf(callouts(PackageBounds::MAX_LAYERS - 2)); },
         [] { return packageOf(callouts(PackageBounds::MAX_LAYERS - 1)); }},
        {"characters, not bytes", [] { return packageOf(caption(PackageBounds::MAX_TEXT)); },
         [] { return packageOf(caption(PackageBounds::MAX_TEXT + 1)); }},
        {"the texts together", [] { return packageOf(longCallouts(0)); }, [] { return packageOf(longCallouts(1)); }},
        {"frames of the animation",
         [] {
             return test::withTheme("4002", {{"<bg_frames>10<", "<bg_frames>20<"}});
         },
         [] {
             return test::withTheme("4002", {{"<bg_frames>10<", "<bg_frames>21<"}});
         }},
        {"a photo by its header", [] { return maskPhoto(pngClaiming(6000, 10'000)); },
         [] { return maskPhoto(pngClaiming(7000, 10'000)); }},
        {"resources", [] { return packageOf(resources(PackageBounds::MAX_RESOURCES)); },
         [] { return packageOf(resources(PackageBounds::MAX_RESOURCES + 1)); }},
        {"stamps' and callouts' files", [] { return stampFiles(PackageBounds::MAX_ARTWORK_BYTES); },
         [] { return stampFiles(PackageBounds::MAX_ARTWORK_BYTES + 1); }},
        {"a preset's gradient", [] { return packageOf(gradient(PackageBounds::MAX_GRADIENT_STOPS, true)); },
         [] { return packageOf(gradient(PackageBounds::MAX_GRADIENT_STOPS + 1, true)); }},
        {"a layer's gradient", [] { return packageOf(gradient(PackageBounds::MAX_GRADIENT_STOPS, false)); },
         [] { return packageOf(gradient(PackageBounds::MAX_GRADIENT_STOPS + 1, false)); }},
        // With no layer to count, the background is held to the bound all the same.
        {"a background without layers", [] { return bareBackground(pngClaiming(8000, 8000)); },
         [] { return bareBackground(pngClaiming(8000, 8001)); }},
        // Each frame layer is drawn across the picture as it is built: the background, 14 frames and the mask of
        // 1200² make 61.4 M pixels.
        {"frame layers", [] { return framesOn(14, pngClaiming(2000, 2000)); },
         [] { return framesOn(15, pngClaiming(2000, 2000)); }},
        // A sheet is cut where its frames were stored, so it may hold no more than is decoded whole.
        {"a sheet of frames", [] { return sheetOfFrames(pngClaiming(5000, 6400)); },
         [] { return sheetOfFrames(pngClaiming(5000, 6401)); }},
    };
    for (const auto& [what, within, past] : bounds) {
        EXPECT_TRUE(checked(within())) << what;
        const Result<double> refused = checked(past());
        ASSERT_FALSE(refused) << what;
        EXPECT_EQ(refused.error().message, EditorErrorMessage::TOO_LARGE) << what;
    }
    EXPECT_DOUBLE_EQ(*checked(packageOf(masks(2))), 3 * 1200 * 1200);
}

TEST(Bounds, ARefusedPackageEndsInTheBuildErrorBeforeAnythingIsDecoded) {
    // What once took all memory: each mask costs its picture to open and twice that to save.
    test::DocumentRun run;
    for (const auto& package : {packageOf(masks(1000)), maskPhoto(pngClaiming(30'000, 30'000)),
                                bareBackground(pngClaiming(8500, 8500)), sheetOfFrames(pngClaiming(6000, 8000))}) {
        EXPECT_FALSE(run.open(package));
        EXPECT_THAT(run.heard(), ElementsAre("TemplateProxyErrorBuild"));
        EXPECT_THAT(run.errors(), ElementsAre(EditorErrorMessage::TOO_LARGE));
    }
    // A background of a few kilobytes whose 99 scans would each go over all of its blocks: refused from its header
    // as it loads, before any of it is decoded.
    EXPECT_FALSE(run.open(bareBackground(toBytes(test::progressiveJpeg(7999, 7999, 99)))));
    EXPECT_THAT(run.errors(), ElementsAre(EditorErrorMessage::TOO_LARGE));
    // The editor is whole for the next package.
    EXPECT_TRUE(run.open(packageOf(caption(PackageBounds::MAX_TEXT))));
}

TEST(Bounds, LayersStretchedPastTheBoundStopTheBuildBeforeAnyReachesTheCanvas) {
    // Drawn at a thousand times its size, each layer would take the most that a view draws of one.
    const auto bubbles = [](std::size_t count) {
        std::string theme = callouts(count - 1);
        for (std::size_t at = 0; (at = theme.find("<sX>1</sX>", at)) != std::string::npos;) {
            theme.replace(at, 10, "<sX>1000</sX><sY>1000</sY>");
        }
        return theme;
    };
    const auto texts = [](std::size_t count) {
        const std::string text = R"(<layer type="layer.text"><text>HELLO</text><sX>1000</sX><sY>1000</sY></layer>)";
        std::string theme = test::shippedTheme("4000");
        for (std::size_t i = 0; i < count; ++i) theme.replace(theme.find("</layout>"), 9, text + "</layout>");
        return theme;
    };

    // A callout draws its bubble and the pictures of its text, a free text only the latter.
    constexpr double drawn = PackageBounds::MAX_DRAWN_PIXELS, pictures = 2 * 1200 * 1200;
    const auto fitting = [&](double each) { return std::size_t((PackageBounds::MAX_PIXELS - pictures) / each); };
    test::DocumentRun run;
    for (const auto& [make, announced, each] :
         {std::tuple{std::function(bubbles), "CanvasNotificationAddCallout", fitting(2 * drawn)},
          std::tuple{std::function(texts), "CanvasNotificationAddText", fitting(drawn)}}) {
        EXPECT_TRUE(run.open(packageOf(make(each)))) << announced;
        EXPECT_EQ(std::size_t(std::ranges::count(run.heard(), announced)), each) << announced;
        // One more, or six, and every layer is counted before the first is drawn.
        for (const std::size_t past : {each + 1, each + 6}) {
            EXPECT_FALSE(run.open(packageOf(make(past)))) << announced;
            EXPECT_EQ(std::ranges::count(run.heard(), announced), 0) << announced;
            EXPECT_EQ(run.heard().back(), "TemplateProxyErrorBuild") << announced;
            EXPECT_THAT(run.errors(), ElementsAre(EditorErrorMessage::TOO_LARGE)) << announced;
        }
    }
}

/// Template 4000 with `count` layers of one stamp whose artwork the package carries, 400 paths of 24 points in
/// 1000²; each layer is the stamp at `scale`, and larger by `growth` than the one before.
Bytes stampAtSizes(int count, double scale, double growth) {
    std::string art = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>";
    for (int i = 0; i < 400; ++i) {
        art += "<path fill='#c03' d='M" + std::to_string(i % 790) + " " + std::to_string(i * 2);
        for (int j = 0; j < 23; ++j) art += j % 2 ? "l9 -9" : "l9 9";
        art += "z'/>";
    }
    art += "</svg>";
    std::string layers;
    for (int i = 0; i < count; ++i) {
        const std::string side = std::to_string(scale + i * growth);
        layers += "<layer type=\"layer.stamp\"><overlay><overlay_id>101</overlay_id></overlay><sX>" + side +
                  "</sX><sY>" + side + "</sY><x>100</x><y>100</y></layer>";
    }
    std::string theme = test::shippedTheme("4000");
    theme.replace(theme.find("<layout>"), 8, "<layout>" + layers);
    theme.replace(theme.find("</theme>"), 8,
                  "<overlays type=\"Stamp\"><overlay id=\"101\" source=\"a.svg\" icon=\"a.svg\"/></overlays></theme>");
    return test::withEntry(packageOf(theme), "stamps/101/a.svg", toBytes(art));
}

TEST(Bounds, ArtworkDrawnAtManySizesStopsTheBuildBeforeItIsDrawnAndAtOneSizeCountsOnce) {
    test::DocumentRun run;
    // Each size draws the artwork again, and the layers' views would share nothing: refused once the artwork drawn
    // passes the bound, before any layer is drawn.
    EXPECT_TRUE(run.open(stampAtSizes(10, 1, 0.01)));
    EXPECT_EQ(std::ranges::count(run.heard(), "CanvasNotificationAddStamp"), 10);
    for (const int count : {40, 60}) {
        EXPECT_FALSE(run.open(stampAtSizes(count, 1, 0.01))) << count;
        EXPECT_EQ(std::ranges::count(run.heard(), "CanvasNotificationAddStamp"), 0) << count;
        EXPECT_EQ(run.heard().back(), "TemplateProxyErrorBuild");
        EXPECT_THAT(run.errors(), ElementsAre(EditorErrorMessage::TOO_LARGE));
    }
    // At one size, the layers draw it once between them.
    EXPECT_TRUE(run.open(stampAtSizes(60, 1, 0)));
}

/// Template 4000 with one layer of a stamp whose artwork, of 1000², is `rectangles` rectangles as large as its page,
/// at `scale`.
Bytes overdrawnStamp(int rectangles, double scale) {
    std::string art = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>";
    for (int i = 0; i < rectangles; ++i) art += "<rect width='1000' height='1000' fill='#c03' fill-opacity='.5'/>";
    art += "</svg>";
    const std::string side = std::to_string(scale);
    std::string theme = test::shippedTheme("4000");
    theme.replace(theme.find("<layout>"), 8,
                  "<layout><layer type=\"layer.stamp\"><overlay><overlay_id>101</overlay_id></overlay><sX>" + side +
                      "</sX><sY>" + side + "</sY></layer>");
    theme.replace(theme.find("</theme>"), 8,
                  "<overlays type=\"Stamp\"><overlay id=\"101\" source=\"a.svg\" icon=\"a.svg\"/></overlays></theme>");
    return test::withEntry(packageOf(theme), "stamps/101/a.svg", toBytes(art));
}

TEST(Bounds, ArtworkOfFewElementsThatPaintsItsRasterOverAndOverIsCountedByWhatItPaints) {
    test::DocumentRun run;
    // A hundred pages at 1500² paint 225 M pixels, beside 600 elements across 1500; at 1600² they paint 256 M.
    EXPECT_TRUE(run.open(overdrawnStamp(100, 1.5)));
    EXPECT_NEAR(costOf(*run.document()).artwork, 100 * 1500.0 * 1500 + 600 * 1500, 1e6);
    // The editor admits a copy of the same size, which shares the stamp's raster, and not one that draws it again.
    const auto stamp = std::dynamic_pointer_cast<StampLayerModel>(run.document()->layers.front());
    ASSERT_TRUE(stamp);
    const auto copy = stamp->clone();
    const auto artwork = std::dynamic_pointer_cast<Movie>(stamp->instance());
    ASSERT_TRUE(artwork);
    // As the copy's artwork is read again: the same while the stamp holds it.
    copy->setInstance(artwork->instantiate(), stamp->instanceSize());
    EXPECT_TRUE(run.store().admits(*copy));
    copy->placement.scaleX = copy->placement.scaleY = 0.5;
    EXPECT_FALSE(run.store().admits(*copy));

    EXPECT_FALSE(run.open(overdrawnStamp(100, 1.6)));
    EXPECT_EQ(std::ranges::count(run.heard(), "CanvasNotificationAddStamp"), 0);
    EXPECT_THAT(run.errors(), ElementsAre(EditorErrorMessage::TOO_LARGE));
}

TEST(Bounds, TheEditorHoldsAPictureToTheBoundsAndWhatItSavesThereOpensAgain) {
    test::DocumentRun run;
    ASSERT_TRUE(run.open(packageOf(longCallouts(0))));
    const TemplateProxy& store = run.store();
    EXPECT_TRUE(store.admits({}));

    // All the characters are taken: a text of one more is refused, with the bounds' error.
    const auto one = std::make_shared<TextLayerModel>("W");
    const Result<void> refused = store.admits(*one);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, EditorErrorMessage::TOO_LARGE);
    EXPECT_TRUE(store.admits(*std::make_shared<TextLayerModel>("")));

    // A text may change in place, but not grow.
    const auto callout = std::dynamic_pointer_cast<CalloutLayerModel>(run.document()->layers.back());
    ASSERT_TRUE(callout);
    const auto longer = callout->clone();
    EXPECT_TRUE(store.admits(costOf(*longer), costOf(*callout)));
    longer->constrainedText.text += "W";
    EXPECT_FALSE(store.admits(costOf(*longer), costOf(*callout)));

    // Saved at the bound, it opens again whole.
    const Bytes saved = run.save();
    ASSERT_TRUE(run.open(saved));
    EXPECT_EQ(costOf(*run.document()).characters, PackageBounds::MAX_CHARACTERS);

    // At the most layers, none more.
    const std::string small = R"(<layer type="layer.text"><text>W</text><sX>0.1</sX><sY>0.1</sY></layer>)";
    std::string smallTexts = test::shippedTheme("4000");
    for (std::size_t i = 0; i + 3 < PackageBounds::MAX_LAYERS; ++i) {
        smallTexts.replace(smallTexts.find("</layout>"), 9, small + "</layout>");
    }
    ASSERT_TRUE(run.open(packageOf(smallTexts)));
    EXPECT_EQ(run.document()->layers.size(), PackageBounds::MAX_LAYERS);
    EXPECT_FALSE(run.store().admits(*one));
    EXPECT_TRUE(run.open(run.save()));
}

TEST(Bounds, MemoryThatRunsOutWhileALayerReachesTheCanvasRefusesThePackageAndTheEditorGoesOn) {
    test::DocumentRun run;
    // The canvas that takes the second callout finds no memory for it.
    int taken = 0;
    Object canvas;
    canvas.listen(run.facade(), ADD_CALLOUT.event, [&] {
        if (++taken == 2) throw std::bad_alloc();
    });
    EXPECT_FALSE(run.open(packageOf(callouts(3))));
    EXPECT_EQ(taken, 2);
    EXPECT_THAT(run.errors(), ElementsAre(EditorErrorMessage::TOO_LARGE));
    EXPECT_EQ(run.heard().back(), "TemplateProxyErrorBuild");

    canvas.unlisten(run.facade());
    EXPECT_TRUE(run.open(packageOf(callouts(3))));
}

TEST(Bounds, APackagesBackgroundCountsAsStoredWhereItDecodesSmaller) {
    // Stored at 3000², it is shown at 2048²; a save copies it as it was, and opening the save counts it whole.
    std::string theme = test::shippedTheme("4000");
    Bytes package =
        test::withEntry(packageOf(theme), "backgrounds/01.png", *encodePng(*BitmapData::opaque(3000, 3000, 0x336699)));
    test::DocumentRun run;
    ASSERT_TRUE(run.open(package));
    TemplateProxy& store = run.store();
    for (int added = 0;; ++added) {
        auto text = std::make_shared<TextLayerModel>("WWWW");
        text->fontSize = 100;
        text->placement.scaleX = text->placement.scaleY = 5;
        if (!store.admits(*text)) break;
        ASSERT_LT(added, 100) << "a million pixels each";
        store.addLayer(text);
    }
    EXPECT_TRUE(run.open(run.save()));
}

}  // namespace
}  // namespace varnelt::document

namespace varnelt::document {
namespace {

/// A gradient of `stops` stops, each spelled as long as the writer spells one.
std::string longGradientOf(const char* element, std::size_t stops) {
    std::string colours, alphas, ratios;
    for (std::size_t i = 0; i < stops; ++i) {
        const char* comma = i > 0 ? "," : "";
        colours += comma + std::string("16777215");
        alphas += comma + std::string("0.7843137254901961");
        ratios += comma + std::to_string(i % 256);
    }
    return "<" + std::string(element) + " type=\"FillTypeGradient\">radial,0.7853981633974483::" + colours +
           "::" + alphas + "::" + ratios + "::</" + element + ">";
}

/// Template 4000 as full as the bounds let it be: all its layers callouts of the most characters, each with a shadow of
/// the longest gradient, and all the resources that it may list callouts whose styles fill with such gradients.
std::string fullestTheme() {
    const std::size_t layers = PackageBounds::MAX_LAYERS;
    const std::size_t each = PackageBounds::MAX_CHARACTERS / layers;
    const std::size_t stops = PackageBounds::MAX_GRADIENT_STOPS;
    std::string theme = test::shippedTheme("4000");
    const auto replaceAll = [&](const std::string& from, const std::string& to) {
        for (std::size_t at = 0; (at = theme.find(from, at)) != std::string::npos; at += to.size()) {
            theme.replace(at, from.size(), to);
        }
    };
    replaceAll("TOP TEXT", std::string(each, 'W'));
    replaceAll("BOTTOM TEXT", std::string(each, 'W'));
    replaceAll("<autofill>", longGradientOf("shadowGraphicFill", stops) + "<autofill>");
    for (const char* fill : {"textFill", "outlineFill", "shadowFill"}) {
        const std::string plain = std::string("<") + fill + " type=\"uint\">";
        for (std::size_t at = 0; (at = theme.find(plain, at)) != std::string::npos;) {
            const std::size_t end = theme.find(std::string("</") + fill + ">", at) + std::strlen(fill) + 3;
            const std::string gradient = longGradientOf(fill, stops);
            theme.replace(at, end - at, gradient);
            at += gradient.size();
        }
    }
    const std::size_t start = theme.find("<callout id=\"400003\"");
    const std::string callout = theme.substr(start, theme.find("</callout>", start) + 10 - start);
    // The background, the mask and the two callouts are listed already.
    std::string listed;
    for (std::size_t i = 4; i < PackageBounds::MAX_RESOURCES; ++i) {
        std::string copy = callout;
        copy.replace(copy.find("400003"), 6, std::to_string(500'000 + i));
        listed += copy;
    }
    theme.replace(start, 0, listed);
    return test::withLayerRepeated(theme, CALLOUT, layers - 2);
}

/// Template 4000 with `text` just inside its root.
std::string withinTheRoot(const std::string& text) {
    std::string theme = test::shippedTheme("4000");
    theme.insert(theme.find("<id>"), text);
    return theme;
}

/// Template 4000 with `text` before its first layer.
std::string beforeTheLayers(const std::string& text) {
    std::string theme = test::shippedTheme("4000");
    theme.insert(theme.find("<layer "), text);
    return theme;
}

std::string repeated(const std::string& piece, std::uint64_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::uint64_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(Bounds, AThemeIsCountedBeforeItIsParsedAndTheFullestThatTheBoundsLetThroughIsNotRefused) {
    const std::string fullest = fullestTheme();
    XmlCensus census(PackageBounds::THEME);
    ASSERT_TRUE(census.add(fullest));
    // With room to spare, so that what the writer adds to a layer in time does not refuse a picture.
    EXPECT_LT(census.bytes(), PackageBounds::THEME.bytes / 3 * 2) << census.bytes();
    EXPECT_LT(census.nodes(), PackageBounds::THEME.nodes / 4) << census.nodes();
    EXPECT_LT(census.attributes(), PackageBounds::THEME.attributes / 4) << census.attributes();
    EXPECT_LT(census.deepest(), PackageBounds::THEME.depth / 4) << census.deepest();
    EXPECT_TRUE(checked(packageOf(fullest)));

    const XmlLimits& limits = PackageBounds::THEME;
    const std::pair<std::string, std::string> bombs[] = {
        {"elements", withinTheRoot(repeated("<a/>", limits.nodes))},
        {"attributes", withinTheRoot("<a " + repeated("b=\"\" ", limits.attributes + 1) + "/>")},
        {"depth", withinTheRoot(repeated("<a>", limits.depth + 1) + repeated("</a>", limits.depth + 1))},
        {"layers of no kind", beforeTheLayers(repeated("<layer type=\"x\"/>", limits.nodes))},
        {"bytes", withinTheRoot("<name>" + std::string(limits.bytes, ' ') + "</name>")},
    };
    for (const auto& [what, theme] : bombs) {
        const Bytes package = packageOf(theme);
        const Result<std::shared_ptr<const Theme>> read = Theme::read(*ZipArchive::open(package));
        ASSERT_FALSE(read) << what;
        EXPECT_EQ(read.error().code, ErrorCode::TooLarge) << what;
        EXPECT_FALSE(Theme::parse(theme)) << what;
    }

    // The whole opening, and a package whose first "theme.xml" of two is the bomb.
    test::DocumentRun run;
    for (const Bytes& package :
         {packageOf(bombs[0].second), test::withThemeTwice(test::shippedTemplate("4000"), toBytes(bombs[0].second))}) {
        EXPECT_FALSE(run.open(package));
        EXPECT_THAT(run.errors(), ElementsAre(EditorErrorMessage::TOO_LARGE));
    }
    EXPECT_TRUE(run.open(test::shippedTemplate("4000")));
}

}  // namespace
}  // namespace varnelt::document
