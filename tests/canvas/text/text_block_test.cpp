/*
 * Lays out real text in TextBlock and ConstrainedTextBlock and checks the line bitmaps, their
 * places and their pixels. Each fixture has one helper, lay or fit, that sets format, text and
 * fill and then calls invalidate; outlines are drawn after that. Results are read from the block's
 * children, whose indices change once an outline is there. Sizes are often checked through
 * fontSizeK, the font size over a reference of 90. For text with fixed breaks, steppedSize works
 * out the expected size independently, one pixel at a time.
 */
#include "canvas/text/text_block.h"

#include <gtest/gtest.h>

#include "canvas/text/constrained_text_block.h"
#include "platform/core/arithmetic.h"
#include "platform/movie/movie.h"
#include "support/context/test_context.h"

namespace varnelt::canvas {
namespace {

using document::Fill;
using document::FillType;

int alphaOf(Argb pixel) {
    return int(pixel >> 24);
}

/// Whether the line's ink stays clear of its edges, so that no glyph is cut.
::testing::AssertionResult clearOfEdges(const BitmapData& line) {
    // Any alpha above zero counts, so even a faint antialiased pixel on the outermost row or
    // column fails the line.
    for (int x = 0; x < line.width(); ++x) {
        if (alphaOf(line.pixel(x, 0)) || alphaOf(line.pixel(x, line.height() - 1)))
            return ::testing::AssertionFailure() << "ink on row 0 or the last, at x " << x;
    }
    for (int y = 0; y < line.height(); ++y) {
        if (alphaOf(line.pixel(0, y)) || alphaOf(line.pixel(line.width() - 1, y)))
            return ::testing::AssertionFailure() << "ink on column 0 or the last, at y " << y;
    }
    return ::testing::AssertionSuccess();
}

/// Stripes of four colours, one in each frame, with a hole in the middle of the tile.
std::shared_ptr<Movie> pattern() {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)";
    const std::vector<std::string> colors{"#ff0000", "#00ff00", "#0000ff", "#000000"};
    for (std::size_t frame = 0; frame < colors.size(); ++frame) {
        // Each frame has stripes on rows 0 to 8 and 12 to 20 of its 20, which leaves rows 8 to 12
        // transparent. The groups are numbered from frame1.
        const std::string stripe = "width=\"20\" height=\"8\" fill=\"" + colors[frame] + "\"/>";
        svg += "<g id=\"frame" + std::to_string(frame + 1) + "\"><rect x=\"0\" y=\"0\" " + stripe +
               "<rect x=\"0\" y=\"12\" " + stripe + "</g>";
    }
    return *loadMovie(asBytes(svg + "</svg>"));
}

class TextBlockTest : public ::testing::Test {
protected:
    // The fill comes from the face member, so a test that wants another face has to assign it
    // before calling lay. The same block is used again, and properties set on it directly, such as
    // offsets or leading, stay in force.
    TextBlock& lay(const std::string& text, double size = 40, Point scale = {1, 1}) {
        block->setFormat({.font = "Roboto", .size = size, .color = 0xFF0000});
        block->setText(text);
        block->setInnerScaleX(scale.x);
        block->setInnerScaleY(scale.y);
        block->setFill(face);
        EXPECT_TRUE(bool(block->invalidate()));
        return *block;
    }
    // The index counts children, not lines. Without an outline the two agree; with one, child 0 is
    // the first line's outline and child 1 the first line itself.
    const Bitmap& line(int i) const { return static_cast<const Bitmap&>(*block->displayChildren().at(i)); }

    test::TestContext run;
    Fill face = Fill::plain(0xFF0000);
    std::shared_ptr<TextBlock> block = std::make_shared<TextBlock>();
};

TEST_F(TextBlockTest, LinesStackByTheirHeightAndLeadingAndJustifyOnWholePixels) {
    block->setLeading(0.5);
    lay("Wide line\nab\nmiddle");
    ASSERT_EQ(block->lineCount(), 3);
    const double h0 = line(0).height();
    EXPECT_EQ(line(0).position(), (Point{0, 0}));
    EXPECT_DOUBLE_EQ(line(1).y(), h0 + 0.5 * line(1).height());
    EXPECT_DOUBLE_EQ(line(2).y(), line(1).y() + line(1).height() + 0.5 * line(2).height());

    // Changing the alignment moves the lines at once, with no new invalidate. The first line is
    // the widest, so it stays at 0.
    block->setAlign(TextAlign::Center);
    const double widest = block->linesWidth();
    EXPECT_EQ(line(0).x(), 0);
    EXPECT_EQ(line(1).x(), halve(widest - line(1).width()));
    block->setAlign(TextAlign::Right);
    EXPECT_EQ(line(2).x() + line(2).width(), widest);
}

TEST_F(TextBlockTest, FontAllowancesShiftAndWidenEveryLineAtTheFontsSize) {
    const double plain = lay("Hello", 60).linesWidth();
    const std::optional<Rect> plainInk = line(0).bitmapData().visibleBounds();
    block->offsetX = 15;
    block->offsetW = 30;
    // 60 / 90. The allowances are given for size 90, so here the 30 of width becomes 20 pixels and
    // the 15 of shift becomes 10.
    EXPECT_NEAR(block->fontSizeK(), 0.6667, 1e-4);
    lay("Hello", 60);
    EXPECT_EQ(block->linesWidth(), plain + 20);
    EXPECT_EQ(line(0).bitmapData().visibleBounds()->x, plainInk->x + 10);

    block->offsetX = block->offsetW = 0;
    block->leftSpace = block->rightSpace = 1;
    // A space of 1 on each side adds more than 20 pixels at this size, so these two are not
    // counted in pixels.
    EXPECT_GT(lay("Hello", 60).linesWidth(), plain + 20);
}

TEST_F(TextBlockTest, ABlankLineKeepsItsHeightAndShowsNothing) {
    lay("Top\n\nBottom");
    ASSERT_EQ(block->lineCount(), 3);
    EXPECT_GT(line(1).height(), 30);
    EXPECT_EQ(line(1).bitmapData().visibleBounds(), std::nullopt);
    EXPECT_GT(line(2).y(), line(0).height() + 30);

    for (const double scale : {0.0, 1e-9, std::nan("")}) {
        lay(scale == 0 ? "" : "Pinched away", 40, {scale, scale});
        EXPECT_EQ(block->lineCount(), 1);
        EXPECT_EQ(line(0).bitmapData().size(), (Size{1, 1}));
    }
}

TEST_F(TextBlockTest, GlyphsOfEveryScriptStayInsideTheirLinesAtAnySize) {
    // At 12 the glyphs are drawn at 40 × 12 = 480 pixels, still small enough for the raster scale
    // to stay at 1.
    for (const double scale : {1.0, 12.0}) {
        // Accents above capitals, descenders, an overhanging f and j, right-to-left text and emoji
        // each reach for a different edge of the bitmap.
        lay("Wyjf ÉÅÇ Йёщ\nשלום עולם\n🙂👍 fj", 40, {scale, scale});
        for (int i = 0; i < block->lineCount(); ++i) {
            EXPECT_TRUE(line(i).bitmapData().visibleBounds()) << "line " << i << " at " << scale;
            EXPECT_TRUE(clearOfEdges(line(i).bitmapData())) << "line " << i << " at " << scale;
        }
    }
    EXPECT_EQ(block->rasterScale(), 1);
}

TEST_F(TextBlockTest, LinesTooLargeToHoldAreDrawnSmallerInTheSamePlace) {
    lay("Big", 40, {4, 4});
    block->drawOutline(Fill::plain(0x0000FF), 8);
    const Size size{block->realWidth(), block->realHeight()};
    // Scale and outline are both 100 times those of the first layout, so the reported size should
    // be too, although the bitmaps are held far smaller.
    lay("Big", 40, {400, 400});
    block->drawOutline(Fill::plain(0x0000FF), 800);
    EXPECT_LT(block->rasterScale(), 1);
    for (const auto& child : block->displayChildren()) {
        EXPECT_LE(static_cast<const Bitmap&>(*child).bitmapData().width(), 4096 + 800);
    }
    // The tolerance is the small block's own size, one hundredth of what is expected.
    EXPECT_NEAR(block->realWidth(), size.width * 100, size.width);
    EXPECT_NEAR(block->realHeight(), size.height * 100, size.height);
}

TEST_F(TextBlockTest, AnOutlineLiesEvenlyUnderEachLineAndTheBlockStartsAtTheOrigin) {
    lay("Hi\nthere");
    // Taken before the outline is drawn, because afterwards child 0 is the outline.
    const Rect line0 = line(0).boundsInParent();
    block->drawOutline(Fill::plain(0x0000FF), 20);
    ASSERT_EQ(block->numChildren(), 4);
    const auto& outline = static_cast<const Bitmap&>(*block->displayChildren()[0]);
    EXPECT_EQ(block->localBounds().topLeft(), (Point{0, 0}));
    EXPECT_NEAR(outline.width() - line(1).width(), 20, 1);
    EXPECT_NEAR(line(1).x() - outline.x(), 10, 0.5);
    EXPECT_EQ(line(1).height(), line0.height);

    // The ink grows by half the width on every side: as far to the left of the glyphs as above them.
    const Rect ink = *outline.bitmapData().visibleBounds();
    // Each bitmap measures its ink from its own corner, so the glyphs' bounds are shifted into the
    // outline's coordinates before the two are compared.
    const Rect glyphs = line(1).bitmapData().visibleBounds()->translated(line(1).position() - outline.position());
    EXPECT_NEAR(glyphs.x - ink.x, glyphs.y - ink.y, 1.5);
    EXPECT_NEAR(glyphs.x - ink.x, 10, 1.5);
    // Its edge is soft, not jagged.
    const BitmapData& pixels = outline.bitmapData();
    int rim = 0;
    // Alphas of 0 and 255 both leave a remainder of 0, so this counts only the partly transparent
    // pixels along the ink's top row.
    for (int x = 0; x < pixels.width(); ++x) rim += alphaOf(pixels.pixel(x, int(ink.y))) % 255 != 0;
    EXPECT_GT(rim, 0);

    block->removeOutline();
    EXPECT_EQ(block->numChildren(), 2);
    EXPECT_EQ(line(0).position(), (Point{0, 0}));
    // Removing an outline that is already gone changes nothing.
    block->removeOutline();
    EXPECT_EQ(block->numChildren(), 2);
}

TEST_F(TextBlockTest, ANarrowerOutlineWithoutANewLayoutKeepsTheLinesWhereTheyWere) {
    lay("Hi");
    block->drawOutline(Fill::plain(0x0000FF), 20);
    const double x = line(1).x();
    block->drawOutline(Fill::plain(0x0000FF), 10);
    // Across, the line keeps the inset of about 10 that the outline of 20 gave it. Down, it sits
    // at half the new width, 10 / 2 = 5.
    EXPECT_EQ(line(1).x(), x);
    EXPECT_EQ(line(1).y(), 5);
    block->drawOutline(Fill::plain(0x0000FF), 30);
    // A wider outline needs more room than the lines have kept, so they move again and the block
    // still starts at 0.
    EXPECT_EQ(block->localBounds().x, 0);
}

TEST_F(TextBlockTest, OnlyAFaceBelowNinetyFivePerCentLetsTheOutlineThrough) {
    // The two alphas sit on either side of the limit: at 0.94 the outline is cut away beneath the
    // glyph, and at 0.95 it is left whole.
    for (const auto& [alpha, cut] : {std::pair{0.94, true}, std::pair{0.95, false}}) {
        face.alpha = alpha;
        lay("I", 80);
        block->drawOutline(Fill::plain(0x0000FF), 10);
        const auto& outline = static_cast<const Bitmap&>(*block->displayChildren()[0]);
        const Rect glyph = *line(1).bitmapData().visibleBounds();
        // The glyph's middle is found in the line's bitmap and then moved into the outline's,
        // since the two have different corners.
        const Point middle = glyph.center() + line(1).position() - outline.position();
        EXPECT_EQ(alphaOf(outline.bitmapData().pixel(int(middle.x), int(middle.y))) == 0, cut) << alpha;
        EXPECT_EQ(line(1).alpha(), alpha);
    }
}

TEST_F(TextBlockTest, AHalfTransparentStopFadesTheFaceToWhiteButLetsTheOutlineThrough) {
    Fill gradient = Fill::plain(0);
    gradient.type = FillType::GRADIENT;
    gradient.colorsOriginal = {0x0000FF, 0x0000FF};
    gradient.alphasOriginal = {0.5, 0.5};
    gradient.ratios = {0, 255};
    face = gradient;
    lay("I", 80);
    const Rect glyph = *line(0).bitmapData().visibleBounds();
    const Argb facePixel = line(0).bitmapData().pixel(int(glyph.center().x), int(glyph.center().y));
    EXPECT_EQ(alphaOf(facePixel), 255);
    // Half blue over white gives red 0.5 × 255, about 128, while blue stays at 255. The face pixel
    // itself is opaque.
    EXPECT_NEAR(int(facePixel >> 16 & 0xFF), 128, 2);
    EXPECT_EQ(int(facePixel & 0xFF), 255);

    // An opaque face, so that the alpha read below comes from the outline's gradient and not from
    // a cut made for the face.
    face = Fill::plain(0xFF0000);
    lay("I", 80);
    block->drawOutline(gradient, 10);
    const auto& outline = static_cast<const Bitmap&>(*block->displayChildren()[0]);
    const Argb rim = outline.bitmapData().pixel(2, outline.bitmapData().height() / 2);
    EXPECT_NEAR(alphaOf(outline.bitmapData().pixel(int(outline.width() / 2), outline.bitmapData().height() / 2)), 128,
                2);
    EXPECT_LE(alphaOf(rim), 128);
}

TEST_F(TextBlockTest, APatternFillsEachLineWithWhiteInItsHolesAndAnimatesFromItsLastFrame) {
    face.setPattern(1, pattern(), {});
    lay("Ij\nIj", 60);
    // This reference is read again after each animatePattern, so the test counts on the animation
    // changing the line's own bitmap and not putting new children in its place.
    const BitmapData& pixels = line(0).bitmapData();
    const Rect glyph = *pixels.visibleBounds();
    const int x = int(glyph.x + 3);
    // As fractions of the tile's height, the hole lies between 0.4 and 0.6 and the upper stripe
    // ends at 0.4. So 0.5 reads the hole and 0.36 a stripe.
    const auto colourAt = [&](double fraction) { return pixels.pixel(x, int(pixels.height() * fraction)); };
    EXPECT_EQ(colourAt(0.5), 0xFFFFFFFFu);
    EXPECT_EQ(colourAt(0.36), 0xFF000000u);
    // The first step goes from the last frame, black, to the second, green. Red, the first frame,
    // comes up only after blue and black.
    block->animatePattern();
    EXPECT_EQ(colourAt(0.36), 0xFF00FF00u);
    for (const Argb expected : {0xFF0000FFu, 0xFF000000u, 0xFFFF0000u}) {
        block->animatePattern();
        EXPECT_EQ(colourAt(0.36), expected);
    }
}

class ConstrainedTextBlockTest : public ::testing::Test {
protected:
    // Here size is only where the search starts; invalidate settles the real one. With autofill
    // the words are wrapped to the box, and without it only the typed breaks count.
    ConstrainedTextBlock& fit(const std::string& text, Size box, double start = 30, bool autofill = true) {
        block->setConstraintWidth(box.width);
        block->setConstraintHeight(box.height);
        block->setFormat({.font = "Roboto", .size = start, .color = 0x000000});
        block->setText(text);
        block->setFill(Fill::plain(0x000000));
        block->autofill = autofill;
        EXPECT_TRUE(bool(block->invalidate()));
        return *block;
    }
    const Bitmap& line(int i) const { return static_cast<const Bitmap&>(*block->displayChildren().at(i)); }

    test::TestContext run;
    std::shared_ptr<ConstrainedTextBlock> block = std::make_shared<ConstrainedTextBlock>();
};

TEST_F(ConstrainedTextBlockTest, SpacesShowAsTheyWereTypedAndTrailingTabsGo) {
    fit("a", {400, 100});
    // Widths are copied out at once, because the next fit lays out the same block again.
    const double one = fit("a b", {400, 100}).linesWidth();
    const double two = fit("a  b", {400, 100}).linesWidth();
    const double three = fit("a   b", {400, 100}).linesWidth();
    // Each space ends a word, so three in a row leave two empty words between the letters.
    EXPECT_EQ(block->words(), (std::vector<std::string>{"a", "", "", "b"}));
    EXPECT_GT(two, one);
    EXPECT_NEAR(three - two, two - one, 1);

    fit("a\tb\t\t", {400, 100});
    EXPECT_EQ(block->words(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ConstrainedTextBlockTest, ALongTextShrinksAndWrapsInsideItsBox) {
    const std::string text =
        "When the pizza arrives before you finish telling everyone that you are definitely going to cook tonight, "
        "and nobody is surprised";
    fit(text, {360, 200});
    // Multiplying by 90 turns the factor back into the font size.
    EXPECT_LT(block->fontSizeK() * 90, 30);
    EXPECT_GT(block->lineCount(), 3);
    for (int i = 0; i < block->lineCount(); ++i) EXPECT_LE(line(i).width(), 360);
    EXPECT_LE(block->realHeight(), 200);

    // From above and from below, the search settles on the same size.
    const double found = block->fontSizeK() * 90;
    fit(text, {360, 200}, 8);
    EXPECT_EQ(block->fontSizeK() * 90, found);
}

TEST_F(ConstrainedTextBlockTest, AShortTextGrowsAndAWordWiderThanTheBoxShrinksTheWholeText) {
    fit("Hi", {400, 300});
    EXPECT_GT(block->fontSizeK() * 90, 100);
    EXPECT_LE(block->realHeight(), 300);
    EXPECT_LE(block->realWidth(), 400);

    fit("a Supercalifragilistic b", {200, 300});
    EXPECT_LT(block->fontSizeK() * 90, 30);
    // The long word sets the size for the whole text and fills a line alone, which pushes its
    // neighbours onto lines of their own.
    EXPECT_EQ(block->lineCount(), 3);
}

TEST_F(ConstrainedTextBlockTest, WordsSettleAtOneSizeWhereverTheSearchStartsAndBreakAlikeAtEveryRenderScale) {
    const struct {
        std::string text;
        Size box;
    } cases[] = {
        {"Is this the 8:15?", {180, 120}},
        {"When the pizza arrives before you finish telling everyone that you will cook tonight", {420, 260}},
        {"Hi", {900, 700}},
        {"a Supercalifragilistic b", {150, 400}},
        {"Top\n\nBottom line that is long", {260, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int found = int(fit(c.text, c.box).fontSizeK() * LineBlock::FONT_SIZE_REF);
        const std::vector<std::string> lines = block->lineTexts();
        const double width = block->linesWidth();
        const double height = block->realHeight();
        EXPECT_LE(height, c.box.height);
        // Starts at the bottom, one step to either side of the answer, well above it and far
        // beyond it. The max below keeps found - 1 from reaching 0.
        for (const int start : {1, found - 1, found + 1, 2 * found + 7, 3000}) {
            fit(c.text, c.box, std::max(start, 1));
            EXPECT_EQ(block->fontSizeK() * LineBlock::FONT_SIZE_REF, found) << "from " << start;
        }
        // Drawn larger or smaller, the same lines at the same size, only that much larger.
        for (const double scale : {0.37, 2.5}) {
            block->setRenderScale(scale);
            fit(c.text, c.box);
            EXPECT_EQ(block->lineTexts(), lines) << scale;
            EXPECT_NEAR(block->linesWidth(), width * scale, 2) << scale;
            // Each line may round its height, so the allowance grows with the number of lines; the
            // width needs only a fixed one.
            EXPECT_NEAR(block->realHeight(), height * scale, 2 * block->lineCount()) << scale;
        }
        // The block is shared by all the cases, so the next one has to find it at scale 1 again.
        block->setRenderScale(1);
    }
}

TEST_F(ConstrainedTextBlockTest, ABoxTooSmallForAnySizeDrawsAtSizeOneWithoutFailing) {
    fit("Nothing fits in here at all", {3, 3});
    // Size 1 is the floor: the search stops there even though the text still does not fit.
    EXPECT_EQ(block->fontSizeK() * 90, 1);
    EXPECT_GT(block->lineCount(), 0);
}

TEST_F(ConstrainedTextBlockTest, ABlankLineKeepsItsHeight) {
    fit("Top\n\nBottom", {300, 300}, 30, false);
    ASSERT_EQ(block->lineCount(), 3);
    EXPECT_GT(line(1).height(), 10);
    EXPECT_EQ(line(1).bitmapData().visibleBounds(), std::nullopt);
}

TEST_F(ConstrainedTextBlockTest, FixedBreaksFitTheWidthAndThenTheHeight) {
    fit("A wide line of text\nshort", {300, 400}, 60, false);
    const double fitted = block->fontSizeK() * 90;
    EXPECT_LT(block->realWidth(), 300 + 8);
    fit("A wide line of text\nshort", {300, 400}, 10, false);
    EXPECT_EQ(block->fontSizeK() * 90, fitted);

    fit("A\nB\nC\nD\nE", {300, 100}, 30, false);
    EXPECT_LT(block->realHeight(), 100);
}

/// The size that the text's own lines settle at, searched one pixel at a time in a field of their own.
int steppedSize(const std::string& text, Size box, int start) {
    TextField field;
    field.setWordWrap(false);
    field.setAutoSize(true);
    field.setText(text);
    int size = start;
    int steps = 0;
    const auto setSize = [&] { field.setFormat({.font = "Roboto", .size = double(size), .color = 0x000000}); };
    const auto resize = [&](int by) {
        size += by;
        ++steps;
        setSize();
    };
    // One count covers the width and height loops together. It is tested before each step, so they
    // may take MAX_STEPS + 1 in all.
    const auto mayStep = [&] { return steps <= ConstrainedTextBlock::MAX_STEPS; };
    // Text that never gets too wide, such as an empty one, would otherwise grow until the steps
    // ran out. A box 100 high stops it at 200.
    const int ceiling = std::max(1, int(2 * box.height));
    setSize();
    if (field.textWidth() > box.width) {
        while (field.textWidth() >= box.width && size > 1 && mayStep()) resize(-1);
    } else if (field.textWidth() < box.width) {
        while (field.textWidth() <= box.width && size < ceiling && mayStep()) resize(1);
        // Growing ends one size past the width, so one step is taken back. Text exactly as wide as
        // the box is kept here, whereas the shrinking loop above goes on until it is narrower.
        if (size > 1 && field.textWidth() > box.width) resize(-1);
    }
    while (field.textHeight() >= box.height && size > 1 && mayStep()) resize(-1);
    // The height is dealt with last and can only shrink the text, so a size that already fits the
    // width still does.
    return size;
}

TEST_F(ConstrainedTextBlockTest, FixedBreaksSettleWhereStepsOfOnePixelWould) {
    std::string lines;
    for (int i = 0; i < 300; ++i) lines += "W\n";
    const struct {
        std::string text;
        Size box;
        int start;
    } cases[] = {
        {"Hi", {400, 300}, 30},
        {"Hi", {400, 300}, 290},
        {"A wide line of text\nshort", {300, 400}, 60},
        {"A wide line of text\nshort", {300, 400}, 1},
        {"A\nB\nC\nD\nE", {300, 100}, 30},
        {"Top\n\nBottom", {1200, 2000}, 2},
        {"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm", {90, 900}, 1400},
        {"", {300, 100}, 30},
        {lines, {650, 128}, 30},
        {lines, {650, 1800}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30) + " from " + std::to_string(c.start));
        fit(c.text, c.box, c.start, false);
        EXPECT_EQ(block->fontSizeK() * LineBlock::FONT_SIZE_REF, steppedSize(c.text, c.box, c.start));
    }
    // Many lines of a narrow letter once climbed until the steps ran out, far past what the box could hold.
    fit(lines, {650, 128}, 30, false);
    // 300 lines in 128 pixels leave less than half a pixel for each, so the size ends at the
    // floor.
    EXPECT_EQ(block->fontSizeK() * LineBlock::FONT_SIZE_REF, 1);
}

TEST_F(ConstrainedTextBlockTest, TheFirstLineSitsAtTheFontsOffsetUntilAnOutlineShows) {
    block->offsetY = 45;
    fit("Hello", {400, 100}, 40);
    // The offset is for size 90 as well: text settling at 60 would start 30 pixels down.
    EXPECT_DOUBLE_EQ(line(0).y(), 45 * block->fontSizeK());
    block->drawOutline(Fill::plain(0xFFFFFF), 6);
    EXPECT_EQ(block->localBounds().y, 0);
}

}  // namespace
}  // namespace varnelt::canvas
