#include "packer/packer.h"

#include "platform/storage/file_system.h"

namespace varnelt::packer {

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

std::string iconSvg(const Roots& roots, std::string_view name, std::string_view colour) {
    constexpr std::string_view PLACEHOLDER = "currentColor";
    auto svg = readText(locate(roots, "system:bootstrap-icons/svg/" + std::string(name) + ".svg"));
    for (auto at = svg.find(PLACEHOLDER); at != std::string::npos; at = svg.find(PLACEHOLDER, at + colour.size())) {
        svg.replace(at, PLACEHOLDER.size(), colour);
    }
    return svg;
}

}  // namespace varnelt::packer
