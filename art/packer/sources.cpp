/*
 * Resolves references from the manifest and reads the files behind them as text, XML or icon
 * drawings, using the standard streams and pugixml directly. Nothing is remembered between calls,
 * and a file that is missing, unreadable or malformed ends in a Failure that names it.
 */
#include "packer/sources.h"

#include <fstream>
#include <sstream>

namespace packer {

std::filesystem::path locate(const Folders& folders, std::string_view reference) {
    constexpr std::string_view SYSTEM = "system:";
    const bool installed = reference.starts_with(SYSTEM);
    // "system:fonts/a.ttf" becomes "fonts/a.ttf" below the system folder; without the prefix the
    // reference is taken below the art folder as it stands.
    auto file = installed ? folders.system / reference.substr(SYSTEM.size()) : folders.art / reference;
    if (!std::filesystem::is_regular_file(file)) {
        throw Failure(file, installed ? "no such file; scripts/setup installs the packages" : "no such file");
    }
    return file;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw Failure(file, "cannot be read");
    std::ostringstream text;
    // An empty file sets the fail bit of `text` here, but the result is still the right one, an
    // empty string.
    text << stream.rdbuf();
    return std::move(text).str();
}

pugi::xml_document readXml(const std::filesystem::path& file) {
    pugi::xml_document document;
    if (const auto parsed = document.load_file(file.c_str()); !parsed) {
        throw Failure(file, std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
    }
    return document;
}

std::string iconSvg(const Folders& folders, std::string_view name, std::string_view colour) {
    constexpr std::string_view PLACEHOLDER = "currentColor";
    auto svg = readText(locate(folders, "system:bootstrap-icons/svg/" + std::string(name) + ".svg"));
    for (auto at = svg.find(PLACEHOLDER); at != std::string::npos; at = svg.find(PLACEHOLDER, at + colour.size())) {
        svg.replace(at, PLACEHOLDER.size(), colour);
    }
    return svg;
}

}  // namespace packer
