// Captions as users see them. With VARNELT_SHOT_DIR set, the sheet is also written there as PNG files to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "canvas/text/constrained_text_block.h"
#include "canvas/text/drop_shadow.h"
#include "canvas/text/text_block.h"
#include "context/drawing/draw.h"
#include "platform/core/arithmetic.h"
#include "platform/image/codecs.h"
#include "platform/movie/movie.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"

namespace varnelt::canvas {
namespace {

using document::Fill;
using document::FillType;

// Builds a two-stop gradient. Both lists need two entries, because the ratios are fixed at 0 and
// 255, the two ends.
Fill gradient(std::vector<Color> colors, double angle, std::vector<double> alphas = {1, 1}) {
    Fill fill = Fill::plain(0);
    fill.type = FillType::GRADIENT;
    fill.colorsOriginal = std::move(colors);
    fill.alphasOriginal = std::move(alphas);
    fill.ratios = {0, 255};
    fill.angleOriginal = angle;
    return fill;
}

// The red covers the tile wherever (x + y) modulo 48 is below 24: the corner triangle runs from 0
// to 24 and the band from 48 to 72. The diagonals therefore meet across tile edges and repeat
// without a seam.
Fill stripes() {
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">
        <rect x="0" y="0" width="48" height="48" fill="#ffffff"/>
        <path d="M0 0 H24 L0 24 z M48 0 V24 L24 48 H0 z" fill="#ef3340"/></svg>)";
    Fill fill;
    fill.setPattern(1, *loadMovie(asBytes(svg)), {});
    return fill;
}

// Lengths are given for scale 1, and captionOf multiplies them. An empty outline means that none
// is drawn.
struct Caption {
    std::string text;
    Fill face;
    std::optional<Fill> outline;
    double outlineWidth = 8;
    Fill shadow = Fill::plain(0x000000, 0.7);
};

/// A text block over its soft shadow, as the free text's view puts them together.
std::shared_ptr<Sprite> captionOf(const Caption& caption, double scale, double size = 40) {
    const auto block = std::make_shared<TextBlock>();
    block->setFormat({.font = "Roboto", .size = size, .color = caption.face.color});
    block->setText(caption.text);
    // The format keeps its nominal size and the inner scale does the enlarging, so the outline
    // width, blur and shadow offset below each have to be multiplied by the same scale.
    block->setInnerScaleX(scale);
    block->setInnerScaleY(scale);
    block->setFill(caption.face);
    block->setAlign(TextAlign::Center);
    EXPECT_TRUE(bool(block->invalidate()));
    caption.outline ? block->drawOutline(*caption.outline, caption.outlineWidth * scale) : block->removeOutline();

    const auto group = std::make_shared<Sprite>();
    // The shadow goes in before the block, so that it lies underneath. The saved-picture test also
    // relies on it being the group's first child.
    const auto shadow = group->addChild(std::make_shared<DropShadow>());
    const double blur = 4.5 * scale;
    shadow->draw(block->lineBitmaps(), caption.shadow, {blur, blur}, block->rasterScale());
    // A shadow is centred on its own origin, so it is placed by the block's centre and then moved
    // 2 pixels right and down, times the scale. The bounds are read after the outline is drawn, so
    // they take it in.
    shadow->setPosition(block->localBounds().center() + Point{2, 2} * scale);
    group->addChild(block);
    return group;
}

// Does nothing unless the folder is named in the environment, so an ordinary run leaves no files
// behind.
void write(const BitmapData& picture, const std::string& name) {
    const char* folder = std::getenv("VARNELT_SHOT_DIR");
    if (!folder) return;
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << asText(*encodePng(picture));
}

/// Whether the shadow's edges fade out gradually, over several pixels, rather than stopping as the glyphs' do.
bool fadesSoftly(const BitmapData& shadow) {
    int longestRamp = 0;
    // Samples rows a quarter of the height apart: a shadow 100 pixels high is read at rows 25, 50
    // and 75.
    for (int y = shadow.height() / 4; y < shadow.height(); y += shadow.height() / 4) {
        int ramp = 0;
        for (int x = 1; x < shadow.width(); ++x) {
            const int rise = int(shadow.pixel(x, y) >> 24) - int(shadow.pixel(x - 1, y) >> 24);
            // Only steps of 1 to 63 in alpha lengthen the ramp. Alphas of 0, 30, 70, 120, 170 make
            // a ramp of 4, which passes; a hard edge from 0 to 255 is one step of 255 and resets
            // the count.
            ramp = rise > 0 && rise < 64 ? ramp + 1 : 0;
            longestRamp = std::max(longestRamp, ramp);
        }
    }
    return longestRamp >= 4;
}

/// A caption of each kind: colour, gradient and pattern faces, other scripts, and a blank line.
std::vector<Caption> captions() {
    return {
        {"WHEN THE CODE\ncompiles first time", Fill::plain(0xFFFFF7), Fill::plain(0x0240B1)},
        {"Gradient face", gradient({0xFFE000, 0xFF3080}, 90), gradient({0x000000, 0x3040FF}, 0, {1, 0.4}), 10},
        {"Pattern face", stripes(), Fill::plain(0x000000), 6},
        {"Été à Zürich · Привет\nשלום עולם · 🙂👍🎉", Fill::plain(0xFFFFFF),
         Fill::plain(0x202020), 6},
        {"Top line\n\nafter a blank line", Fill::plain(0xFFFFFF), Fill::plain(0xC00000)},
    };
}

class SpecimenTest : public ::testing::Test {
protected:
    // The driver is built from the shell, so the shell has to be declared first.
    test::TestShell shell;
    test::Driver driver{shell};
};

TEST_F(SpecimenTest, CaptionsOnScreen) {
    const auto sheet = stage().addChild(std::make_shared<Sprite>());
    sheet->graphics().drawRect(
        {0, 0, 720, 1280},
        GradientPaint{GradientType::Linear, {{0x6A8CAF, 1, 0}, {0xE8C39E, 1, 255}}, {0, 0, 720, 1280}, 1.2});
    double y = 40;
    for (const Caption& caption : captions()) {
        const auto group = sheet->addChild(captionOf(caption, 1));
        // Centred on a sheet 720 wide. The y below then moves on by the group's real height, so
        // captions of differing heights do not overlap.
        group->setPosition((720 - group->width()) / 2, y);
        y += group->height() + 30;
    }

    // A callout's box, and the text fitted into it.
    const Rect box{110, y, 500, 180};
    sheet->addChild(context::DrawShape::drawRect(box, 0xFFFFFF, 1, Stroke{2, 0x303030, 1}));
    const auto fitted = sheet->addChild(std::make_shared<ConstrainedTextBlock>());
    fitted->setConstraintWidth(box.width);
    fitted->setConstraintHeight(box.height);
    fitted->setFormat({.font = "Roboto", .size = 30, .color = 0x000000});
    fitted->setText(
        "When the meeting could have been an email and everybody knows it, the one person who asks a "
        "question at five to five is the real villain");
    fitted->setFill(Fill::plain(0x000000));
    fitted->setAlign(TextAlign::Center);
    EXPECT_TRUE(bool(fitted->invalidate()));
    // The width follows the fitted size, which is known only once invalidate has run. The factor
    // is the font size over 90, so text fitted at 45 would get an outline 2 pixels wide.
    fitted->drawOutline(Fill::plain(0xFFE000), 4 * fitted->fontSizeK());
    fitted->setPosition(box.x + halve(box.width - fitted->realWidth()),
                        box.y + halve(box.height - fitted->realHeight()));

    EXPECT_GT(fitted->lineCount(), 2);
    EXPECT_LE(fitted->realWidth(), box.width + 2 * TextField::GUTTER);
    EXPECT_LE(fitted->realHeight(), box.height);
    // The callout box starts where the captions ended, so this catches a column that has outgrown
    // the sheet.
    EXPECT_LT(y + box.height, 1280);
    write(driver.picture(), "captions.png");
}

TEST_F(SpecimenTest, CaptionsAtTheSizeOfASavedPicture) {
    // About 2.84, so text of size 40 comes out near 114 pixels and the blur of 4.5 near 12.8.
    const double scale = 2048.0 / 720;
    const auto sheet = std::make_shared<Sprite>();
    double y = 20;
    for (const Caption& caption : captions()) {
        const auto group = sheet->addChild(captionOf(caption, scale));
        group->setPosition(20, y);
        y += group->height() + 20;
        EXPECT_LE(group->width(), 2048);
        // The cast is unchecked and holds because captionOf adds the shadow first.
        const auto& shadow = static_cast<const DropShadow&>(*group->displayChildren().front());
        EXPECT_TRUE(fadesSoftly(shadow.pixels())) << caption.text;
    }
    // By now y is past the last caption and its gap, so the picture is tall enough for the whole
    // column.
    BitmapData picture = *BitmapData::opaque(2048, y, 0x8FA8C0);
    picture.draw(*sheet);
    write(picture, "captions-2048.png");
}

}  // namespace
}  // namespace varnelt::canvas
