#include "platform/host/device.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace varnelt::inline platform {
namespace {

constexpr std::string_view FOLDER_NAME = "varnelt";

/// Beside the executable in a build tree; beside its bin/ once installed.
Path findAppFolder() {
    std::error_code ignored;
    const Path programs = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
    const Path built = programs / "share" / FOLDER_NAME;
    const Path installed = programs.parent_path() / "share" / FOLDER_NAME;
    return std::filesystem::is_directory(installed, ignored) && !std::filesystem::is_directory(built, ignored)
               ? installed
               : built;
}

/// A relative path in such a variable counts as none.
std::optional<Path> folderFrom(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/') return std::nullopt;
    return Path(value);
}

Path homeFolder() {
    if (const auto home = folderFrom("HOME")) return *home;
    const passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : "/";
}

}  // namespace

std::optional<DeviceProfile> DeviceProfile::named(std::string_view name) {
    for (const DeviceProfile& profile : {DESKTOP, PHONE, TABLET}) {
        if (profile.name == name) return profile;
    }
    return std::nullopt;
}

Folders Folders::underHome(const Path& home) {
    return {.app = findAppFolder(),
            .home = home,
            .storage = home / ".local/share" / FOLDER_NAME,
            .cache = home / ".cache" / FOLDER_NAME,
            .config = home / ".config" / FOLDER_NAME};
}

Folders Folders::fromEnvironment() {
    Folders folders = underHome(homeFolder());
    if (const auto data = folderFrom("XDG_DATA_HOME")) folders.storage = *data / FOLDER_NAME;
    if (const auto cache = folderFrom("XDG_CACHE_HOME")) folders.cache = *cache / FOLDER_NAME;
    if (const auto config = folderFrom("XDG_CONFIG_HOME")) folders.config = *config / FOLDER_NAME;
    return folders;
}

}  // namespace varnelt::inline platform
