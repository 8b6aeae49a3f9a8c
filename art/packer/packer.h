#pragma once

#include <pugixml.hpp>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/bytes.h"
#include "platform/core/result.h"
#include "platform/storage/path.h"

namespace varnelt::packer {

/// Where the packer reads and writes.
struct Roots {
    Path art;     ///< The `art/` folder of the repository.
    Path system;  ///< Where packages keep their data, normally `/usr/share`.
    Path out;     ///< The app folder that is being made.

    Path manifest() const { return art / "manifest.xml"; }
};

/// Ends the packer's run. The message names the source that has to be corrected.
class Failure : public std::runtime_error {
public:
    Failure(const Path& file, const std::string& reason) : std::runtime_error(file.string() + ": " + reason) {}
};

/// The result's value, or a `Failure` that blames `file`.
template <class T>
T orFail(Result<T> result, const Path& file) {
    if (!result) throw Failure(file, result.error().message);
    if constexpr (!std::is_void_v<T>) return *std::move(result);
}

/// The file that a manifest attribute names: "system:fonts/…" lies in an installed package, anything else in `art/`.
/// Fails if there is no such file.
Path locate(const Roots& roots, std::string_view reference);

Bytes readFile(const Path& file);
std::string readText(const Path& file);
pugi::xml_document readXml(const Path& file);
/// Makes missing folders. An interrupted run leaves no half-written file.
void writeFile(const Path& file, ByteView bytes);

/// A dependency file in the form that make and ninja read: `target` depends on every file read so far, apart from
/// those in `roots.out`, which earlier steps made.
std::string dependencies(const Roots& roots, const Path& target);

/// The SVG text of an icon of the icon package, filled with `colour` ("#rrggbb"). Its view box is 16 × 16.
std::string iconSvg(const Roots& roots, std::string_view name, std::string_view colour);

}  // namespace varnelt::packer
