/*
 * Finds the folders that the app reads and writes, and looks up device profiles by their exact
 * name. Folders::fromEnvironment starts from the defaults of underHome and replaces single entries
 * where the environment or the user's folder settings name a usable one. Nothing here creates a
 * folder.
 */
#include "platform/host/device.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace varnelt::inline platform {
namespace {

constexpr std::string_view FOLDER_NAME = "varnelt";

/// Beside the executable in a build tree; beside its bin/ once installed.
Path findAppFolder() {
    std::error_code ignored;
    // The link names the executable whatever the working folder is. If it cannot be read the path
    // is empty, and the result becomes a relative one.
    const Path programs = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
    const Path built = programs / "share" / FOLDER_NAME;
    const Path installed = programs.parent_path() / "share" / FOLDER_NAME;
    // For /usr/bin/varnelt the candidates are /usr/bin/share/varnelt and /usr/share/varnelt. The
    // second is taken only if it exists and the first does not; with neither there, the first is
    // answered all the same.
    return std::filesystem::is_directory(installed, ignored) && !std::filesystem::is_directory(built, ignored)
               ? installed
               : built;
}

/// A relative path in such a variable counts as none.
std::optional<Path> folderFrom(const char* variable) {
    const char* value = std::getenv(variable);
    // This also turns away an empty value, whose first character is the terminator.
    if (!value || value[0] != '/') return std::nullopt;
    return Path(value);
}

Path homeFolder() {
    if (const auto home = folderFrom("HOME")) return *home;
    const passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : "/";
}

/// The pictures folder that the user's own folder settings name, as the desktop's `xdg-user-dir PICTURES` reads
/// them: `XDG_PICTURES_DIR="$HOME/Somewhere"` or an absolute path. The home folder itself stands for none.
std::optional<Path> picturesFolderIn(const Path& settings, const Path& home) {
    std::ifstream file(settings);
    constexpr std::string_view KEY = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(file, line);) {
        // Blanks before the key are allowed. A line commented out with "#" does not match, as the
        // key must come first.
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, KEY.size(), KEY) != 0) continue;
        std::string value = line.substr(start + KEY.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        // A lone quote is both the first and the last character, so the length is checked too;
        // without that, the subtraction below would wrap.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
        value = value.substr(1, value.size() - 2);
        Path folder;
        if (value.starts_with("$HOME")) {
            const std::string rest = value.substr(5);
            // "$HOMEwork" is another variable's name, not a folder under home.
            if (!rest.empty() && rest.front() != '/') return std::nullopt;
            // The leading slash has to go: joining home with "/Photos" would give "/Photos" and
            // lose home.
            folder = home / Path(rest).relative_path();
        } else if (value.starts_with('/')) {
            folder = value;
        } else {
            return std::nullopt;
        }
        folder = folder.lexically_normal();
        // Drops a closing slash so that the comparison with home holds: "$HOME/" becomes
        // "/home/ada/", then "/home/ada", and counts as none.
        if (!folder.has_filename()) folder = folder.parent_path();
        if (folder == home.lexically_normal() || folder == "/") return std::nullopt;
        return folder;
    }
    return std::nullopt;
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
            .config = home / ".config" / FOLDER_NAME,
            .pictures = home / "Pictures"};
}

Folders Folders::fromEnvironment() {
    Folders folders = underHome(homeFolder());
    if (const auto data = folderFrom("XDG_DATA_HOME")) folders.storage = *data / FOLDER_NAME;
    if (const auto cache = folderFrom("XDG_CACHE_HOME")) folders.cache = *cache / FOLDER_NAME;
    if (const auto config = folderFrom("XDG_CONFIG_HOME")) folders.config = *config / FOLDER_NAME;
    // The settings lie beside the app's own config folder, as in ~/.config/user-dirs.dirs, so this
    // must follow the line that applies XDG_CONFIG_HOME.
    const Path settings = folders.config.parent_path() / "user-dirs.dirs";
    if (const auto pictures = picturesFolderIn(settings, folders.home)) folders.pictures = *pictures;
    return folders;
}

}  // namespace varnelt::inline platform
