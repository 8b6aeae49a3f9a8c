/*
 * Keeps downloads as plain files under one folder and maps each kind and name to a relative path
 * there. Cache does the disk work and resolves each path it is given through resolvePath(), which
 * confines it to the folder. GalleryFilesManager wraps one Cache, and GalleryFilesProxy holds the
 * manager for the facade. The end of a walk travels up the same chain, from Cache to manager to
 * proxy, which turns it into a notification.
 */
#include "online/cache/gallery_files.h"

#include "mvc/facade.h"
#include "online/api/addresses.h"
#include "online/cache/gallery_file_loader.h"
#include "platform/core/digest.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::online {
namespace {

// These names are the layout on disk: after a change to one, files cached under the old folder are
// no longer found.
std::string_view folderOf(GalleryFileType kind) {
    switch (kind) {
        case GalleryFileType::FACEBOOK_PICTURE: return "facebook";
        case GalleryFileType::INSTAGRAM_PICTURE: return "instagram";
        case GalleryFileType::ONLINE_MEME_THUMB: return "memes_thumbs";
        case GalleryFileType::JSON: return "json";
        case GalleryFileType::ONLINE_CUTOUT_THUMB: return "cutouts_thumbs";
    }
    return "other";
}

// Does not own the manager; the manager's destructor clears the pointer.
struct LastManager {
    GalleryFilesManager* manager = nullptr;
};

Path cacheFolder() {
    return device().isDesktop() ? folders().storage / "cache" : folders().cache;
}

}  // namespace

std::string cachePathOf(GalleryFileType kind, std::string_view name) {
    // The result depends only on kind and name, so a later load finds what an earlier one kept. A
    // replaced name becomes 64 hex digits and loses its extension.
    const std::string file = isOrdinaryName(name) ? std::string(name) : sha256Hex(asBytes(name));
    return std::string(folderOf(kind)) + "/" + file;
}

Result<void> Cache::init() {
    return files().makeFolders(cacheDir_);
}

bool Cache::isCached(std::string_view path) const {
    const auto file = resolvePath(path);
    std::error_code ignored;
    // symlink_status looks at the entry itself, so a link does not count even when it leads to a
    // regular file. With the error code passed, a missing file gives false instead of an
    // exception.
    return file && std::filesystem::is_regular_file(std::filesystem::symlink_status(*file, ignored));
}

Result<void> Cache::cache(std::string_view path, ByteView bytes, bool overwrite) {
    const auto file = resolvePath(path);
    if (!file) return file.error();
    // Leaving the old file counts as success, so the result does not tell the caller whether the
    // bytes were written.
    if (!overwrite && files().exists(*file)) return {};
    return files().writeAtomically(*file, bytes);
}

// Leading slashes are dropped, so "/json/a" and "json/a" name the same file.
Result<Path> Cache::resolvePath(std::string_view path) const {
    while (path.starts_with('/')) path.remove_prefix(1);
    return pathInside(cacheDir_, path);
}

Result<void> Cache::remove(std::string_view path) {
    const auto file = resolvePath(path);
    if (!file) return file.error();
    return files().remove(*file);
}

void Cache::walk() {
    cachedFiles_.clear();
    // Read before the queue is reset, since a queue that is not empty is the sign that a turn is
    // already posted. Posting a second would run two chains of turns over one queue.
    const bool underWay = !foldersToWalk_.empty();
    foldersToWalk_ = {""};
    // A walk under way already has its next turn coming.
    if (!underWay) loop().post(Callback<>(pending([this] { walkNextFolder(); })));
}

// Takes one folder from the front of the queue and appends its subfolders at the back. With only
// "json" in the cache, the first turn lists the root, written "", and queues "json"; the second
// lists "json", finds the queue empty and raises INIT.
void Cache::walkNextFolder() {
    if (foldersToWalk_.empty()) return;
    const std::string folder = foldersToWalk_.front();
    foldersToWalk_.erase(foldersToWalk_.begin());
    const auto found = files().list(folder.empty() ? cacheDir_ : cacheDir_ / folder);
    for (const Path& entry : found ? *found : std::vector<Path>{}) {
        const std::string relative = (folder.empty() ? "" : folder + "/") + entry.filename().string();
        if (files().isFolder(entry)) {
            foldersToWalk_.push_back(relative);
        } else if (files().isFile(entry)) {
            cachedFiles_.push_back(relative);
        }
    }
    if (!foldersToWalk_.empty()) return loop().post(Callback<>(pending([this] { walkNextFolder(); })));
    dispatch(INIT);
}

GalleryFilesManager::GalleryFilesManager() : GalleryFilesManager(cacheFolder()) {}

GalleryFilesManager::GalleryFilesManager(Path cacheDir) : cache_(std::make_shared<Cache>(std::move(cacheDir))) {
    runtime().instanceOf<LastManager>().manager = this;
    listen(*cache_, Cache::INIT, [this] { dispatch(INIT); });
}

GalleryFilesManager::~GalleryFilesManager() {
    // Cleared only when it still points here: destroying an older manager must not hide a newer
    // one. Destroying the newest leaves null, not the one before.
    auto& last = runtime().instanceOf<LastManager>().manager;
    if (last == this) last = nullptr;
}

GalleryFilesManager* GalleryFilesManager::instance() {
    return runtime().instanceOf<LastManager>().manager;
}

void GalleryFilesProxy::onRegister() {
    listen(*manager_, GalleryFilesManager::INIT, [this] { sendNotification(INIT); });
}

}  // namespace varnelt::online

namespace varnelt::online {

void startGalleryFiles(mvc::Facade& facade, const std::string& serverDomain) {
    const auto manager = std::make_shared<GalleryFilesManager>();
    GalleryFileLoader::init(manager, serverDomain);
    if (!facade.hasProxy(GalleryFilesProxy::NAME)) facade.registerProxy(std::make_shared<GalleryFilesProxy>(manager));
    // A failure here is only traced. The loaders already have the manager, and their downloads
    // still complete when a write fails.
    if (const auto made = manager->init(); !made) trace("No download cache: " + made.error().message);
}

}  // namespace varnelt::online
