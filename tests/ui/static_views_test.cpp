/*
 * Checks views that show fixed content: texts, images and drawings, and the pictures they are
 * flattened into. The quality tests draw a text at 16 times its size, average it down to the size
 * of the label and compare that with the flattened label. For this, meanOfBlocks and differenceOf
 * work on colours weighted by their alpha, so that nearly clear pixels carry little weight. The
 * other tests cover wrapping, empty content, stretching, the pivot, filters and who frees the
 * pixels.
 */
#include <gtest/gtest.h>

#include "context/drawing/draw.h"
#include "platform/core/arithmetic.h"
#include "platform/storage/file_system.h"
#include "platform/text/fonts.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

class StaticViews : public testing::Test {
protected:
    // Throws if the view has no child or if the first one is not a bitmap. The result shares its
    // pixels with the view: when the view frees them, the copy turns false as well.
    static BitmapData onlyPictureOf(const View& view) {
        EXPECT_EQ(view.numChildren(), 1);
        return dynamic_cast<const Bitmap&>(*view.displayChildren().at(0)).bitmapData();
    }

    test::TestShell shell;
    test::Driver driver{shell};
};

TEST_F(StaticViews, AFlattenedLabelIsOnePictureThatCanStillBeRead) {
    const auto label = make<TextView>("Hello", TextStyle{.size = 30});
    label->rasterize();
    shell.show(label);
    const BitmapData first = onlyPictureOf(*label);
    // Copied out now, because the next flattening frees the picture they come from.
    const std::vector<Argb> pixels = first.pixels();
    EXPECT_TRUE(first.visibleBounds());
    EXPECT_EQ(first.width(), toInt(label->field().width()));

    // A second flattening puts an equal picture in place of the first and frees that one. Closing
    // the label frees the second.
    label->rasterize();
    const BitmapData second = onlyPictureOf(*label);
    EXPECT_FALSE(first);
    EXPECT_EQ(second.pixels(), pixels);
    driver.see("Hello");

    label->close();
    EXPECT_FALSE(second);
}

/// Each pixel the mean of its 16 × 16 block of `big`, premultiplied and rounded.
BitmapData meanOfBlocks(const BitmapData& big) {
    constexpr int SIDE = 16;
    // The division drops what does not fill a block; the samples used here are sized in whole
    // blocks.
    BitmapData mean = *BitmapData::transparent(big.width() / SIDE, big.height() / SIDE);
    for (int y = 0; y < mean.height(); ++y) {
        for (int x = 0; x < mean.width(); ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int row = 0; row < SIDE; ++row) {
                for (int column = 0; column < SIDE; ++column) {
                    const Argb sample = big.pixel(x * SIDE + column, y * SIDE + row);
                    // Colours are summed weighted by alpha, or clear pixels would darken the
                    // edges. For a block half opaque red and half clear, a and r are both 128 *
                    // 255, so the red comes out as 255 and the alpha as 127.5, rounded to 128.
                    const double alpha = (sample >> 24) / 255.0;
                    a += sample >> 24;
                    r += ((sample >> 16) & 0xFF) * alpha;
                    g += ((sample >> 8) & 0xFF) * alpha;
                    b += (sample & 0xFF) * alpha;
                }
            }
            // A wholly clear block stays clear, and the division by `a` below is never by zero.
            if (a == 0) continue;
            // Turns a weighted sum back into a plain channel. No sum can exceed `a`, so the result
            // stays within 255 and fits its byte.
            const auto channel = [&](double premultiplied) { return Argb(std::lround(premultiplied * 255 / a)); };
            mean.setPixel(x, y,
                          Argb(std::lround(a / (SIDE * SIDE))) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b));
        }
    }
    return mean;
}

/// Of the channels of two pictures, premultiplied as they are stored, where both have pixels.
struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference differenceOf(const BitmapData& one, const BitmapData& other) {
    Difference difference;
    double sum = 0;
    int count = 0;
    // Only the common area is compared, so pictures whose sizes differ by a rounded pixel can
    // still be measured. A difference in size itself does not count.
    for (int y = 0; y < std::min(one.height(), other.height()); ++y) {
        for (int x = 0; x < std::min(one.width(), other.width()); ++x) {
            // Premultiplied: the colours of nearly clear pixels are mostly rounding.
            const auto channel = [](Argb pixel, int shift) {
                // Take 0x01FF0000 and 0x01000000: 255 apart in plain red, but only 1 when
                // weighted, which is what the eye would get. Alpha itself is taken as it is.
                const double alpha = (pixel >> 24) / 255.0;
                return shift == 24 ? double(pixel >> 24) : (pixel >> shift & 0xFF) * alpha;
            };
            for (int shift : {24, 16, 8, 0}) {
                const double apart = std::abs(channel(one.pixel(x, y), shift) - channel(other.pixel(x, y), shift));
                sum += apart;
                ++count;
                difference.largest = std::max(difference.largest, int(std::lround(apart)));
            }
        }
    }
    difference.mean = count > 0 ? sum / count : 0;
    return difference;
}

class HighQualityLabels : public StaticViews {
protected:
    /// How far `picture` is from the mean of 16 × 16 samples of the text, and from the text flattened plainly.
    std::pair<Difference, Difference> differences(const BitmapData& picture, const std::string& text,
                                                  const TextStyle& style) {
        const auto big = shell.show(make<TextView>(text, style));
        // The view is drawn afresh through a scaling matrix and not enlarged as a picture, so each
        // of the 256 samples of a pixel is a sample of the text itself.
        BitmapData samples = *BitmapData::transparent(int(big->getWidth()) * 16, int(big->getHeight()) * 16);
        samples.draw(*big, {.matrix = Matrix{}.scale(16)});
        // The second measure: the same text and style, flattened without the high quality.
        const auto plain = make<TextView>(text, style);
        plain->rasterize();
        shell.show(plain);
        return {differenceOf(picture, meanOfBlocks(samples)), differenceOf(picture, onlyPictureOf(*plain))};
    }

    /// Within the error of 16 × 16 samples themselves on an edge that runs along their grid. A plain flattening
    /// fills each glyph by its area too, but anti-aliases a stroke and the glyph under it one over the other, so that
    /// where strokes thicken a font it is not: `unlikePlain`.
    void expectLooksSampled(const BitmapData& picture, const std::string& text, const TextStyle& style,
                            bool unlikePlain) {
        const auto [fromSamples, fromPlain] = differences(picture, text, style);
        // The mean catches a label that is off as a whole, the largest one a single wrong edge.
        // `text` is printed to tell the cases apart.
        EXPECT_LT(fromSamples.mean, 0.5) << text;
        EXPECT_LE(fromSamples.largest, 16) << text;
        if (unlikePlain) {
            // Must exceed the very bound the good picture keeps, which proves that the two ways of
            // flattening really differ here.
            EXPECT_GT(fromPlain.largest, 16) << text;
        }
    }
};

TEST_F(HighQualityLabels, LookLikeSixteenBySixteenSamplesUnlikeThePlainOnes) {
    // A font without a bold file is made bold by a stroke around each glyph, which overlaps the glyph.
    const Result<Bytes> regular =
        files().read("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf");
    // Without the font the last case would prove nothing, so the test stops here.
    ASSERT_TRUE(regular && Fonts::add("Thickened", *regular));
    // Different sizes, a pale colour, lines pushed into each other by a negative leading, and last
    // the font that has to be thickened by a stroke.
    const struct {
        std::string text;
        TextStyle style;
    } cases[] = {
        {"Quality", {.size = 30, .color = 0x589130}},
        {"Trending", {.size = 39, .color = 0x767676, .bold = false}},
        {"small print", {.size = 11, .color = 0x000000, .bold = false}},
        {"Overlapping\nlines", {.size = 30, .color = 0xFFFFFF, .leading = -14}},
        {"Stroked", {.size = 26, .color = 0xC03020, .font = "Thickened"}},
    };
    for (const auto& [text, style] : cases) {
        const auto best = make<TextView>(text, style);
        best->rasterize(true);
        shell.show(best);
        expectLooksSampled(onlyPictureOf(*best), text, style, style.font == "Thickened");
    }
}

TEST_F(HighQualityLabels, AreWhatALabelButtonShows) {
    const auto button = shell.show(make<LabelButton>("Quality"));
    // Brings up the selected label, which is the second child; the normal one is the first.
    button->select(true);
    const auto& normal = dynamic_cast<const View&>(*button->displayChildren().at(0));
    const auto& selected = dynamic_cast<const View&>(*button->displayChildren().at(1));
    for (const auto& [label, style] : {std::pair{&normal, TextStyle{.size = dp(30), .color = 0x767676, .bold = false}},
                                       std::pair{&selected, TextStyle{.size = dp(30), .color = 0x589130}}}) {
        expectLooksSampled(onlyPictureOf(*label), "Quality", style, false);
        const auto best = make<TextView>("Quality", style);
        best->rasterize(true);
        shell.show(best);
        // Not merely close: pixel for pixel what a TextView flattened with rasterize(true) gives
        // for the same style.
        EXPECT_EQ(differenceOf(onlyPictureOf(*label), onlyPictureOf(*best)).largest, 0);
    }
}

TEST_F(StaticViews, TextWrapsOnlyAtABound) {
    const std::string text = "several words that do not fit on one short line";
    const auto free = shell.show(make<TextView>(text, TextStyle{.size = 30}));
    const auto bound = make<TextView>(text, TextStyle{.size = 30});
    // Only the width is bound; the height is left to be measured from the lines.
    bound->setBounds(200, View::MEASURED);
    shell.show(bound);
    EXPECT_GT(free->width(), 400);
    EXPECT_EQ(bound->width(), 200);
    // A text over 400 wide needs at least three lines of 200.
    EXPECT_GT(bound->height(), 2 * free->height());
}

TEST_F(StaticViews, AnEmptyTextOrAMissingPictureShowsNothing) {
    const std::shared_ptr<StaticView> views[] = {make<TextView>("", TextStyle{}), make<ImageView>("no/such-picture")};
    for (const auto& view : views) {
        // Flattening has to cope with nothing to draw: there is still one bitmap, without a
        // visible pixel in it.
        shell.show(view)->rasterize();
        EXPECT_FALSE(onlyPictureOf(*view).visibleBounds());
    }
}

TEST_F(StaticViews, AnImageStretchesOnlyWhereItIsToldToAndNeverFreesItsPixels) {
    const BitmapData pixels = *BitmapData::opaque(20, 10);
    const auto filled = make<ImageView>(pixels);
    filled->setBounds(100, 50);
    // Only the width is told to fill, so it grows from 20 to 100, while the height stays at 10
    // despite the bound of 50.
    filled->setFillWidth(true);
    EXPECT_EQ(shell.show(filled)->localBounds(), (Rect{0, 0, 100, 10}));

    const auto centred = make<ImageView>(pixels);
    centred->centerPivot();
    // The pivot moves the content by half its size, to -10 and -5, and leaves the reported width
    // as it was.
    EXPECT_EQ(shell.show(centred)->localBounds(), (Rect{-10, -5, 20, 10}));
    EXPECT_EQ(centred->getWidth(), 20);

    // These pixels came from outside and may be in use elsewhere, so closing the view leaves them
    // alone, unlike a picture the view made by flattening.
    centred->close();
    EXPECT_TRUE(pixels);
}

TEST_F(StaticViews, FiltersReachBeyondTheContent) {
    const auto square = shell.show(make<SpriteView>(context::DrawSprite::drawRect({0, 0, 20.6, 20}, 0xFF0000, 1)));
    // The width of 20.6 is cut to whole pixels.
    EXPECT_EQ(square->getWidth(), 20);
    square->setFilters({BlurFilter{8, 8}});
    // The blur spreads past the edge, so the bounds have to grow with it, or the soft rim would be
    // cut off. The visible pixels, higher than 20, show that it is really drawn there.
    EXPECT_EQ(square->localBounds(), (BlurFilter{8, 8}.grow({0, 0, 20, 20})));
    EXPECT_GT(onlyPictureOf(*square).visibleBounds()->height, 20);
}

}  // namespace
}  // namespace varnelt::ui
