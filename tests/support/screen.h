#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display_object.h"

namespace varnelt::test {

/// Something that is on screen: visible, not wholly transparent, and not clipped away. It may be covered.
struct Sighting {
    /// A display object or a `TextInput`.
    std::shared_ptr<Object> object;
    std::string className;  ///< With its namespaces.
    std::string label;      ///< Each run of white space as one space, and none at the ends.
    std::string image;
    /// Around the part of it that shows, on the stage.
    Rect rect;
    /// The same, but for the stage's edges: where it lies beyond them, it is cut off.
    Rect reach;
    /// What it draws itself, without its children and the stage's edges; empty for a plain container. For a text field,
    /// around its glyphs.
    Rect drawn;
    int depth = 0;
};

/// What a finger is aimed at. Where several things fit, `index` counts them from 0 in reading order, and those that a
/// finger can reach come before those that are covered.
class Target {
public:
    Target(Point position) : kind_(Kind::Position), position_(position) {}
    Target(double x, double y) : Target(Point{x, y}) {}
    /// The whole of a label; line breaks match a space.
    template <std::convertible_to<std::string_view> Text>
    Target(const Text& label, int index = 0) : Target(Kind::Label, std::string(label), index) {}
    Target(const DisplayObject& object) : kind_(Kind::Object), object_(&object) {}

    /// By the name of its artwork, such as "gallery/open-blank".
    static Target image(std::string name, int index = 0) { return {Kind::Image, std::move(name), index}; }
    /// By its exact class, with as many of the namespaces as it takes.
    static Target view(std::string className, int index = 0) { return {Kind::Class, std::move(className), index}; }

    /// All that fit, in the order in which `index` counts.
    std::vector<Sighting> matches() const;
    std::optional<Sighting> find() const;
    /// As the driver's commands spell it.
    std::string describe() const;

private:
    enum class Kind { Position, Label, Image, Class, Object };

    Target(Kind kind, std::string text, int index) : kind_(kind), text_(std::move(text)), index_(index) {}
    bool fits(const Sighting& sighting) const;

    Kind kind_;
    std::string text_;
    int index_ = 0;
    Point position_;
    const Object* object_ = nullptr;
};

/// With its namespaces, without template arguments.
std::string classNameOf(const Object& object);
/// Everything on screen in the order of painting, each container before what it holds.
std::vector<Sighting> surveyScreen();
/// `sightings` in the order in which a target's index counts.
std::vector<Sighting> inCountingOrder(std::vector<Sighting> sightings);
/// Whether a touch at its centre lands on it, or on a container for which it counts.
bool reachable(const Sighting& sighting);
/// One line for each view, label and image on screen.
std::string describeScreen();
/// As `describeScreen` lists it: class, label, image and rectangle.
std::string describeSighting(const Sighting& sighting);

}  // namespace varnelt::test
