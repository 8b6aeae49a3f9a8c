/*
 * Builds small SVG and PNG sources in memory, loads them as movies and checks bounds, child lists
 * and single pixels. svg() wraps content in a root element, load() turns the text into a movie or
 * throws, and drawn() paints the movie on a transparent square for reading. The fixture's runtime
 * supplies the loop on which background loads answer. Further tests look at the artwork and
 * rasters that movies share, and at the limits beyond which a source is refused.
 */
#include "platform/movie/movie.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/account.h"
#include "platform/display/bitmap.h"
#include "platform/image/codecs.h"
#include "platform/movie/artwork.h"
#include "platform/movie/shared_raster.h"
#include "platform/text/fonts.h"
#include "platform/text/text_field.h"
#include "support/test_runtime.h"

namespace varnelt {
namespace {

using LoadedMovie = Result<std::shared_ptr<Movie>>;

constexpr Argb RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF;

// The attributes replace the default size instead of adding to it, so a caller that passes only a
// viewBox gets a root without width and height.
std::string svg(const std::string& content, const std::string& attributes = "width='100' height='50'") {
    return "<svg xmlns='http://www.w3.org/2000/svg' " + attributes + ">" + content + "</svg>";
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

std::shared_ptr<Movie> load(const std::string& text) {
    const auto movie = loadMovie(asBytes(text));
    if (!movie) throw std::runtime_error(movie.error().message);
    return *movie;
}

// The square is 120 units wide at each scale, larger than the default page of 100 × 50, so paint
// that spills past the page lands on pixels and is noticed.
BitmapData drawn(const Movie& movie, double scale = 1) {
    BitmapData pixels = *BitmapData::transparent(120 * scale, 120 * scale);
    pixels.draw(movie, {.matrix = Matrix{}.scale(scale)});
    return pixels;
}

class MovieTest : public testing::Test {
protected:
    test::TestRuntime run;
};

TEST_F(MovieTest, TopLevelElementsAreNamedChildrenInTheDeclaredSize) {
    const auto movie =
        load(svg("<title>Bubble</title><defs/>"
                 "<g id='colorBox'><rect id='inner' x='10' y='10' width='10' height='10'/></g>"
                 "<path id='rule' d='M15 30H25' stroke='#00f' stroke-width='2'/>"
                 "<rect id='textBox' x='12' y='11' width='6' height='4' fill='none'/>",
                 "width='100px' height='50' viewBox='10 10 50 25' fill='#f00'"));
    // The title and the empty defs make no children. The view box maps 50 × 25 units at (10, 10)
    // onto 100 × 50, so a coordinate c becomes (c - 10) * 2: the rule's stroke, x 15 to 25 and y
    // 29 to 31, lands on x 10 to 30 and y 38 to 42.
    ASSERT_EQ(movie->numChildren(), 3);
    EXPECT_EQ(movie->localBounds(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(movie->childByName("colorBox")->boundsInParent(), (Rect{0, 0, 20, 20}));
    EXPECT_EQ(movie->childByName("rule")->boundsInParent(), (Rect{10, 38, 20, 4}));
    EXPECT_EQ(movie->childByName("textBox")->boundsInParent(), (Rect{4, 2, 12, 8}));

    // The tint stays with this child of this movie: the rule remains blue, and a new instance is
    // red again.
    movie->childByName("colorBox")->setTint(0x00FF00);
    EXPECT_EQ(drawn(*movie).pixel(10, 10), GREEN);
    EXPECT_EQ(drawn(*movie).pixel(20, 40), BLUE);
    EXPECT_EQ(drawn(*movie->instantiate()).pixel(10, 10), RED);
}

TEST_F(MovieTest, ShowsNothingOutsideItsDeclaredSize) {
    // Even the page's corners, about 56 from the centre, lie within this radius, so the whole page
    // is painted. Unclipped, the circle would also colour canvas beyond 200 × 100 at scale 2.
    const auto movie = load(svg("<circle cx='50' cy='25' r='90'/>"));
    EXPECT_EQ(drawn(*movie, 2).visibleBounds(), (Rect{0, 0, 200, 100}));
    EXPECT_EQ(movie->width(), 100);
    EXPECT_EQ(load(svg(""))->declaredSize(), (Size{100, 50}));
}

TEST_F(MovieTest, DrawsEveryAllowedFeatureAsTheWholeSvgIsDrawn) {
    const std::string text =
        svg("<rect width='50' height='40' rx='9' fill='url(#a)' stroke='url(#b)' stroke-width='5'/>"
            "<g transform='translate(70 20) rotate(30)' opacity='.5'><ellipse rx='20' ry='9' fill='url(#b)'/></g>"
            "<polygon points='30,50 45,95 5,65 55,65 15,95' fill-rule='evenodd' fill='teal'/>"
            "<polygon points='90,50 105,95 65,65 115,65 75,95' fill='currentColor' color='#c60' fill-opacity='.8'/>"
            "<polyline points='20,112 60,108 20,104' fill='none' stroke='red' stroke-width='3' stroke-miterlimit='20'/>"
            "<line x1='70' y1='110' x2='115' y2='110' stroke='#000' stroke-width='4' stroke-dasharray='1 7' "
            "stroke-linecap='round'/>"
            "<defs><linearGradient id='a' x2='1' y2='1'><stop stop-color='red'/><stop offset='1' stop-color='blue'/>"
            "</linearGradient><radialGradient id='b' gradientUnits='userSpaceOnUse' cx='0' cy='0' r='60'>"
            "<stop stop-color='lime'/><stop offset='100%' stop-opacity='.2'/></radialGradient></defs>",
            "width='120' height='120' viewBox='0 0 120 120'");
    const std::vector<Argb> actual = drawn(*load(text), 3).pixels();
    const std::vector<Argb> expected = renderSvg(asBytes(text), 360, 360)->pixels();
    int different = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Colour is weighted by alpha, so that the colour stored in a nearly clear pixel hardly
        // counts: full red at alpha 128 compares as 255 * 128 / 255 = 128, and at alpha 0 as 0.
        const auto channel = [](Argb pixel, int shift) { return int(pixel >> shift & 0xFF) * int(pixel >> 24) / 255; };
        const auto differs = [&](int shift) {
            return std::abs(channel(actual[i], shift) - channel(expected[i], shift)) > 24;
        };
        // A pixel counts once however many of its channels differ. Fewer than 20 of the 360 × 360
        // pixels may be off by more than 24.
        different += std::ranges::any_of(std::array{0, 8, 16, 24}, differs);
    }
    EXPECT_LT(different, 20);
}

TEST_F(MovieTest, ShowsOneFrameAtATimeOverWhatIsNoFrame) {
    const auto movie =
        load(svg("<rect width='100' height='50' fill='#00f'/>"
                 "<g id='frame2'><rect width='10' height='10' fill='#0f0'/></g>"
                 "<g id='frame1'><rect width='20' height='20' fill='#f00'/></g><g id='frame3'/>"));
    EXPECT_EQ(movie->totalFrames(), 3);
    EXPECT_EQ(drawn(*movie).pixel(5, 5), RED);
    movie->gotoFrame(2);
    EXPECT_EQ(drawn(*movie).pixel(5, 5), GREEN);
    // Frame 1 covered this point with its 20-unit square; frame 2 has only 10 units, so the
    // background shows here once frame 1 is gone. The ids decide the order, as frame2 stands first
    // in the source.
    EXPECT_EQ(drawn(*movie).pixel(15, 15), BLUE);
    // A number past the end stops at the last frame. That one is empty and still counts, and a new
    // instance begins at frame 1 whatever frame its source stands on.
    movie->gotoFrame(9);
    EXPECT_EQ(movie->currentFrame(), 3);
    EXPECT_EQ(movie->instantiate()->currentFrame(), 1);
}

TEST_F(MovieTest, APictureIsAMovieWhoseInstancesHaveTheirOwnPixels) {
    const auto movie = *loadMovie(*encodePng(*BitmapData::opaque(30, 20, 0xFF0000)));
    EXPECT_EQ(movie->declaredSize(), (Size{30, 20}));
    EXPECT_EQ(movie->totalFrames(), 1);
    // The source's picture is disposed of before the instance is made, yet the instance draws up
    // to its last corner, so it cannot depend on that bitmap.
    movie->picture().dispose();
    EXPECT_EQ(drawn(*movie->instantiate()).pixel(29, 19), RED);
    EXPECT_FALSE(load(svg(""))->picture());
}

TEST_F(MovieTest, LoadsInTheBackgroundInOrderUnlessCancelled) {
    std::vector<double> widths;
    // A failure is noted as -1, which tells an answer that failed from one that never came. Had
    // the cancelled load answered too, the list would read 30, 100, -1, 100.
    const auto note = [&](LoadedMovie movie) { widths.push_back(movie ? (*movie)->width() : -1); };
    Scope cancelled;
    loadMovie(*encodePng(*BitmapData::opaque(30, 20)), run.pending(note));
    loadMovie(toBytes(svg("")), cancelled.pending(note));
    loadMovie(toBytes("junk"), run.pending(note));
    loadMovie(toBytes(svg("<circle r='5'/>")), run.pending(note));
    cancelled.cancel();
    EXPECT_TRUE(widths.empty());
    run.settle();
    EXPECT_EQ(widths, (std::vector<double>{30, -1, 100}));
}

TEST_F(MovieTest, UnnamedShapesInARowAreOneChildThatPaintsThemInTheirOrder) {
    const auto movie =
        load(svg("<rect width='20' height='20' fill='#f00'/><rect x='10' width='20' height='20' fill='#00f'/>"
                 "<rect id='colorBox' x='40' width='10' height='10' fill='#0f0'/>"
                 "<rect x='60' width='10' height='10'/><g/><rect x='80' width='10' height='10'/>"));
    // A shape with an id ends the run before it, but the empty group does not part the last two
    // squares: they are the child at index 3, spanning x 60 to 90.
    ASSERT_EQ(movie->numChildren(), 4);
    EXPECT_EQ(movie->displayChildren()[0]->boundsInParent(), (Rect{0, 0, 30, 20}));
    EXPECT_EQ(movie->displayChildren()[1]->name(), "colorBox");
    EXPECT_EQ(movie->displayChildren()[3]->boundsInParent(), (Rect{60, 0, 30, 10}));
    const BitmapData pixels = drawn(*movie);
    EXPECT_EQ(pixels.pixel(5, 5), RED);
    // The squares overlap from x 10 to 20, where the later one must win.
    EXPECT_EQ(pixels.pixel(15, 5), BLUE);
    EXPECT_EQ(pixels.pixel(45, 5), GREEN);
    EXPECT_EQ(pixels.pixel(85, 5), 0xFF000000);
}

TEST_F(MovieTest, ArtworkIsReadOnceWhileHeldAndFreedWithItsLastHolder) {
    const std::string art = svg("<rect id='colorBox' width='10' height='10' fill='#f00'/>");
    // Only this weak pointer outlives the block, so the check after it shows that no cache keeps
    // the artwork alive once its holders are gone.
    std::weak_ptr<const Artwork> held;
    {
        const auto first = *sharedArtwork(asBytes(art));
        held = first;
        EXPECT_EQ(*sharedArtwork(asBytes(art)), first);
        EXPECT_NE(*sharedArtwork(asBytes(art + " ")), first);
        EXPECT_FALSE(sharedArtwork(asBytes(svg("<script/>"))));

        // Movies of the same bytes share the parts, and each tints its own.
        const auto red = load(art), green = load(art);
        green->childByName("colorBox")->setTint(0x00FF00);
        EXPECT_EQ(drawn(*red).pixel(5, 5), RED);
        EXPECT_EQ(drawn(*green).pixel(5, 5), GREEN);

        std::vector<std::shared_ptr<const Artwork>> read(8);
        std::vector<std::thread> workers;
        for (auto& each : read) workers.emplace_back([&] { each = *sharedArtwork(asBytes(art)); });
        for (auto& worker : workers) worker.join();
        EXPECT_TRUE(std::ranges::all_of(read, [&](const auto& each) { return each == first; }));
    }
    EXPECT_TRUE(held.expired());
}

TEST_F(MovieTest, ARasterIsSharedOnlyForTheSameArtworkDrawnAlikeForOneAccount) {
    const std::string art = svg("<rect id='colorBox' width='100' height='50' fill='#f00'/>");
    const auto movie = load(art), again = load(art);
    const auto drawShared = [](const DisplayObject& source, double scale = 1) {
        return *platform::drawShared(source, int(100 * scale), int(50 * scale), Matrix{}.scale(scale));
    };
    auto first = drawShared(*movie);
    EXPECT_EQ(first->pixels().pixel(50, 25), RED);
    EXPECT_EQ(drawShared(*again), first);
    EXPECT_NE(drawShared(*again, 2), first);
    again->childByName("colorBox")->setTint(0x00FF00);
    const auto tinted = drawShared(*again);
    EXPECT_NE(tinted, first);
    EXPECT_EQ(tinted->pixels().pixel(50, 25), GREEN);
    {
        // Another picture's account pays for its own.
        const Charging charging(Account::make({.memory = 1 << 30, .work = std::int64_t(1) << 40}));
        EXPECT_NE(drawShared(*movie), first);
    }
    // Pixels may be written to, so a drawing that holds them is never shared.
    Sprite picture;
    picture.addChild(std::make_shared<Bitmap>(*BitmapData::opaque(100, 50, 0xFF0000)));
    // Both results live until the comparison ends, so the second cannot reuse the address of the
    // first and pass for it.
    EXPECT_NE(drawShared(picture), drawShared(picture));

    // Freed with its last holder.
    const BitmapData pixels = first->pixels();
    const std::size_t shared = sharedRasters().count;
    first.reset();
    EXPECT_FALSE(pixels);
    EXPECT_EQ(sharedRasters().count, shared - 1);
}

TEST_F(MovieTest, CountsTheAreaThatItsShapesPaintWithinThePageShapeByShape) {
    // The page is 100 × 50.
    const std::string page = "<rect width='100' height='50' fill='red'/>";
    const std::vector<std::pair<std::string, double>> cases{
        {page, 1},
        {repeated(page, 3), 3},
        {"<rect width='50' height='25'/>", 0.25},
        {"<rect x='50' width='100' height='50'/>", 0.5},
        {"<rect x='200' width='10' height='10'/>", 0},
        // A stroke paints its own bounds beside the fill's.
        {"<rect x='10' y='10' width='20' height='20' stroke='red' stroke-width='2' fill='none'/>", 22.0 * 22 / 5000},
        {"<g>" + page + "</g><rect width='100' height='50' opacity='.5'/>", 2},
    };
    // Each area is clipped to the page and divided by its 5000 square units: 50 × 25 gives 0.25,
    // and the rectangle from x 50 counts only its inner half. Paint that is covered later or half
    // transparent counts in full. The stroke adds 1 unit on each side of 20, hence 22 × 22.
    for (const auto& [content, areas] : cases) {
        EXPECT_NEAR(load(svg(content))->paintedAreas(), areas, 1e-6) << content;
    }
    const auto picture = loadMovie(*encodePng(*BitmapData::opaque(4, 4, 0)));
    ASSERT_TRUE(picture);
    EXPECT_EQ((*picture)->paintedAreas(), 0);
}

TEST_F(MovieTest, RefusesWhatIsDamagedOrHostile) {
    // Left open, so each dash case adds its attributes and closes the tag. Over these 100 units,
    // dashes of .00001 with equal gaps would come to 5,000,000.
    const std::string line = "<path d='M0 0H100' stroke='red' ";
    // The case that is cut short keeps 70 characters, which end one short of the rect tag's
    // closing bracket.
    const std::map<std::string, std::string> cases{
        {"nothing", ""},
        {"cut short", svg("<rect/>").substr(0, 70)},
        {"compressed", "\x1F\x8B\x08"},
        {"another root", "<html width='9' height='9'/>"},
        {"two roots", svg("") + svg("")},
        {"no size", svg("", "viewBox='0 0 9 9'")},
        {"a relative size", svg("", "width='100%' height='100%'")},
        {"a size of NaN", svg("", "width='nan' height='9'")},
        {"a huge size", svg("", "width='99999' height='9'")},
        {"an empty view box", svg("", "width='9' height='9' viewBox='0 0 0 9'")},
        {"an entity", "<!DOCTYPE svg [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>" + svg("<title>&x;</title>")},
        {"a style sheet", "<?xml-stylesheet href='/etc/passwd' type='text/css'?>" + svg("")},
        {"an inner style sheet", svg("<g><?xml-stylesheet href='/etc/passwd' type='text/css'?></g>")},
        {"a script", svg("<script>alert(1)</script>")},
        {"a handler", svg("", "width='9' height='9' onload='alert(1)'")},
        {"an image", svg("<image href='/dev/zero' width='9' height='9'/>")},
        {"an image in a title", svg("<title><image href='/dev/zero'/></title>")},
        {"a prefixed image", svg("<s:image xmlns:s='http://www.w3.org/2000/svg' href='/dev/zero'/>")},
        {"a use of itself", svg("<g id='a'><use href='#a'/></g>")},
        {"a style", svg("<rect style='fill:red'/>")},
        {"an outside paint", svg("<rect fill='url(other.svg#a)'/>")},
        {"a shape as paint", svg("<rect id='a' fill='url(#a)'/>")},
        {"a cycle of gradients", svg("<linearGradient id='a' xlink:href='#b'/><linearGradient id='b' href='#a'/>")},
        {"endless stops", svg("<linearGradient>" + repeated("<stop/>", 100) + "</linearGradient>")},
        {"deep nesting", svg(repeated("<g>", 100'000) + repeated("</g>", 100'000))},
        {"many elements", svg(repeated("<g/>", 6000))},
        {"many bytes", svg(std::string(2 << 20, ' '))},
        {"a huge number", svg("<path d='M0 0A1e30 1 0 1 1 9 9'/>")},
        {"an infinite number", svg("<circle r='1e999'/>")},
        {"scales that multiply", svg("<circle r='9' transform='" + repeated("scale(1e6)", 20) + "'/>")},
        {"tiny dashes", svg(line + "stroke-dasharray='.00001'/>")},
        {"negative dashes", svg(line + "stroke-dasharray='5 -5'/>")},
        {"wide dashes", svg(line + "stroke-dasharray='.01' stroke-width='9000'/>")},
        {"dashes of a tiny pen", svg(line + "stroke-dasharray='5' stroke-width='1e-9'/>")},
        {"a scribble", svg("<path d='M0 0" + repeated("L100 50 0 1", 300) + "'/>")},
        {"endless overdraw", svg(repeated("<rect width='100' height='50' opacity='.1'/>", 240))},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_FALSE(checkMovie(asBytes(text))) << what;
        EXPECT_FALSE(loadMovie(asBytes(text))) << what;
    }
    // The same line with dashes of 5 passes, so the dash cases above are refused for their dashes
    // or pen, not for the line.
    EXPECT_TRUE(checkMovie(asBytes("<?xml version='1.0'?><!-- fine -->" + svg(line + "stroke-dasharray='5'/>"))));
}

TEST_F(MovieTest, OurOwnArtworkSetsTextInTheRegisteredFile) {
    // The host has this family in many weights; only the one that was registered may show.
    const Path file = "/usr/share/fonts/truetype/open-sans/OpenSans-ExtraBold.ttf";
    // The SVG below asks for the family by name and never mentions Heavy, so this file has to
    // answer for it.
    ASSERT_TRUE(Fonts::add("Heavy", *files().read(file)));
    BitmapData expected = *BitmapData::transparent(400, 200);
    expected.draw(TextField({.font = "Heavy", .size = 80}, "minimum"));

    const std::string text = svg("<g font-family='Open Sans'><text y='30' font-size='20'>minimum</text></g>");
    const auto picture = renderSvg(asBytes(text), 400, 200);
    ASSERT_TRUE(picture);
    // Drawing 100 units on 400 pixels scales the font size of 20 to 80, the size of the expected
    // text. Another weight of the family would set the word in another width.
    EXPECT_NEAR(picture->visibleBounds()->width, expected.visibleBounds()->width, 4);
    EXPECT_FALSE(renderSvg(asBytes("<svg"), 10, 10));
}

}  // namespace
}  // namespace varnelt
