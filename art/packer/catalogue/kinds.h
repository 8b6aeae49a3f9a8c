#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>

#include "packer/catalogue/bubble.h"
#include "packer/catalogue/catalogue_writer.h"
#include "packer/catalogue/text_style.h"
#include "packer/packer.h"

namespace varnelt::packer {

/// What has been packed so far, for the kinds that build on others.
struct Packed {
    StyleLibrary styles;
    std::map<int, Bubble> callouts;
    std::map<int, BitmapData> photos;
    int presetCount = 0;
};

/// One line of the manifest on its way into the catalogue.
struct Asset {
    const Roots& roots;
    CatalogueWriter& writer;
    pugi::xml_node line;
    /// The folder of its kind: "stamps".
    std::string kind;
    int id = 0;

    /// The source that an attribute of the line names.
    Path source(const char* attribute = "file") const;
    /// Puts a file into the asset's own folder, and returns its path as rows store it.
    std::string addFile(const std::string& name, Bytes bytes) const;
    /// Adds the asset's row; `values` are all columns but the id.
    void addRow(const std::string& table, SqlParameters values) const;
};

void packPhoto(const Asset& asset, Packed& packed);
void packStamp(const Asset& asset, Packed& packed);
void packFrame(const Asset& asset, Packed& packed);
void packPattern(const Asset& asset, Packed& packed);
void packCutout(const Asset& asset, Packed& packed);

void packFont(const Asset& asset, Packed& packed);
void packPreset(const Asset& asset, Packed& packed);
void packCallout(const Asset& asset, Packed& packed);

void packTemplate(const Asset& asset, Packed& packed);

}  // namespace varnelt::packer
