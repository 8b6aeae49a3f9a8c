#include "support/layout_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"
#include "platform/text/text_input.h"

namespace varnelt::test {
namespace {

/// Less than this is rounding, and nobody sees it.
constexpr double SLACK = 1;
/// What lies under covers that let more than this share of it through can still be read: a dim layer over a screen,
/// or a band that the screen's texts show through, hides nothing.
constexpr double MOST_SHOWING_THROUGH = 0.05;

LayoutRules& rulesInForce() {
    static LayoutRules rules;
    return rules;
}

const DisplayObject* displayObjectOf(const Sighting& sighting) {
    return dynamic_cast<const DisplayObject*>(sighting.object.get());
}

bool isText(const Sighting& sighting) {
    if (dynamic_cast<const TextInput*>(sighting.object.get())) return true;
    const DisplayObject* object = displayObjectOf(sighting);
    return object && !dynamic_cast<const Sprite*>(object) && !sighting.label.empty();
}

/// How much of what lies under a view's own drawing it keeps from showing: 1 where it is opaque. A drawing counts as
/// its most opaque fill, a picture as opaque.
double opacityOf(const Sighting& sighting) {
    const DisplayObject* object = displayObjectOf(sighting);
    if (!object) return 1;
    double opacity = 1;
    for (const DisplayObject* each = object; each; each = each->parent()) opacity *= each->alpha();
    const Graphics* graphics = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(sighting.object.get())) graphics = &sprite->graphics();
    if (auto* shape = dynamic_cast<Shape*>(sighting.object.get())) graphics = &shape->graphics();
    if (!graphics || graphics->figures().empty()) return opacity;
    double most = 0;
    for (const Figure& figure : graphics->figures()) {
        const auto* solid = std::get_if<SolidPaint>(&figure.paint);
        most = std::max(most, solid ? solid->alpha : std::holds_alternative<std::monostate>(figure.paint) ? 0 : 1);
    }
    return opacity * most;
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK && inner.right() <= outer.right() + SLACK &&
           inner.bottom() <= outer.bottom() + SLACK;
}

/// Whether the two lie on one another by more than the slack, and where.
std::optional<Rect> overlap(const Rect& a, const Rect& b) {
    const Rect common = a.intersected(b);
    if (common.width <= SLACK || common.height <= SLACK) return std::nullopt;
    return common;
}

bool inside(const DisplayObject& object, const DisplayObject& container) {
    for (const Sprite* parent = object.parent(); parent; parent = parent->parent()) {
        if (parent == &container) return true;
    }
    return false;
}

std::string_view nameOf(LayoutFault::Kind kind) {
    switch (kind) {
        case LayoutFault::Kind::TextOverText: return "text over text";
        case LayoutFault::Kind::TextOverControl: return "text over a control";
        case LayoutFault::Kind::OutsideStage: return "beyond the stage";
        case LayoutFault::Kind::OutsideHolder: return "beyond its panel";
        case LayoutFault::Kind::ScaledPicture: return "picture not at its size";
    }
    return {};
}

std::string describeRect(const Rect& rect) {
    std::ostringstream text;
    text << roundHalfUp(rect.x) << ',' << roundHalfUp(rect.y) << ' ' << roundHalfUp(rect.width) << 'x'
         << roundHalfUp(rect.height);
    return text.str();
}

/// The screen in the order of painting, with where each view's content ends.
class Survey {
public:
    Survey() : sightings_(surveyScreen()) {
        ends_.resize(sightings_.size());
        for (std::size_t i = 0; i < sightings_.size(); ++i) {
            std::size_t end = i + 1;
            while (end < sightings_.size() && sightings_[end].depth > sightings_[i].depth) ++end;
            ends_[i] = end;
            if (const DisplayObject* object = displayObjectOf(sightings_[i])) places_[object] = i;
        }
        // The text inputs lie over the whole stage, after everything else.
        for (std::size_t i = 0; i < sightings_.size(); ++i) {
            if (!displayObjectOf(sightings_[i])) ends_[i] = i + 1;
        }
    }

    std::size_t size() const { return sightings_.size(); }
    const Sighting& operator[](std::size_t i) const { return sightings_[i]; }
    std::size_t end(std::size_t i) const { return ends_[i]; }

    std::optional<std::size_t> placeOf(const DisplayObject& object) const {
        const auto found = places_.find(&object);
        if (found == places_.end()) return std::nullopt;
        return found->second;
    }

    /// Around what shows of a view and its content: without the transparent areas that only take touches.
    Rect visiblePart(std::size_t i) const {
        Rect part;
        for (std::size_t inner = i; inner < end(i); ++inner) {
            const Rect shown = sightings_[inner].drawn.intersected(sightings_[inner].rect);
            if (!shown.empty()) part = part.empty() ? shown : part.united(shown);
        }
        return part;
    }

    /// Whether what is painted after all of `first` and before `second` hides `area` of `first`.
    bool hidden(std::size_t first, std::size_t second, const Rect& area) const {
        double showing = 1;
        for (std::size_t between = end(first); between < second; ++between) {
            const Sighting& cover = sightings_[between];
            if (isText(cover) || cover.drawn.empty()) continue;
            if (within(area, cover.drawn.intersected(cover.rect))) showing *= 1 - opacityOf(cover);
            if (showing <= MOST_SHOWING_THROUGH) return true;
        }
        return false;
    }

private:
    std::vector<Sighting> sightings_;
    std::vector<std::size_t> ends_;
    std::map<const DisplayObject*, std::size_t> places_;
};

void findOverlaps(const Survey& screen, const LayoutRules& rules, std::vector<LayoutFault>& faults) {
    for (std::size_t a = 0; a < screen.size(); ++a) {
        if (!isText(screen[a])) continue;
        const DisplayObject* text = displayObjectOf(screen[a]);
        for (std::size_t b = 0; b < screen.size(); ++b) {
            if (b == a) continue;
            const Sighting& other = screen[b];
            const DisplayObject* object = displayObjectOf(other);
            const bool otherText = isText(other);
            if (otherText ? b < a : !(rules.isControl && object && rules.isControl(*object))) continue;
            // A text belongs to the controls that hold it.
            if (!otherText && text && object && inside(*text, *object)) continue;
            const Rect area = otherText ? other.drawn.intersected(other.rect) : screen.visiblePart(b);
            const auto common = overlap(screen[a].drawn.intersected(screen[a].rect), area);
            if (!common) continue;
            const bool covered = a < b ? screen.hidden(a, b, *common) : screen.hidden(b, a, *common);
            if (covered) continue;
            faults.push_back({otherText ? LayoutFault::Kind::TextOverText : LayoutFault::Kind::TextOverControl,
                              screen[a],
                              other,
                              {}});
        }
    }
}

/// The nearest panel or pop-up around `object`, and its box on the stage.
std::optional<std::pair<std::size_t, Rect>> holderOf(const Survey& screen, const LayoutRules& rules,
                                                     const DisplayObject& object) {
    if (!rules.frameOf) return std::nullopt;
    for (const Sprite* parent = object.parent(); parent; parent = parent->parent()) {
        const auto frame = rules.frameOf(*parent);
        if (!frame) continue;
        // A panel turned a quarter lays its content out along the turned editor, not along its own box, so that box
        // says nothing.
        const Matrix toStage = parent->globalMatrix();
        if (std::abs(std::sin(toStage.rotation())) > 0.5) return std::nullopt;
        const auto place = screen.placeOf(*parent);
        if (!place) return std::nullopt;
        return std::pair{*place, toStage.map(*frame)};
    }
    return std::nullopt;
}

void findOverreach(const Survey& screen, const LayoutRules& rules, std::vector<LayoutFault>& faults) {
    const Rect stageRect{0, 0, double(stage().stageWidth()), double(stage().stageHeight())};
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const Sighting& sighting = screen[i];
        const DisplayObject* object = displayObjectOf(sighting);
        if (sighting.drawn.empty() || !object) continue;
        if (!within(sighting.drawn, stageRect)) faults.push_back({LayoutFault::Kind::OutsideStage, sighting, {}, {}});
        if (const auto holder = holderOf(screen, rules, *object); holder && !within(sighting.drawn, holder->second)) {
            faults.push_back({LayoutFault::Kind::OutsideHolder, sighting, screen[holder->first], holder->second});
        }
    }
}

void findScaledPictures(const Survey& screen, const LayoutRules& rules, std::vector<LayoutFault>& faults) {
    if (!rules.ownSizeOf) return;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const auto* bitmap = dynamic_cast<const Bitmap*>(screen[i].object.get());
        if (!bitmap) continue;
        const auto own = rules.ownSizeOf(bitmap->bitmapData());
        if (!own) continue;
        const Matrix toStage = bitmap->globalMatrix();
        const Rect bounds = bitmap->localBounds();
        // The lengths of its axes on the stage, whichever way it is turned.
        const Size drawn{bounds.width * toStage.scaleX(), bounds.height * toStage.scaleY()};
        if (std::abs(drawn.width - own->width) > SLACK / 2 || std::abs(drawn.height - own->height) > SLACK / 2) {
            faults.push_back({LayoutFault::Kind::ScaledPicture, screen[i], {}, {0, 0, own->width, own->height}});
        }
    }
}

}  // namespace

std::string LayoutFault::describe() const {
    std::ostringstream text;
    text << nameOf(kind) << ": " << describeSighting(view);
    if (view.drawn != view.rect && !view.drawn.empty()) text << " (drawn " << describeRect(view.drawn) << ')';
    switch (kind) {
        case Kind::TextOverText:
        case Kind::TextOverControl: text << " lies on " << describeSighting(*other); break;
        case Kind::OutsideHolder: text << " in " << describeSighting(*other) << " of box " << describeRect(box); break;
        case Kind::ScaledPicture: text << " is " << box.width << 'x' << box.height << " itself"; break;
        case Kind::OutsideStage: break;
    }
    return text.str();
}

void setLayoutRules(LayoutRules rules) {
    rulesInForce() = std::move(rules);
}

const LayoutRules& layoutRules() {
    return rulesInForce();
}

std::vector<LayoutFault> findLayoutFaults(const LayoutRules& rules) {
    const Survey screen;
    std::vector<LayoutFault> faults;
    findOverlaps(screen, rules, faults);
    findOverreach(screen, rules, faults);
    findScaledPictures(screen, rules, faults);
    return faults;
}

std::vector<LayoutFault> unallowedLayoutFaults(const LayoutRules& rules) {
    std::vector<LayoutFault> faults = findLayoutFaults(rules);
    std::erase_if(faults, [&](const LayoutFault& fault) {
        return std::ranges::any_of(rules.allowances,
                                   [&](const LayoutAllowance& allowance) { return allowance.covers(fault); });
    });
    return faults;
}

}  // namespace varnelt::test
