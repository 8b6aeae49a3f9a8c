/*
 * Finds, reads and writes the packer's files, and turns any failure into a Failure that names the
 * file concerned. The text, XML and icon readers all go through readFile, which notes each path in
 * one set for the whole process. The dependency list is built from that set, so it has to be asked
 * for after the step has done its reading, as main does.
 */
#include "packer/packer.h"

#include <filesystem>

#include "platform/storage/file_system.h"

namespace varnelt::packer {
namespace {

/// The files that this run has read, for its dependency file.
std::set<Path>& filesRead() {
    static std::set<Path> files;
    return files;
}

/// A path as make and ninja read it in a dependency file.
std::string escaped(const Path& file) {
    std::string text;
    for (const char c : std::filesystem::absolute(file).lexically_normal().string()) {
        if (c == ' ' || c == '\\' || c == '#') text += '\\';
        if (c == '$') text += '$';
        text += c;
    }
    return text;
}

bool isWithin(const Path& file, const Path& folder) {
    const Path relative = std::filesystem::absolute(file).lexically_normal().lexically_relative(
        std::filesystem::absolute(folder).lexically_normal());
    // Compares whole path components, without touching the disk. Seen from "/app", "/app/x" is "x"
    // and lies within, "/art/x" is "../art/x" and does not; the folder itself gives "." and counts
    // as within.
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

Path locate(const Roots& roots, std::string_view reference) {
    constexpr std::string_view SYSTEM = "system:";
    const bool installed = reference.starts_with(SYSTEM);
    Path file = installed ? roots.system / reference.substr(SYSTEM.size()) : roots.art / reference;
    if (!FileSystem().isFile(file)) {
        throw Failure(file, installed ? "no such file; scripts/setup installs the packages" : "no such file");
    }
    return file;
}

Bytes readFile(const Path& file) {
    filesRead().insert(file);
    return orFail(FileSystem().read(file), file);
}

std::string readText(const Path& file) {
    return std::string(asText(readFile(file)));
}

pugi::xml_document readXml(const Path& file) {
    const Bytes bytes = readFile(file);
    pugi::xml_document document;
    if (const auto parsed = document.load_buffer(bytes.data(), bytes.size()); !parsed) {
        throw Failure(file, std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
    }
    return document;
}

void writeFile(const Path& file, ByteView bytes) {
    orFail(FileSystem().writeAtomically(file, bytes), file);
}

std::string dependencies(const Roots& roots, const Path& target) {
    std::string text = escaped(target) + ":";
    for (const Path& file : filesRead()) {
        if (!isWithin(file, roots.out)) text += " \\\n  " + escaped(file);
    }
    return text + "\n";
}

std::string iconSvg(const Roots& roots, std::string_view name, std::string_view colour) {
    constexpr std::string_view PLACEHOLDER = "currentColor";
    auto svg = readText(locate(roots, "system:bootstrap-icons/svg/" + std::string(name) + ".svg"));
    // The search goes on behind the inserted colour, so the loop ends even if the colour itself
    // contains the placeholder.
    for (auto at = svg.find(PLACEHOLDER); at != std::string::npos; at = svg.find(PLACEHOLDER, at + colour.size())) {
        svg.replace(at, PLACEHOLDER.size(), colour);
    }
    return svg;
}

}  // namespace varnelt::packer
