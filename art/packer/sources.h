#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace packer {

/// Where the packer reads and writes.
struct Folders {
    std::filesystem::path art;     ///< The `art/` folder of the repository.
    std::filesystem::path system;  ///< Where packages keep their data, normally `/usr/share`.
    std::filesystem::path out;     ///< The app folder that is being made.
};

/// Ends the packer's run. The message names the source that has to be corrected.
class Failure : public std::runtime_error {
public:
    Failure(const std::filesystem::path& file, const std::string& reason)
        : std::runtime_error(file.string() + ": " + reason) {}
};

/// The file that a manifest attribute names: "system:fonts/…" lies in an installed package, anything else in `art/`.
/// Fails if there is no such file.
std::filesystem::path locate(const Folders& folders, std::string_view reference);

std::string readText(const std::filesystem::path& file);
pugi::xml_document readXml(const std::filesystem::path& file);

/// The SVG text of an icon of the icon package, filled with `colour` ("#rrggbb"). Its view box is 16 × 16.
std::string iconSvg(const Folders& folders, std::string_view name, std::string_view colour);

}  // namespace packer
