/*
 * Helpers that open a packed catalogue, or a template package within it, for the tests to inspect.
 * Each read goes through orFail() with the name of what was wanted, so a test can chain calls
 * without checking every step.
 */
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "packer/packer.h"
#include "platform/movie/movie.h"
#include "platform/storage/database.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::packer {

inline std::shared_ptr<Movie> movieIn(const ZipArchive& archive, const std::string& entry) {
    return orFail(loadMovie(orFail(archive.read(entry), entry)), entry);
}

inline pugi::xml_document parsed(std::string_view markup) {
    pugi::xml_document document;
    document.load_buffer(markup.data(), markup.size());
    return document;
}

inline pugi::xml_document themeOf(const ZipArchive& package) {
    return parsed(asText(orFail(package.read("theme.xml"), "theme.xml")));
}

/// The catalogue in an app folder, read the way the app reads it. What is missing or damaged throws.
class PackedCatalogue {
public:
    explicit PackedCatalogue(const Path& appFolder)
        : archive_(orFail(ZipArchive::openFile(appFolder / "assets/assets.zip"), appFolder)),
          database_(orFail(Database::open(appFolder / "assets.db3"), appFolder)) {}

    const ZipArchive& archive() const { return archive_; }
    // The name is pasted in after FROM, so a caller may add a clause to it, as in "preset ORDER BY
    // sort".
    std::vector<SqlRow> rows(const std::string& table) const {
        return orFail(database_->execute("SELECT * FROM " + table), table).rows;
    }

    // These take a path as a row stores it.
    Bytes file(const std::string& path) const { return orFail(archive_.read("assets" + path), path); }
    // Stored paths bring their own leading slash: "/cutouts/a.png" is the entry
    // "assets/cutouts/a.png".
    std::shared_ptr<Movie> movie(const std::string& path) const { return movieIn(archive_, "assets" + path); }
    ZipArchive package(const std::string& path) const { return orFail(ZipArchive::open(file(path)), path); }

private:
    ZipArchive archive_;
    std::shared_ptr<Database> database_;
};

}  // namespace varnelt::packer
