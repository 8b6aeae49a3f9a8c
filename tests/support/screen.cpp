/*
 * Works out what is on the stage by walking the display tree, and resolves a `Target` against the
 * result. `surveyScreen` runs `survey` on each child of the stage and then adds the native text
 * inputs. `Target::matches` filters that list with `fits` and orders it by `inCountingOrder`, and
 * `Target::find` picks one by index. `describeScreen` prints the same survey as indented lines.
 * Rectangles are in stage coordinates, and nothing is kept between calls, so a sighting describes
 * the moment of its survey.
 */
#include "support/screen.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <ranges>
#include <sstream>

#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/display/stage.h"
#include "platform/input/hit_test.h"
#include "platform/text/text_field.h"
#include "platform/text/text_input.h"
#include "platform/text/text_overlay.h"

namespace varnelt::test {
namespace {

std::string withoutNamespaces(const std::string& className) {
    // Without a colon `rfind` gives `npos`, and adding 1 wraps to 0, so the whole name is kept.
    return className.substr(className.rfind(':') + 1);
}

std::string withSingleSpaces(const std::string& text) {
    std::istringstream words(text);
    std::string joined;
    for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

std::string imageNameOf(const DisplayObject& object) {
    if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object)) return bitmap->bitmapData().name();
    if (const auto* slices = dynamic_cast<const NineSliceBitmap*>(&object)) return slices->bitmapData().name();
    return {};
}

Rect stageRect() {
    return {0, 0, double(stage().stageWidth()), double(stage().stageHeight())};
}

// What a `survey` call hands up to its parent: both are cut by masks and scroll rectangles, but
// only `onStage` by the stage's edges.
struct Shown {
    Rect onStage;
    Rect reach;
};

// Empty parts are passed over, and an empty `shown` is replaced instead of united, so the position
// of an empty rectangle never stretches the result.
void include(Rect& shown, const Rect& part) {
    if (!part.empty()) shown = shown.empty() ? part : shown.united(part);
}

// No clip means no limit, unlike an empty clip, which cuts everything away.
Rect clipped(const std::optional<Rect>& clip, const Rect& rect) {
    return clip ? clip->intersected(rect) : rect;
}

// One gradient stop with some alpha is enough. A bitmap paint counts without a look at its pixels.
bool shows(const Paint& paint) {
    if (const auto* solid = std::get_if<SolidPaint>(&paint)) return solid->alpha > 0;
    if (const auto* gradient = std::get_if<GradientPaint>(&paint)) {
        return std::ranges::any_of(gradient->stops, [](const GradientStop& stop) { return stop.alpha > 0; });
    }
    return std::holds_alternative<BitmapPaint>(paint);
}

/// Around the figures that show, strokes included; a fill of alpha 0 only takes touches.
std::optional<Rect> visibleDrawing(const Graphics& graphics) {
    std::optional<Rect> around;
    for (const Figure& figure : graphics.figures()) {
        const bool stroked = figure.stroke && figure.stroke->alpha > 0;
        if (!stroked && !shows(figure.paint)) continue;
        // A stroke lies half on each side of its outline: one 4 wide widens the box by 2 on every
        // side.
        const double half = stroked ? figure.stroke->width / 2 : 0;
        Rect box = figure.box.inflated(half, half);
        if (figure.kind == Figure::Kind::Polygon || figure.kind == Figure::Kind::Polyline) {
            // The points decide the box here, not `figure.box`. The optional marks the first
            // point, so dots without size are still united, where `include` would drop an empty
            // rectangle. Points 0,0 and 10,0 with a stroke of 2 give a box from -1,-1 to 11,1.
            std::optional<Rect> points;
            for (const Point& point : figure.points) {
                const Rect dot{point.x, point.y, 0, 0};
                points = points ? points->united(dot) : dot;
            }
            if (points) box = points->inflated(half, half);
        }
        around = around ? around->united(box) : box;
    }
    return around;
}

/// Around the lines' glyphs, which may reach beyond a field that does not size itself.
Rect inkOf(const TextField& field) {
    Rect ink;
    for (const TextLine& line : field.lines()) {
        if (line.width > 0) include(ink, {line.x, line.y, line.width, line.height});
    }
    return ink;
}

/// A small picture without a pixel that shows, which only takes touches. Larger ones are not looked at.
bool transparent(const DisplayObject& object) {
    constexpr int MOST_PIXELS = 256 * 256;
    const auto* bitmap = dynamic_cast<const Bitmap*>(&object);
    if (!bitmap) return false;
    const BitmapData pixels = bitmap->bitmapData();
    // The order matters: the size is tested before `visibleBounds`, so large pictures are not
    // scanned. A picture of 256×256 still is, while one of 257×256 counts as showing.
    return pixels && pixels.width() * pixels.height() <= MOST_PIXELS && !pixels.visibleBounds();
}

Graphics* graphicsOf(DisplayObject& object) {
    if (auto* sprite = dynamic_cast<Sprite*>(&object)) return &sprite->graphics();
    if (auto* shape = dynamic_cast<Shape*>(&object)) return &shape->graphics();
    return nullptr;
}

/// Appends what shows of `object` (without a clip, to the edges of the world), and returns the rectangles around it.
Shown survey(DisplayObject& object, std::optional<Rect> clip, int depth, std::vector<Sighting>& sightings) {
    // Returning here leaves out the children too. A mask object is not a sighting itself; it only
    // limits the object that it masks, below.
    if (!object.visible() || object.alpha() == 0 || object.isMask()) return {};
    const Matrix toStage = object.globalMatrix();
    // Clips add up on the way down, each cut with the one inherited from the parent. A mask counts
    // by the rectangle of its bounds, not by its shape.
    if (object.scrollRect()) clip = clipped(clip, toStage.map(*object.scrollRect()));
    if (object.mask()) clip = clipped(clip, object.maskMatrix().then(toStage).map(object.mask()->localBounds()));

    // The entry goes in before the children's so that a container precedes its contents, and its
    // rectangles are filled in afterwards. It is kept as an index because the children's
    // `push_back` calls may move the vector's elements.
    const std::size_t place = sightings.size();
    sightings.push_back({object.shared_from_this(), classNameOf(object), withSingleSpaces(object.label()),
                         imageNameOf(object), Rect{}, Rect{}, Rect{}, depth});
    Shown shown;
    const auto add = [&](const Rect& part) {
        include(shown.reach, part);
        include(shown.onStage, stageRect().intersected(part));
    };
    if (const auto* field = dynamic_cast<const TextField*>(&object)) {
        if (const Rect ink = inkOf(*field); !ink.empty()) sightings[place].drawn = clipped(clip, toStage.map(ink));
    } else if (const Graphics* graphics = graphicsOf(object)) {
        if (const auto drawing = visibleDrawing(*graphics))
            sightings[place].drawn = clipped(clip, toStage.map(*drawing));
    } else if (!transparent(object)) {
        // With a scroll rectangle, `clip` was set above and is already that rectangle cut by the
        // outer clips, so dereferencing it is sound and the content's full size does not matter.
        sightings[place].drawn = object.scrollRect() ? *clip : clipped(clip, toStage.map(object.localBounds()));
    }
    if (auto* container = dynamic_cast<Sprite*>(&object)) {
        // All figures count here, also those of alpha 0 that `visibleDrawing` leaves out. A touch
        // area thus gives its container a `rect`, though `drawn` stays empty.
        if (const auto drawing = container->graphics().bounds()) add(clipped(clip, toStage.map(*drawing)));
        for (const auto& child : container->displayChildren()) {
            const Shown part = survey(*child, clip, depth + 1, sightings);
            include(shown.reach, part.reach);
            include(shown.onStage, part.onStage);
        }
    } else {
        add(object.scrollRect() ? *clip : clipped(clip, toStage.map(object.localBounds())));
    }
    sightings[place].rect = shown.onStage;
    sightings[place].reach = shown.reach;
    // Nothing of it lies on the stage, so no child's part does either, and their entries are
    // already gone. `reach` is still returned, so the parent's extends over children beyond the
    // edge.
    if (shown.onStage.empty()) sightings.resize(place);
    return shown;
}

// Anything that is not a display object, such as a text input, gives false on either side.
bool holds(const Object& outer, const Object& inner) {
    const auto* container = dynamic_cast<const Sprite*>(&outer);
    const auto* content = dynamic_cast<const DisplayObject*>(&inner);
    return container && content && container->contains(*content);
}

bool reachableAt(const Sighting& sighting, Point point) {
    const auto& showing = textOverlay().showing();
    // Text inputs are asked before the display tree, the last one showing first. The first whose
    // viewport contains the point takes the touch, so whatever lies beneath it is not reachable
    // there.
    for (auto input = showing.rbegin(); input != showing.rend(); ++input) {
        if ((*input)->viewport().contains(point)) return *input == sighting.object.get();
    }
    const auto target = touchTargetAt(point);
    // Containment counts both ways: a label is reached when the button around it takes the touch,
    // and a container when something inside it does.
    return target == sighting.object || holds(*sighting.object, *target) || holds(*target, *sighting.object);
}

bool partlyReachable(const Sighting& sighting) {
    const Rect& rect = sighting.rect;
    // Tries nine points, the centre first, so that something small over the middle does not make
    // it count as covered. For 100×40 at 0,0 the first three are 50,20, then 50,6 and 50,34.
    for (const double across : {0.5, 0.15, 0.85}) {
        for (const double down : {0.5, 0.15, 0.85}) {
            if (reachableAt(sighting, {rect.x + across * rect.width, rect.y + down * rect.height})) return true;
        }
    }
    return false;
}

/// A row is whatever starts above the middle of its highest member.
void sortInReadingOrder(std::vector<Sighting>::iterator begin, std::vector<Sighting>::iterator end) {
    const auto byY = [](const Sighting& a, const Sighting& b) { return a.rect.y < b.rect.y; };
    const auto byX = [](const Sighting& a, const Sighting& b) { return a.rect.x < b.rect.x; };
    // Sorting by y first makes each row a contiguous run, and stability keeps the order of
    // painting among equals.
    std::stable_sort(begin, end, byY);
    for (auto row = begin; row != end;) {
        const double middle = row->rect.center().y;
        // With a highest member at y 10 and 40 high, the middle is 30: one starting at 29 joins
        // the row, one at 30 opens the next. The search starts at `row + 1`, so the loop advances
        // even when a member has no height.
        const auto next = std::find_if(row + 1, end, [&](const auto& s) { return s.rect.y >= middle; });
        std::stable_sort(row, next, byX);
        row = next;
    }
}

bool worthListing(const Sighting& sighting) {
    const Object& object = *sighting.object;
    const std::type_info& type = typeid(object);
    // The comparison is with the exact dynamic type, so a class derived from one of these four is
    // always listed, and a plain one only with a label or an image.
    const bool plain =
        type == typeid(Sprite) || type == typeid(Shape) || type == typeid(Bitmap) || type == typeid(NineSliceBitmap);
    return !plain || !sighting.label.empty() || !sighting.image.empty();
}

}  // namespace

std::string classNameOf(const Object& object) {
    // `__cxa_demangle` allocates its result with `malloc`, hence `std::free`. When it fails it
    // returns null, and the mangled name serves instead.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, nullptr), std::free);
    const std::string full = name ? name.get() : typeid(object).name();
    return full.substr(0, full.find('<'));
}

std::vector<Sighting> surveyScreen() {
    std::vector<Sighting> sightings;
    for (const auto& child : stage().displayChildren()) survey(*child, std::nullopt, 0, sightings);
    // The inputs come last, as they lie above the display tree in `reachableAt`. Their sightings
    // must not be used after the input is gone.
    for (TextInput* input : textOverlay().showing()) {
        // An input need not be held by a shared pointer, so this one owns nothing.
        const std::shared_ptr<Object> borrowed(std::shared_ptr<Object>(), input);
        const Rect rect = stageRect().intersected(input->viewport());
        if (!rect.empty())
            sightings.push_back({borrowed,
                                 classNameOf(*input),
                                 // An empty box reads as the hint that it shows.
                                 withSingleSpaces(input->text().empty() ? input->style().hint : input->text()),
                                 {},
                                 rect,
                                 input->viewport(),
                                 input->viewport()});
    }
    return sightings;
}

std::vector<Sighting> inCountingOrder(std::vector<Sighting> sightings) {
    // Reachable sightings move to the front and each part is sorted by itself, so a covered one at
    // the top left still counts after the last reachable one.
    const auto covered = std::stable_partition(sightings.begin(), sightings.end(), partlyReachable);
    sortInReadingOrder(sightings.begin(), covered);
    sortInReadingOrder(covered, sightings.end());
    return sightings;
}

bool reachable(const Sighting& sighting) {
    // Stricter than the test for the counting order: with its centre covered and an edge free, a
    // sighting counts among the reachable ones there but is not reachable here.
    return reachableAt(sighting, sighting.rect.center());
}

std::string describeScreen() {
    std::ostringstream lines;
    // The depths of the listed containers around the current sighting. Indentation follows its
    // size, not the depth: with depth 0 listed, 1 left out and 2 listed, the last is indented by
    // two spaces, not four.
    std::vector<int> listedDepths;
    for (const Sighting& sighting : surveyScreen()) {
        while (!listedDepths.empty() && listedDepths.back() >= sighting.depth) listedDepths.pop_back();
        // This comes after the popping, so that an unlisted sighting also closes the branches
        // before it, and its children are not indented under a neighbour.
        if (!worthListing(sighting)) continue;
        lines << std::string(2 * listedDepths.size(), ' ') << describeSighting(sighting) << '\n';
        listedDepths.push_back(sighting.depth);
    }
    return lines.str();
}

std::string describeSighting(const Sighting& sighting) {
    std::ostringstream line;
    line << withoutNamespaces(sighting.className);
    if (!sighting.label.empty()) line << " \"" << sighting.label << '"';
    if (!sighting.image.empty()) line << " @" << sighting.image;
    const Rect& rect = sighting.rect;
    line << ' ' << roundHalfUp(rect.x) << ',' << roundHalfUp(rect.y) << ' ' << roundHalfUp(rect.width) << 'x'
         << roundHalfUp(rect.height);
    return line.str();
}

std::vector<Sighting> Target::matches() const {
    if (kind_ == Kind::Position) {
        // A position off the stage matches nothing. Otherwise the one match has a rectangle
        // without size, whose centre is the very point given.
        if (!stageRect().contains(position_)) return {};
        return {{.object = touchTargetAt(position_), .rect = Rect::spanning(position_, position_)}};
    }
    std::vector<Sighting> found;
    // The survey puts containers before their contents, so comparing with the last match is enough
    // to let an inner label replace the same label around it.
    for (Sighting& sighting : surveyScreen()) {
        if (!fits(sighting)) continue;
        // A button and the text inside it are one thing to the user.
        if (kind_ == Kind::Label && !found.empty() && holds(*found.back().object, *sighting.object)) found.pop_back();
        found.push_back(std::move(sighting));
    }
    return inCountingOrder(std::move(found));
}

std::optional<Sighting> Target::find() const {
    const std::vector<Sighting> found = matches();
    // An index out of range, negative included, finds nothing; `std::ssize` keeps the comparison
    // signed.
    if (index_ < 0 || index_ >= std::ssize(found)) return std::nullopt;
    return found[index_];
}

std::string Target::describe() const {
    std::ostringstream text;
    switch (kind_) {
        case Kind::Position: text << position_.x << ' ' << position_.y; break;
        case Kind::Label: text << '"' << text_ << '"'; break;
        case Kind::Image: text << '@' << text_; break;
        case Kind::Class: text << text_; break;
        case Kind::Object: text << "the given " << withoutNamespaces(classNameOf(*object_)); break;
    }
    // Index 0 is left out except for a class, which is always spelled with its number, as in
    // `Button 0`.
    if (index_ != 0 || kind_ == Kind::Class) text << ' ' << index_;
    return text.str();
}

bool Target::fits(const Sighting& sighting) const {
    switch (kind_) {
        // Both sides have their white space reduced, so "Play\nnow" fits "Play now". The test for
        // empty keeps an empty text from matching everything unlabelled.
        case Kind::Label: return !sighting.label.empty() && sighting.label == withSingleSpaces(text_);
        case Kind::Image: return !sighting.image.empty() && sighting.image == text_;
        // The leading colons make only whole name parts match: "Button" fits "varnelt::Button" but
        // not "varnelt::IconButton".
        case Kind::Class: return ("::" + sighting.className).ends_with("::" + text_);
        // A given object matches by identity. Positions do not get here, since `matches` answers
        // them before its survey.
        default: return sighting.object.get() == object_;
    }
}

}  // namespace varnelt::test
