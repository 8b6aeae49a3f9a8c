#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mvc/actors.h"
#include "online/cache/gallery_file_type.h"
#include "platform/core/bytes.h"
#include "platform/core/object.h"
#include "platform/core/result.h"
#include "platform/storage/path.h"

namespace varnelt::online {

/// Where a download of `kind` named `name` is cached, relative to the cache folder. An ordinary name is kept as it
/// is; any other (a query, "..", a name too long for the disk) is replaced by its digest, so that it names a file in
/// the kind's folder and nowhere else.
std::string cachePathOf(GalleryFileType kind, std::string_view name);

/// The download cache: files without index or expiry, under one folder. Paths are relative, with "/" between folders.
class Cache final : public Object {
public:
    /// The walk has listed every cached file.
    static constexpr Event<> INIT{"init"};

    explicit Cache(Path cacheDir) : cacheDir_(std::move(cacheDir)) {}

    /// Makes the folder when it is missing.
    Result<void> init();
    /// Only a regular file counts.
    bool isCached(std::string_view path) const;
    /// Replaces the file atomically, making missing folders. With `overwrite` false a file that is there stays.
    Result<void> cache(std::string_view path, ByteView bytes, bool overwrite = true);
    /// Fails for a path that would leave the cache.
    Result<Path> resolvePath(std::string_view path) const;
    Result<void> remove(std::string_view path);

    /// Lists the cached files, one folder a turn so that a large cache holds nothing up, and then raises `INIT`. A
    /// walk already under way starts again. Links to folders are not followed, and a folder that cannot be read counts
    /// as empty. Loads do not need it: they ask for one file at a time.
    void walk();
    /// What the last walk found: the relative path of every file, folder by folder, each folder's in name order.
    const std::vector<std::string>& cachedFiles() const { return cachedFiles_; }

    const Path& cacheDir() const { return cacheDir_; }

private:
    void walkNextFolder();

    Path cacheDir_;
    std::vector<std::string> cachedFiles_;
    /// Relative paths of the folders still to list.
    std::vector<std::string> foldersToWalk_;
};

/// The cache of the run: the platform's cache folder, or "cache" in the storage folder on a desktop host. It passes
/// its cache's `INIT` on as its own.
class GalleryFilesManager final : public Object {
public:
    static constexpr Event<> INIT = Cache::INIT;

    GalleryFilesManager();
    explicit GalleryFilesManager(Path cacheDir);
    ~GalleryFilesManager() override;

    /// The manager built last, while it lasts; null before the first.
    static GalleryFilesManager* instance();

    Result<void> init() { return cache_->init(); }
    bool isCached(std::string_view path) const { return cache_->isCached(path); }
    Result<void> cache(std::string_view path, ByteView bytes) { return cache_->cache(path, bytes); }
    /// Both write the text as UTF-8.
    Result<void> cacheJSON(std::string_view path, std::string_view text) { return cache(path, asBytes(text)); }
    Result<void> cacheXML(std::string_view path, std::string_view text) { return cache(path, asBytes(text)); }
    Result<Path> resolvePath(std::string_view path) const { return cache_->resolvePath(path); }
    Result<void> remove(std::string_view path) { return cache_->remove(path); }
    Cache& store() const { return *cache_; }

private:
    std::shared_ptr<Cache> cache_;
};

/// Holds the manager for the facade, and tells it when the manager's walk of the cache is done. Start-up starts no
/// walk, so today nothing hears `INIT`.
class GalleryFilesProxy final : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "GalleryFilesProxy";
    static constexpr mvc::Notification<> INIT{"GalleryFilesProxyInit"};

    explicit GalleryFilesProxy(std::shared_ptr<GalleryFilesManager> manager)
        : Proxy(NAME), manager_(std::move(manager)) {}

    const std::shared_ptr<GalleryFilesManager>& manager() const { return manager_; }

protected:
    void onRegister() override;

private:
    std::shared_ptr<GalleryFilesManager> manager_;
};

}  // namespace varnelt::online

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::online {

/// The start-up's step for the cache: one manager for every loader, "GalleryFilesProxy" when it is not registered yet,
/// and the cache folder made.
void startGalleryFiles(mvc::Facade& facade, const std::string& serverDomain);

}  // namespace varnelt::online
