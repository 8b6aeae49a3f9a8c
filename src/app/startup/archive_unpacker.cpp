#include "app/startup/archive_unpacker.h"

#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::app {
namespace {

constexpr std::string_view USER_DATABASE = "ugc.db3";
constexpr std::string_view DATABASE_ENDING = ".db3";

/// Not every archiver ends a folder's name with "/", so a name without a dot is one too. A "package" is the exception.
bool namesFolder(std::string_view name) {
    constexpr std::string_view PACKAGE = "package";
    const bool isPackage = name.ends_with(PACKAGE) && name.find(PACKAGE) == name.size() - PACKAGE.size();
    return name.ends_with('/') || (name.find('.') == name.npos && !isPackage);
}

}  // namespace

void ArchiveUnpacker::unpack(const Path& archive, Path folder, Callback<Result<void>> done) {
    file_ = archive;
    folder_ = std::move(folder);
    done_ = std::move(done);
    files().read(file_, pending([this](Result<Bytes> bytes) {
                     const Result<void> opened = open(std::move(bytes));
                     opened ? writeNext() : finish(opened);
                 }));
}

void ArchiveUnpacker::checkUnpacked(const Path& archive, Path folder, const Callback<Result<bool>>& done) {
    // Only the archive's directory is read, on a worker: the start waits for this.
    loop().work<Result<bool>>(
        Work::Read, [archive, folder = std::move(folder)] { return isUnpacked(archive, folder); },
        pending([done](const Result<bool>& whole) { done(whole); }));
}

Result<bool> ArchiveUnpacker::isUnpacked(const Path& archive, const Path& folder) {
    const Result<std::vector<ZipListing>> listed = ZipArchive::directoryOf(archive);
    if (!listed) return listed.error();
    for (const auto& [name, claimedSize] : *listed) {
        const Result<Path> target = pathInside(folder, name);
        if (!target) return target.error();
        if (namesFolder(name)) {
            if (!files().isFolder(*target) && !files().isFile(*target)) return false;
            continue;
        }
        if (target->extension() == DATABASE_ENDING) continue;
        // One look at the disk for each file: a missing file or a folder has no size.
        const Result<std::uint64_t> size = files().size(*target);
        if (!size || *size != claimedSize) return false;
    }
    return true;
}

Result<void> ArchiveUnpacker::open(Result<Bytes> bytes) {
    if (!bytes) return bytes.error();
    Result<ZipArchive> archive = ZipArchive::open(std::move(*bytes));
    if (!archive) return archive.error();
    archive_ = std::move(*archive);

    for (const std::string& name : archive_.names()) {
        const Result<Path> target = pathInside(folder_, name);
        if (!target) return target.error();
        entries_.push_back({name, *target});
    }
    return {};
}

void ArchiveUnpacker::writeNext() {
    while (!entries_.empty()) {
        const auto [name, target] = std::move(entries_.front());
        entries_.pop_front();
        // The user's database is the catalogue's to make: a missing one is listed again from the user's folders.
        if (files().isFolder(target) || target.filename() == USER_DATABASE) continue;

        if (namesFolder(name) && !files().isFile(target)) {
            if (const Result<void> made = files().makeFolders(target); !made) return finish(made);
            continue;
        }
        Result<Bytes> content = archive_.read(name);
        if (!content) return finish(content.error());
        return files().writeAtomically(target, std::move(*content), pending([this](const Result<void>& written) {
                                           written ? writeNext() : finish(written);
                                       }));
    }
    finish({});
}

void ArchiveUnpacker::finish(Result<void> outcome) {
    if (!outcome) {
        outcome = Error{outcome.error().code,
                        "Could not unpack " + file_.filename().string() + ": " + outcome.error().message};
    }
    std::exchange(done_, {})(std::move(outcome));
}

}  // namespace varnelt::app
