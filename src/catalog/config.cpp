/*
 * Builds the paths of the storage folder and the names of package entries. Resolvers that take a
 * gid check it before it becomes part of a name; the relative name then goes to `pathInside` with
 * the folder it has to stay in. An error from either step comes out in the `Result`. The entry
 * builders return plain strings, which are checked when a file resolver passes them to
 * `resolveAssets`.
 */
#include "catalog/config.h"

#include "platform/host/device.h"
#include "platform/storage/file_system.h"

namespace varnelt::catalog {
namespace {

// Drops every leading slash, so "//a.png" becomes "a.png", where `stripLeadingSlash` would leave
// "/a.png".
Result<Path> below(const Path& root, std::string_view path) {
    while (path.starts_with('/')) path.remove_prefix(1);
    return pathInside(root, path);
}

// Takes a name that may already have failed, and hands its error on unchanged.
Result<Path> below(const Path& root, const Result<std::string>& path) {
    return path ? pathInside(root, *path) : path.error();
}

// The gid is checked alone, before it is joined: "my_zumbo/.." would still lie inside the user's
// folder, yet name the whole of it. With the prefix "cutouts/" and the suffix "_t.png", the gid
// "ab12" gives "cutouts/ab12_t.png".
Result<std::string> namedByGid(std::string_view prefix, std::string_view gid, std::string_view suffix = {}) {
    if (!isValidGid(gid)) return Error{ErrorCode::Invalid, "\"" + std::string(gid) + "\" cannot name a file"};
    return std::string(prefix).append(gid).append(suffix);
}

// Ends in a slash so that a file's name can be appended directly: "stamps" and 12 give
// "stamps/12/".
std::string assetFolder(std::string_view kind, int id) {
    return std::string(kind) + "/" + std::to_string(id) + "/";
}

}  // namespace

bool isValidGid(std::string_view gid) {
    // The length is spelled out because the literal holds a NUL. Built from the pointer alone, the
    // view would stop before it, and a gid with a NUL inside would pass.
    constexpr std::string_view SEPARATORS("/\\\0", 3);
    return !gid.empty() && gid != "." && gid != ".." && gid.find_first_of(SEPARATORS) == std::string_view::npos;
}

std::string_view stripLeadingSlash(std::string_view path) {
    return path.starts_with('/') ? path.substr(1) : path;
}

Path Config::resourcesDir() {
    return folders().storage / "resources";
}
Path Config::assetsDB() {
    return resourcesDir() / "assets.db3";
}
Path Config::ugcDB() {
    return resourcesDir() / "ugc.db3";
}
Path Config::assetsDir() {
    return resourcesDir() / "assets";
}
Path Config::ugcDir() {
    return resourcesDir() / "ugc";
}
Path Config::cacheDir() {
    return folders().storage / "cache";
}
Path Config::publicDir() {
    return folders().pictures / PUBLIC_FOLDER;
}
Path Config::shareTempDir() {
    return folders().cache / "qvtmp";
}

Result<Path> Config::resolveAssets(std::string_view path) {
    return below(assetsDir(), path);
}
Result<Path> Config::resolveUGC(std::string_view path) {
    return below(ugcDir(), path);
}
Result<Path> Config::resolveCache(std::string_view path) {
    return below(cacheDir(), path);
}

Result<Path> Config::resolveMyOstrikDir(std::string_view gid) {
    return below(ugcDir(), namedByGid("my_zumbo/", gid));
}

// The picture's own folder is the root here, so a path such as "../other/a.png" is refused
// although it would stay inside the user's folder.
Result<Path> Config::resolveMyOstrik(std::string_view gid, std::string_view path) {
    const auto folder = resolveMyOstrikDir(gid);
    return folder ? below(*folder, path) : folder;
}

Result<Path> Config::resolveCutout(std::string_view gid) {
    return below(ugcDir(), resolveCutoutRelative(gid));
}
Result<Path> Config::resolveCutoutIcon(std::string_view gid) {
    return below(ugcDir(), resolveCutoutIconRelative(gid));
}
// Shipped cutouts have the same relative names as the user's, and differ only in the root.
Result<Path> Config::resolveCutoutPreinstalled(std::string_view gid) {
    return below(assetsDir(), resolveCutoutRelative(gid));
}
Result<Path> Config::resolveCutoutPreinstalledIcon(std::string_view gid) {
    return below(assetsDir(), resolveCutoutIconRelative(gid));
}
Result<std::string> Config::resolveCutoutRelative(std::string_view gid) {
    return namedByGid("cutouts/", gid, ".png");
}
Result<std::string> Config::resolveCutoutIconRelative(std::string_view gid) {
    return namedByGid("cutouts/", gid, "_t.png");
}

std::string Config::resolveStampTemplate(int id, std::string_view path) {
    return assetFolder("stamps", id).append(path);
}
std::string Config::resolveFrameTemplate(int id, std::string_view path) {
    return assetFolder("frames", id).append(path);
}
std::string Config::resolveFontTemp(int id, std::string_view path) {
    return assetFolder("fonts", id).append(path);
}
std::string Config::resolvePatternTemp(int id, std::string_view path) {
    return assetFolder("patterns", id).append(path);
}

// The name of a package entry is also the file's place below the assets folder, so both come from
// one builder.
Result<Path> Config::resolveStamp(int id, std::string_view path) {
    return resolveAssets(resolveStampTemplate(id, path));
}
Result<Path> Config::resolveFrame(int id, std::string_view path) {
    return resolveAssets(resolveFrameTemplate(id, path));
}
Result<Path> Config::resolveFont(int id, std::string_view path) {
    return resolveAssets(resolveFontTemp(id, path));
}
Result<Path> Config::resolvePresetIcon(int id, std::string_view path) {
    return resolveAssets(assetFolder("presets", id).append(path));
}
// Icons lie in a subfolder of the pattern's own folder: 7 and "a.png" give
// "patterns/7/icon/a.png".
Result<Path> Config::resolvePatternIcon(int id, std::string_view path) {
    return resolvePatternSwf(id, "icon/" + std::string(path));
}
Result<Path> Config::resolvePatternSwf(int id, std::string_view path) {
    return resolveAssets(resolvePatternTemp(id, path));
}

}  // namespace varnelt::catalog
