/*
 * Walks the manifest's catalogue kind by kind, hands each line to the pack function of its kind,
 * and writes the result once the last line has passed. The lines share one CatalogueWriter, which
 * gathers files and rows, and one Packed, through which later kinds reach what earlier ones made.
 */
#include "packer/catalogue/catalogue.h"

#include <algorithm>
#include <array>

#include "packer/catalogue/kinds.h"
#include "packer/catalogue/source.h"
#include "platform/core/arithmetic.h"

namespace varnelt::packer {
namespace {

struct Kind {
    std::string_view list;  ///< Its list in the manifest, and its folder in the archive.
    // The element name that entries of the list must have.
    std::string_view line;
    void (*pack)(const Asset&, Packed&);
};

/// Each kind comes after those that it can refer to.
constexpr std::array KINDS{
    Kind{"photos", "photo", packPhoto},          Kind{"stamps", "stamp", packStamp},
    Kind{"frames", "frame", packFrame},          Kind{"cutouts", "cutout", packCutout},
    Kind{"patterns", "pattern", packPattern},    Kind{"fonts", "font", packFont},
    Kind{"presets", "preset", packPreset},       Kind{"callouts", "callout", packCallout},
    Kind{"templates", "template", packTemplate},
};

/// The file to name when something is wrong with `line`: its source, or the manifest when it has no single one.
Path culpritOf(pugi::xml_node line, const Roots& roots) {
    const pugi::xml_attribute file = line.attribute("file");
    return file ? locate(roots, file.value()) : roots.manifest();
}

}  // namespace

Path Asset::source(const char* attribute) const {
    return locate(roots, textAttribute(line, attribute));
}

std::string Asset::addFile(const std::string& name, Bytes bytes) const {
    // The file "icon.png" of stamp 205 comes back as "/stamps/205/icon.png".
    return writer.addFile(kind + "/" + std::to_string(id) + "/" + name, std::move(bytes));
}

void Asset::addRow(const std::string& table, SqlParameters values) const {
    values.emplace("id", id);
    writer.addRow(table, values);
}

void packCatalogue(pugi::xml_node catalogue, const Roots& roots) {
    for (const pugi::xml_node list : catalogue.children()) {
        // The loop below looks lists up by name, so a misspelt one would be passed over in silence
        // if it were not caught here.
        if (std::ranges::find(KINDS, list.name(), &Kind::list) == KINDS.end()) {
            throw Failure(culpritOf(catalogue, roots), "the catalogue has no <" + std::string(list.name()) + ">");
        }
    }

    CatalogueWriter writer;
    Packed packed;
    for (const Kind& kind : KINDS) {
        const std::string list(kind.list);
        // The order of KINDS decides, not the order of the lists in the manifest. Within a list,
        // lines keep their order.
        for (const pugi::xml_node line : catalogue.child(list.c_str()).children()) {
            blaming(culpritOf(line, roots), [&] {
                if (line.name() != kind.line) throw Defect("<" + std::string(line.name()) + "> is among the " + list);
                const int id = toInt(numberAttribute(line, "id"));
                // Claimed before packing, so that a taken id stops the line before it adds files
                // or rows.
                writer.claim(id);
                kind.pack({roots, writer, line, list, id}, packed);
            });
        }
    }
    writer.write(roots);
}

}  // namespace varnelt::packer
