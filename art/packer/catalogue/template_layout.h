#pragma once

#include <pugixml.hpp>

#include <string>
#include <variant>
#include <vector>

#include "packer/catalogue/bubble.h"
#include "packer/catalogue/kinds.h"

namespace varnelt::packer {

/// Where the user's photo shows: wherever `shape` is opaque.
struct MaskLayer {
    int id = 0;
    BitmapData shape;
};

/// Decoration that the user cannot move.
struct StampLayer {
    int id = 0;
    Artwork artwork;
};

struct CalloutLayer {
    Bubble bubble;
    std::string text;
};

struct Layer {
    std::variant<MaskLayer, StampLayer, CalloutLayer> content;
    Rect box;
    double degrees = 0;  ///< Clockwise about the centre of `box`.

    /// From the layer's own top left corner, unscaled, to the template's pixels.
    Matrix placement() const;
};

/// One of a template's three shapes.
struct TemplateLayout {
    int templateId = 0;
    std::string name;
    /// More than one make the template animated.
    std::vector<BitmapData> backgroundFrames;
    bool jpegBackground = false;
    /// The bottom layer first.
    std::vector<Layer> layers;
};

/// Reads the `<layout>` of a `<template>` that has the shape "square", "portrait" or "landscape".
TemplateLayout readLayout(pugi::xml_node source, const std::string& shape, int templateId, const Packed& packed);

/// The zip that the editor opens.
Bytes packageOf(const TemplateLayout& layout);

/// What the editor first shows of `layout` when it is opened with `photo`.
BitmapData previewOf(const TemplateLayout& layout, const BitmapData& photo);

}  // namespace varnelt::packer
