#pragma once

#include <optional>
#include <string_view>

#include "platform/core/geometry.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// Answers every question about the kind of host.
struct DeviceProfile {
    enum class Kind { Desktop, Phone, Tablet };

    std::string_view name;
    Kind kind;
    Size screen;  ///< In portrait; also the stage's size.
    double dpi;

    constexpr bool isDesktop() const { return kind == Kind::Desktop; }

    static std::optional<DeviceProfile> named(std::string_view name);
};

inline constexpr DeviceProfile DESKTOP{"desktop", DeviceProfile::Kind::Desktop, {540, 960}, 96};
inline constexpr DeviceProfile PHONE{"phone", DeviceProfile::Kind::Phone, {720, 1280}, 320};
inline constexpr DeviceProfile TABLET{"tablet", DeviceProfile::Kind::Tablet, {1200, 1920}, 240};

/// None but `app` need exist yet.
struct Folders {
    Path app;  ///< What was shipped; read only.
    Path home;
    Path storage;
    Path cache;
    Path config;
    /// The user's pictures folder, where a desktop's viewers and file managers look for pictures.
    Path pictures;

    /// The usual places under `home`, whatever the environment says.
    static Folders underHome(const Path& home);
    /// As $HOME and the XDG variables say.
    static Folders fromEnvironment();
};

/// The running app's.
const DeviceProfile& device();
const Folders& folders();

}  // namespace varnelt::inline platform
