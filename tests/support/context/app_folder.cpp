/*
 * Builds zip packages and one-colour PNGs in memory, and keeps a scratch copy of the shipped app
 * folder whose files tests replace or delete.
 */
#include "support/context/app_folder.h"

#include <fstream>

#include "platform/image/codecs.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::test {

namespace fs = std::filesystem;

Bytes zipOf(const ZipEntries& entries) {
    ZipArchive archive;
    for (const auto& [name, bytes] : entries) archive.put(name, bytes);
    return *archive.serialize();
}

Bytes pngOf(Color color, int width, int height) {
    return *encodePng(*BitmapData::opaque(width, height, color));
}

AppFolder::AppFolder() {
    fs::copy(Folders::underHome(path()).app, path(), fs::copy_options::recursive);
}

// The old file goes first, so the content lands in a new one; missing parent folders are made.
void AppFolder::replace(const Path& file, ByteView content) const {
    remove(file);
    fs::create_directories((path() / file).parent_path());
    std::ofstream(path() / file, std::ios::binary) << asText(content);
}

void AppFolder::remove(const Path& file) const {
    fs::remove(path() / file);
}

}  // namespace varnelt::test
