/*
 * Checks the fonts, the layout and the drawing of text against real font files of the host. Fonts
 * are told apart by the width of a sample text, and drawings by their ink, the sum of the pixels'
 * coverage. Fonts::add registers a file under a name, TextField lays a text out in it, and drawn
 * puts the field on a bitmap with a margin where stray ink would show. FontsTest gives each test
 * its own app folder and runtime, and TextFieldTest adds Roboto so that measures can be stated in
 * numbers. Damaged files are made by changing bytes in the tables of good ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextLayout>
#include <random>

#include "platform/image/bitmap_data.h"
#include "platform/text/emoji_pictures.h"
#include "platform/text/fonts.h"
#include "platform/text/text_field.h"
#include "platform/text/typeface.h"
#include "support/test_runtime.h"

namespace varnelt {
namespace {

using testing::Contains;
using testing::ElementsAre;

// The paths below are relative to this folder, and the tests need these fonts installed there.
const Path SYSTEM_FONTS = "/usr/share/fonts";
const Path ROBOTO = "truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
const Path ROBOTO_BOLD = "truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf";
const Path OPEN_SANS = "truetype/open-sans/OpenSans-Regular.ttf";
const Path LOBSTER = "opentype/lobster/lobster.otf";

Bytes fontFile(const Path& path) {
    return *files().read(SYSTEM_FONTS / path);
}

/// Where the tag of a table stands in the file's directory.
std::size_t recordOf(const Bytes& font, std::string_view tag) {
    // The directory stands at the front of a font file, ahead of the tables, so the first match is
    // the record.
    return asText(font).find(tag);
}

std::size_t tableOf(const Bytes& font, std::string_view tag) {
    std::size_t offset = 0;
    // In a record the tag and a checksum take 8 bytes, and then comes the table's offset, four
    // bytes with the highest first: 00 00 01 2C gives 300.
    for (const std::byte byte : ByteView(font).subspan(recordOf(font, tag) + 8, 4)) offset = offset << 8 | int(byte);
    return offset;
}

double widthOf(const TextFormat& format, const std::string& text = "Hamburgefonstiv") {
    return TextField(format, text).textWidth();
}

BitmapData drawn(const TextField& field, double scale = 1) {
    // The 20 units to spare at the right and bottom catch ink that leaves the field; without them
    // it would be cut off unseen.
    BitmapData pixels = *BitmapData::transparent((field.width() + 20) * scale, (field.height() + 20) * scale);
    pixels.draw(field, {.matrix = Matrix{}.scale(scale)});
    return pixels;
}

/// The covered area, in pixels.
double inkOf(const BitmapData& pixels) {
    double ink = 0;
    // Only the alpha counts, whatever the colour: a pixel half covered adds about 0.5.
    for (const Argb pixel : pixels.pixels()) ink += (pixel >> 24) / 255.0;
    return ink;
}

std::vector<std::string> linesOf(const TextField& field) {
    std::vector<std::string> lines;
    for (const TextLine& line : field.lines()) lines.push_back(line.text);
    return lines;
}

class FontsTest : public testing::Test {
protected:
    void ship(const Path& font, const std::string& name) {
        ASSERT_TRUE(files().copy(SYSTEM_FONTS / font, app.path() / "fonts" / name));
    }

    // Must stand before the runtime, which is built with this folder's path and destroyed before
    // it.
    test::TemporaryFolder app;
    test::TestRuntime run{{.appFolder = app.path()}};
};

TEST_F(FontsTest, TheInterfaceFontsComeFromTheAppFolder) {
    ship(ROBOTO, "Roboto-Regular.ttf");
    // Lobster goes in under the name of the bold file on purpose: its widths are unlike Roboto's,
    // so a match proves that the app folder's file was used.
    ship(LOBSTER, "Roboto-Bold.ttf");
    ship(OPEN_SANS, "OpenSans-Regular.ttf");
    // The same files once more under their own names, to compare the widths with.
    for (const Path& file : {ROBOTO, LOBSTER, OPEN_SANS}) ASSERT_TRUE(Fonts::add(file.stem().string(), fontFile(file)));

    for (const char* name : {"Roboto", "DefaultFont", "_sans", "no such font"}) {
        EXPECT_EQ(widthOf({.font = name}), widthOf({.font = "Roboto-Regular"})) << name;
        EXPECT_EQ(widthOf({.font = name, .bold = true}), widthOf({.font = "lobster"})) << name;
    }
    EXPECT_EQ(widthOf({.font = "Myriad Pro"}), widthOf({.font = "OpenSans-Regular"}));
    EXPECT_NE(widthOf({.font = "Myriad Pro"}), widthOf({.font = "Roboto"}));
    // An unknown name is drawn in the default font, as seen above, but is still not reported as
    // present.
    EXPECT_FALSE(Fonts::has("no such font"));
    EXPECT_THAT(Fonts::names(), testing::IsSupersetOf({"DefaultFont", "Myriad Pro", "lobster"}));
}

TEST_F(FontsTest, TheHostsFontStandsInForAMissingOrDamagedInterfaceFont) {
    // The bold file is damaged and no other is there, so both kinds of fallback are met.
    ASSERT_TRUE(files().writeAtomically(app.path() / "fonts/Roboto-Bold.ttf", asBytes("not a font")));
    EXPECT_TRUE(Fonts::has("_sans"));
    EXPECT_GT(inkOf(drawn(TextField({.size = 30, .bold = true}, "Hello"))), 100);
}

TEST_F(FontsTest, AFileWinsOverTheHostsFontOfTheSameFamilyAndOverAnEarlierFile) {
    ASSERT_TRUE(Fonts::add("Mine", fontFile(ROBOTO)));
    const double before = widthOf({.font = "Mine"});

    Bytes halfSize = fontFile(ROBOTO);
    // The em stands 18 bytes into the head table as two bytes, the higher first. 2048 is 08 00 and
    // 4096 is 10 00, so changing one byte is enough. Twice the units to the em make every advance
    // half as wide, which tells this file from the one added before.
    halfSize[tableOf(halfSize, "head") + 18] = std::byte(4096 >> 8);  // units to the em, in place of 2048
    ASSERT_TRUE(Fonts::add("Mine", halfSize));
    EXPECT_NEAR(widthOf({.font = "Mine"}), before / 2, 0.05);
}

TEST_F(FontsTest, BoldUsesTheBoldFileOrElseThickens) {
    ASSERT_TRUE(Fonts::add("Mine", fontFile(ROBOTO)));
    ASSERT_TRUE(Fonts::add("Heavy", fontFile(ROBOTO_BOLD)));
    const auto ink = [](const char* font, bool bold) {
        return inkOf(drawn(TextField({.font = font, .size = 40, .bold = bold}, "Hello")));
    };
    // Only a regular file is known under this name, so bold must be made from it, with at least a
    // fifth more ink.
    EXPECT_GT(ink("Mine", true), ink("Mine", false) * 1.2);
    // The file is bold already, although it was added as the regular one, and must not be
    // thickened a second time.
    EXPECT_EQ(ink("Heavy", true), ink("Heavy", false));

    ASSERT_TRUE(Fonts::add("Mine", fontFile(ROBOTO_BOLD), FontWeight::Bold));
    // With a true bold file present, the drawing matches that file exactly, so nothing is
    // thickened any more.
    EXPECT_EQ(ink("Mine", true), ink("Heavy", false));
}

TEST_F(FontsTest, ADamagedFileIsRefusedAndChangesNothing) {
    const Bytes good = fontFile(OPEN_SANS);
    ASSERT_TRUE(Fonts::add("Mine", good));
    const double width = widthOf({.font = "Mine"});

    const auto zeroed = [&](std::initializer_list<std::size_t> places) {
        Bytes font = good;
        // Two zero bytes are enough to spoil a table's tag, the size of the em or a count of
        // subtables.
        for (const std::size_t at : places) std::fill_n(font.begin() + at, 2, std::byte(0));
        return font;
    };
    // Zeroing a tag in the directory hides the whole table. For the font without characters the
    // post table is hidden as well, since the glyph names in it are another way to tell which
    // character a glyph stands for.
    const std::map<std::string, Bytes> cases{
        {"empty", {}},
        {"no font", toBytes("<svg width='10' height='10'/>")},
        {"cut in the directory", {good.begin(), good.begin() + 40}},
        {"cut in a table", {good.begin(), good.begin() + good.size() / 2}},
        {"no outlines", zeroed({recordOf(good, "glyf")})},
        {"an em of 0", zeroed({tableOf(good, "head") + 18})},
        {"no characters", zeroed({tableOf(good, "cmap") + 2, recordOf(good, "post")})},
    };
    for (const auto& [what, file] : cases) {
        // One name has a good font already and the other has none: the first must keep its font,
        // and the second must not come into being.
        EXPECT_FALSE(Fonts::add("Mine", file)) << what;
        EXPECT_FALSE(Fonts::add("New", file)) << what;
    }
    EXPECT_FALSE(Fonts::has("New"));
    EXPECT_EQ(widthOf({.font = "Mine"}), width);
}

TEST_F(FontsTest, NoiseInAnyTableNeverCrashes) {
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(1);
    // One font keeps its outlines in glyf and the other in CFF, whose tag is filled up to four
    // characters with a space.
    for (const auto& [path, outlines] : {std::pair(OPEN_SANS, "glyf"), std::pair(LOBSTER, "CFF ")}) {
        const Bytes good = fontFile(path);
        for (const char* tag : {"head", "hhea", "maxp", "OS/2", "cmap", "hmtx", "GSUB", "GPOS", outlines}) {
            Bytes font = good;
            // Six bytes among the first 32 of the table, where its header and counts stand. The
            // place is looked up in the good font, so earlier noise cannot move it.
            for (int i = 0; i < 6; ++i) font[tableOf(good, tag) + random() % 32] = std::byte(random());
            // Refusing the font is fine. One that is accepted must be laid out and drawn, and give
            // finite measures.
            if (!Fonts::add("Noisy", font)) continue;
            const TextField field({.font = "Noisy", .size = 30}, "Waffle é\n😀");
            (*BitmapData::transparent(200, 100)).draw(field);
            EXPECT_TRUE(std::isfinite(field.textWidth() + field.textHeight())) << tag;
        }
    }
}

class TextFieldTest : public FontsTest {
protected:
    // The base class is complete at this point, so the runtime is already there.
    TextFieldTest() { EXPECT_TRUE(Fonts::add("Roboto", fontFile(ROBOTO))); }

    const TextFormat format{.size = 30};
};

TEST_F(TextFieldTest, EveryKindOfBreakEndsALineAndIndicesCountUtf16Units) {
    const TextField field(format, "a😀\r\nb\rc\n\n");
    EXPECT_THAT(linesOf(field), ElementsAre("a😀\n", "b\n", "c\n", "\n", ""));
    std::vector<int> firstIndices;
    for (const TextLine& line : field.lines()) firstIndices.push_back(line.firstIndex);
    // The emoji takes two units and \r\n two more, so the second line starts at 1 + 2 + 2 = 5. The
    // lines show a single \n for each break, yet the indices still count the text as it was given.
    EXPECT_THAT(firstIndices, ElementsAre(0, 5, 7, 9, 10));
    EXPECT_EQ(textLength(field.text()), 10);

    // Outside the text, on the characters of a break and at the very end there is no box to give.
    for (const int index : {-1, 3, 4, 6, 9, 10, 99}) EXPECT_FALSE(field.charBounds(index)) << index;
    EXPECT_EQ(field.charBounds(5)->y, field.lines()[1].y);
    EXPECT_EQ(TextField(format).lines().size(), 1u);
}

TEST_F(TextFieldTest, MeasuresWithTheFontsOwnMetricsAndTrailingSpaces) {
    // Roboto, in 2048ths of the em: "H" 1461, space 508, ascent 2146, descent 555.
    TextField field({.size = 204.8, .leading = 10}, "H \nH");
    // At size 204.8 a unit of the em is a tenth of a pixel. "H " is 1461 + 508 = 1969 units, or
    // 196.9 pixels, with the space at the end counted.
    EXPECT_NEAR(field.textWidth(), 196.9, 0.1);
    EXPECT_NEAR(field.lines()[1].ascent, 214.6, 0.4);
    // A line is 2146 + 555 = 2701 units high, or 270.1 pixels, and the leading comes once, between
    // the two lines.
    EXPECT_NEAR(field.textHeight(), 270.1 + 10 + 270.1, 1);
    EXPECT_NEAR(field.charBounds(1)->x, TextField::GUTTER + 146.1, 0.1);
    EXPECT_NEAR(field.charBounds(1)->width, 50.8, 0.1);
    EXPECT_DOUBLE_EQ(field.width(), field.textWidth() + 4);

    field.setText("H");
    // The field shrinks to the new text by itself. The 4 is the gutter on both sides, and a single
    // line has no leading.
    EXPECT_NEAR(field.width(), 146.1 + 4, 0.1);
    EXPECT_NEAR(field.height(), 270.1 + 4, 0.5);
}

TEST_F(TextFieldTest, WrapsBetweenWordsAndInsideOneThatIsTooLong) {
    TextField field({.size = 30, .align = TextAlign::Right}, "one two three\nmmmmmmmm");
    field.setWordWrap(true);
    // Just wide enough for "one two" without the space after it, so that space has to hang over.
    field.setWidth(widthOf(format, "one two") + 2 * TextField::GUTTER);
    EXPECT_THAT(linesOf(field), ElementsAre("one two ", "three\n", "mmmm", "mmmm"));
    // With wrapping on, a new width breaks the lines differently and does not stretch the field.
    EXPECT_EQ(field.scaleX(), 1);
    EXPECT_NEAR(field.lines()[0].x, TextField::GUTTER, 0.01) << "the space at the break hangs over the edge";
    EXPECT_NEAR(field.lines()[1].x + field.lines()[1].width, field.width() - TextField::GUTTER, 0.01);

    field.setWidth(0);
    // Even with no room at all a line takes one character; otherwise the layout could not get to
    // the end of the text.
    EXPECT_THAT(linesOf(field), Contains("m").Times(8));
}

TEST_F(TextFieldTest, AFixedFieldCutsOffWhatDoesNotFit) {
    TextField field(format, "WWWWWW\nWWWWWW");
    field.setAutoSize(false);
    // Makes sure that there is something to cut off, as the field is only 50 wide.
    ASSERT_GT(field.textWidth(), 100);
    field.setSize(50, 20);
    // Whether a glyph's edge lands in the last column depends on the glyphs; nothing lands past it.
    const Rect ink = *drawn(field).visibleBounds();
    EXPECT_GT(ink.right(), 40);
    EXPECT_LE(ink.right(), 50);
    // The letters are taller than what is left of 20, so the cut goes through them and the ink
    // ends exactly at the edge.
    EXPECT_EQ(ink.bottom(), 20);
}

TEST_F(TextFieldTest, EveryScriptScalesLinearlyAndStaysInItsLine) {
    for (const char* text : {"Minimal text", "Привет", "שלום עולם ", " مرحبا بالعالم", "😀👍🏽"}) {
        SCOPED_TRACE(text);
        const TextField field(format, text);
        const BitmapData small = drawn(field);
        const BitmapData large = drawn(field, 10);
        // Ten times the scale covers a hundred times the area; the allowance is for the soft
        // edges, which weigh more in the small drawing.
        EXPECT_NEAR(inkOf(large) / inkOf(small), 100, 6);
        // So close a match leaves no room for widths rounded to whole pixels at either size.
        EXPECT_NEAR(widthOf({.size = 300}, text), field.textWidth() * 10, 1e-6);

        const Rect ink = *large.visibleBounds();
        const Rect box = Matrix{}.scale(10).map(field.localBounds());
        // The intersection equals the ink only if no ink lies outside the field. The next check
        // keeps the field from passing by being far too wide.
        EXPECT_EQ(ink.intersected(box), ink);
        EXPECT_GT(ink.width, box.width * 0.8);
    }
}

TEST_F(TextFieldTest, ALayoutTriedAtManySizesIsTheOneThatItsLastSizeGivesAfresh) {
    // Fitting lays a text out at size after size; the lines measured once serve them all, and must not drift.
    const std::string longWord(5000, 'W');
    for (const std::string& text : std::vector<std::string>{"W\nW\nW", "one two\tthree \r\n\n  ",
                                                            "שלום עולם\nmixed 😀👍🏽", longWord}) {
        for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
            SCOPED_TRACE(text.substr(0, 20));
            // This one field goes through all the sizes, while a fresh one is made at each size to
            // compare with.
            TextField tried({.size = 30, .align = align}, text);
            tried.setAutoSize(false);
            tried.setSize(400, 300);
            for (const double size : {30.0, 1.0, 77.5, 12.0}) {
                tried.setFormat({.size = size, .align = align, .leading = 2});
                TextField fresh({.size = size, .align = align, .leading = 2}, text);
                fresh.setAutoSize(false);
                fresh.setSize(400, 300);
                ASSERT_EQ(tried.lines().size(), fresh.lines().size());
                for (std::size_t i = 0; i < fresh.lines().size(); ++i) {
                    const TextLine& a = tried.lines()[i];
                    const TextLine& b = fresh.lines()[i];
                    // Compared without tolerance: a layout scaled from the previous size would
                    // gather rounding errors from 30 to 1 to 77.5 to 12 and fail here.
                    EXPECT_EQ(std::tie(a.text, a.firstIndex, a.x, a.y, a.width, a.height, a.ascent, a.descent),
                              std::tie(b.text, b.firstIndex, b.x, b.y, b.width, b.height, b.ascent, b.descent));
                }
                EXPECT_EQ(tried.textWidth(), fresh.textWidth());
                EXPECT_EQ(tried.textHeight(), fresh.textHeight());
                EXPECT_EQ(tried.charBounds(2), fresh.charBounds(2));
            }
            // Wrapping breaks the lines anew at each size.
            tried.setWordWrap(true);
            // The field has been through four sizes unwrapped by now, and none of those lines may
            // be left over.
            tried.setFormat({.size = 90, .align = align});
            TextField wrapped({.size = 90, .align = align}, text);
            wrapped.setAutoSize(false);
            wrapped.setWordWrap(true);
            wrapped.setSize(400, 300);
            EXPECT_EQ(linesOf(tried), linesOf(wrapped));
        }
    }
}

TEST_F(TextFieldTest, ALineHoldsItsGlyphsInAFontThatClaimsTooLittleHeight) {
    ASSERT_TRUE(Fonts::add("Tight", fontFile("opentype/league-spartan/LeagueSpartan-Black.otf")));
    for (const char* text : {"Light jog", "ÉÅç", "😀"}) {
        const TextField field({.font = "Tight", .size = 200}, text);
        const Rect ink = *drawn(field).visibleBounds();
        // One pixel is allowed for soft edges. Ink cut off by the top of the bitmap would start at
        // 0 and fail as well.
        EXPECT_GE(ink.y, TextField::GUTTER - 1) << text;
        EXPECT_LE(ink.bottom(), TextField::GUTTER + field.textHeight() + 1) << text;
    }
}

TEST_F(TextFieldTest, RightToLeftTextStartsAtTheRight) {
    const TextField field(format, "שלום ");
    // Index 0 is the first letter read and so the rightmost one; the space at the end, index 4,
    // lies at the left edge.
    EXPECT_NEAR(field.charBounds(0)->right(), field.width() - TextField::GUTTER, 0.1);
    EXPECT_NEAR(field.charBounds(4)->x, TextField::GUTTER, 0.1);
}

TEST_F(TextFieldTest, LettersTakeTheTextColourAndEmojiKeepTheirOwn) {
    TextField field(format, "H😀");
    // Drawn once before the colour changes, so that anything kept from this drawing would show up
    // in the next.
    drawn(field);
    field.setTextColor(0x0000FF);
    const std::vector<Argb> pixels = drawn(field, 4).pixels();
    // The top 16 bits are alpha and red together, so the first test asks for an opaque pixel with
    // a strong red; much green and little blue make it yellow.
    const auto yellow = [](Argb p) { return p >> 16 > 0xFFE0 && (p >> 8 & 0xFF) > 0xB0 && (p & 0xFF) < 0x70; };
    EXPECT_GT(std::ranges::count(pixels, 0xFF0000FF), 1000);
    EXPECT_GT(std::ranges::count_if(pixels, yellow), 3000);
}

TEST_F(TextFieldTest, AnEmojisPictureIsMadeOnceForTheRunAndAllOfThemKeepWithinTheirBound) {
    const auto yellowIn = [](const BitmapData& pixels) {
        return std::ranges::count_if(pixels.pixels(), [](Argb p) { return p >> 16 > 0xFFE0 && (p & 0xFF) < 0x70; });
    };
    EmojiPictures& pictures = EmojiPictures::instance();
    // The pictures are shared by the whole process, so only the difference from here on is
    // compared.
    const std::size_t before = pictures.madeCount();
    const TextField first(format, "😀😀😀");
    EXPECT_GT(yellowIn(drawn(first, 4)), 3000);
    const std::size_t made = pictures.madeCount() - before;
    EXPECT_GT(made, 0u);
    EXPECT_GT(yellowIn(drawn(TextField({.size = 30}, "x 😀 😀"), 4)), 3000);
    // Another text with the same emoji at the same size must find the picture ready and make none.
    EXPECT_EQ(pictures.madeCount() - before, made);

    // More different ones than the bound holds at their own size: the first are let go, and made again.
    std::string many;
    // 840 code points in a row, with a line break after every 32, which gives 26 full lines and
    // one of 8.
    for (char32_t code = 0x1F300; code < 0x1F300 + 840; ++code) {
        many += QString::fromUcs4(&code, 1).toStdString() + (code % 32 == 31 ? "\n" : "");
    }
    drawn(TextField(format, many));
    EXPECT_LE(pictures.heldBytes(), EmojiPictures::MAX_BYTES);
    // Shows that the store was really filled; staying below the bound would be no feat if it had
    // been emptied.
    EXPECT_GT(pictures.heldBytes(), EmojiPictures::MAX_BYTES / 2);
    // Drawn again after so many others, the first emoji must still appear, whether its picture was
    // kept or made anew.
    EXPECT_GT(yellowIn(drawn(first, 4)), 3000);
}

TEST_F(TextFieldTest, EachGlyphsOutlineIsReadOnceWhetherTheHostHasAFontForItsScriptOrNot) {
    // Hindi, in whatever font the host has for it, and Ol Chiki, for which no host here has one: Qt draws each
    // character of no font as a box, into a picture that it traces again whenever the outline is asked for.
    for (const char* sentence : {"यह एक साधारण वाक्य है। ", "ᱚᱞ ᱪᱤᱠᱤ ᱥᱟᱱᱛᱟᱲᱤ "}) {
        SCOPED_TRACE(sentence);
        std::string text;
        while (textLength(text) < 1500) text += sentence;
        // The count runs on through the process, so the value before is subtracted.
        const std::int64_t before = Typeface::outlinesRead();
        TextField field(format, text);
        field.setWordWrap(true);
        field.setWidth(600);
        EXPECT_GT(inkOf(drawn(field)), 1000);
        // The text repeats one sentence up to 1500 units or more. Reading an outline for every
        // character would go far beyond 60, while reading each different glyph once stays within
        // it.
        EXPECT_LE(Typeface::outlinesRead() - before, 60);
    }
}

TEST_F(TextFieldTest, TextWithEmojiMeasuresAndShapesAsQtDoesItWhole) {
    // It is measured and shaped in pieces, each emoji apart, so that no emoji's picture is read again for every text.
    const Typeface face("Roboto", 400, false, false);
    // The pieces and the whole text may be divided into different runs, so the runs are flattened
    // to glyphs with their x and sorted by x before they are compared.
    const auto placesOf = [](const QList<QGlyphRun>& runs) {
        std::vector<std::pair<quint32, double>> places;
        for (const QGlyphRun& run : runs) {
            for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
                places.emplace_back(run.glyphIndexes()[i], run.positions()[i].x());
            }
        }
        std::ranges::sort(places, {}, &std::pair<quint32, double>::second);
        return places;
    };
    for (const QString& text :
         {QString("a😀b"), QString("😀😀😀"), QString("Hi 👍🏽 there ❤️ 1️⃣ 👨‍👩‍👧 end")}) {
        EXPECT_DOUBLE_EQ(face.measure(text).width, QFontMetricsF(face.font()).horizontalAdvance(text))
            << text.toStdString();
        QTextLayout whole(text, face.font());
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        // Without this flag Qt leaves spaces at the end of a line out of its glyph runs.
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        whole.setTextOption(option);
        whole.beginLayout();
        // Qt creates lines only between beginLayout and endLayout. The line refers to the layout,
        // which therefore has to live until the comparison.
        const QTextLine line = whole.createLine();
        whole.endLayout();
        EXPECT_EQ(placesOf(face.glyphs({text, false})), placesOf(line.glyphRuns())) << text.toStdString();
    }
}

TEST_F(TextFieldTest, SenselessTextAndSizesStillLayOut) {
    // Nine bytes, with the length given because the second is zero: control characters, the byte
    // FF, which is never valid in UTF-8, and the three bytes of the line separator U+2028. None of
    // them may break the line.
    const std::string controls("a\0\t\x1B\xFF\xE2\x80\xA8z", 9);
    EXPECT_EQ(TextField(format, controls).lines().size(), 1u);
    EXPECT_GT(TextField(format, std::string(100'000, 'W')).textWidth(), 0);
    // Zero, negative, huge and not a number at all; wrapping is turned on so that the search for
    // line breaks meets these sizes too.
    for (const double size : {0.0, -5.0, 1e12, double(NAN)}) {
        TextField field({.size = size}, "a 😀");
        field.setWordWrap(true);
        (*BitmapData::transparent(50, 50)).draw(field);
        // A comparison with NaN is false, so this also fails if the height is not a number.
        EXPECT_GE(field.textHeight(), 0) << size;
    }
}

}  // namespace
}  // namespace varnelt
