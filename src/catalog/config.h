#pragma once

#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/storage/path.h"

namespace varnelt::catalog {

/// Whether `gid` can name a saved picture or a cutout: it is one plain path component, of any characters.
bool isValidGid(std::string_view gid);

/// `path` without one leading "/": how a stored path becomes the name of a package's entry.
std::string_view stripLeadingSlash(std::string_view path);

/// The same, for a caller that names the helper by its class.
struct StripSlash {
    static std::string_view stripLeadingSlash(std::string_view path) { return catalog::stripLeadingSlash(path); }
};

/// The layout of the storage folder and of template packages.
///
/// Gids and stored paths can come from a server or a package. The resolvers refuse a gid that is not valid, and a
/// path that is empty or would leave its folder.
struct Config {
    static constexpr std::string_view PUBLIC_FOLDER = "Varnelt";

    static Path resourcesDir();
    static Path assetsDB();
    static Path ugcDB();
    static Path assetsDir();
    static Path ugcDir();
    static Path cacheDir();
    /// Where every save puts a plain copy of its picture: "Varnelt" in the user's pictures folder.
    static Path publicDir();
    /// Where a picture is copied to be shared; start-up empties it.
    static Path shareTempDir();

    /// `path` is relative to the folder, with or without a leading "/".
    static Result<Path> resolveAssets(std::string_view path);
    static Result<Path> resolveUGC(std::string_view path);
    static Result<Path> resolveCache(std::string_view path);

    /// The folder of a saved picture, and one of its files.
    static Result<Path> resolveMyOstrikDir(std::string_view gid);
    static Result<Path> resolveMyOstrik(std::string_view gid, std::string_view path);

    /// The files of one of the user's cutouts, and of a shipped one.
    static Result<Path> resolveCutout(std::string_view gid);
    static Result<Path> resolveCutoutIcon(std::string_view gid);
    static Result<Path> resolveCutoutPreinstalled(std::string_view gid);
    static Result<Path> resolveCutoutPreinstalledIcon(std::string_view gid);
    /// Their names relative to either folder, which are also their entries in a package.
    static Result<std::string> resolveCutoutRelative(std::string_view gid);
    static Result<std::string> resolveCutoutIconRelative(std::string_view gid);

    /// Entries of a template package.
    static std::string resolveStampTemplate(int id, std::string_view path);
    static std::string resolveFrameTemplate(int id, std::string_view path);
    static std::string resolveFontTemp(int id, std::string_view path);
    static std::string resolvePatternTemp(int id, std::string_view path);

    /// Files of an installed asset, by their names in the asset's own folder.
    static Result<Path> resolveStamp(int id, std::string_view path);
    static Result<Path> resolveFrame(int id, std::string_view path);
    static Result<Path> resolveFont(int id, std::string_view path);
    static Result<Path> resolvePresetIcon(int id, std::string_view path);
    static Result<Path> resolvePatternIcon(int id, std::string_view path);
    static Result<Path> resolvePatternSwf(int id, std::string_view path);
};

}  // namespace varnelt::catalog
