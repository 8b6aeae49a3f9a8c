/*
 * Starts the app on a home folder and checks each listed picture's files on disk, without changing
 * any of them. Each picture goes through the JPEG checks, then through either the GIF or the
 * package check. A failed check adds a line to the problems and clears the flag that decides
 * whether the gid stays in the result. Checking goes on after a failure, so one call reports
 * everything it finds.
 */
#include "support/app/whole_pictures.h"

#include "catalog/content/saved_pictures.h"
#include "document/package/theme.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "platform/storage/zip_archive.h"
#include "support/app/app_run.h"

namespace varnelt::test {

std::set<std::string> wholePictures(const Path& home, std::vector<std::string>& problems) {
    AppRun app({.home = home});
    std::set<std::string> gids;
    const auto pictures = app.application.facade().retrieveProxy<catalog::VaRidevoAssetsProxy>();
    for (const auto& picture : pictures->all()) {
        const std::string name = "picture " + picture->gid();
        bool whole = true;
        for (const char* ending : {".jpg", "_preview.jpg", "_tn.jpg"}) {
            // A JPEG that was cut short still decodes, so its end is looked for too.
            const auto bytes = files().read(*picture->file(ending));
            // The last two bytes must be FF D9, JPEG's end marker. The size test comes first
            // because a shorter file has no byte at size() - 2.
            const bool ends = bytes && bytes->size() >= 2 && (*bytes)[bytes->size() - 2] == std::byte{0xFF} &&
                              bytes->back() == std::byte{0xD9};
            // A failed read makes `ends` false, so the bytes are never dereferenced in that case.
            if (!ends || !decodeImage(*bytes)) {
                problems.push_back(name + ": its " + ending + " cannot be read");
                whole = false;
            }
        }
        if (picture->animated()) {
            // An animation keeps no package: its GIF stands in its place, ended by its trailer.
            const auto gif = files().read(*picture->file(".gif"));
            if (!gif || gif->empty() || gif->back() != std::byte{0x3B} || !decodeImage(*gif)) {
                problems.push_back(name + ": its .gif cannot be read");
                whole = false;
            }
        } else {
            const auto package = files().read(*picture->file(".zip"));
            // Each step hands on the error of the one before, so a missing file, a bad archive and
            // a missing entry all arrive at the one test of `theme`.
            auto archive = package ? ZipArchive::open(*package) : Result<ZipArchive>(package.error());
            const auto theme = archive ? archive->read("theme.xml") : Result<Bytes>(archive.error());
            if (!theme || !document::Theme::parse(asText(*theme))) {
                problems.push_back(name + ": its package cannot be read");
                whole = false;
            }
        }
        // The insert fails when an earlier row left the same gid. That alone keeps the gid in the
        // result, and the duplicate shows only in `problems`.
        if (!gids.insert(picture->gid()).second) problems.push_back(name + ": two rows share its folder");
        if (!whole) gids.erase(picture->gid());
    }
    return gids;
}

}  // namespace varnelt::test
