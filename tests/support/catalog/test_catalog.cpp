/*
 * Builds a working catalogue in a test's own folders and puts pictures and cutouts into it.
 * Loading goes in a fixed order: unpacked assets, connected and patched databases, gallery tables,
 * then the proxies that serve them. The add functions write the files first, then insert the row,
 * and last put the stored row into the proxy's list, so that disk, database and list agree. The
 * reading functions at the end look at those three places separately, which lets a test notice
 * when they differ. Failed results become exceptions through orThrow().
 */
#include "support/catalog/test_catalog.h"

#include <fstream>

#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/content/content_proxies.h"
#include "catalog/content/saved_pictures.h"
#include "catalog/db/patch_manager.h"
#include "catalog/rate_box_proxy.h"
#include "platform/image/codecs.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::test {
namespace {

using namespace catalog;

// Takes the result by value so that the content can be moved out, which spares a copy of large
// byte buffers.
template <class T>
T orThrow(Result<T> result) {
    if (!result) throw std::runtime_error(result.error().message);
    return std::move(*result);
}

/// Without the syncs of an atomic write, which would take most of a test's time.
int writeQuickly(const Path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    if (!(std::ofstream(path, std::ios::binary) << asText(bytes)))
        throw std::runtime_error("Cannot write " + path.string());
    // The byte count is returned so that callers can add it to the size stored in a row.
    return static_cast<int>(bytes.size());
}

void unpackAssets() {
    // An existing assets folder counts as fully unpacked, so repeated loads in one home skip the
    // work.
    if (files().exists(Config::assetsDir())) return;
    const ZipArchive archive = orThrow(ZipArchive::openFile(folders().app / "assets/assets.zip"));
    for (const std::string& name : archive.names()) {
        // Names that end in a slash are folders, which writeQuickly() creates as needed. The
        // "assets/" prefix stays in the target: "assets/a/b.jpg" lands in resourcesDir() under
        // that same path.
        if (name.starts_with("assets/") && !name.ends_with('/')) {
            writeQuickly(Config::resourcesDir() / name, orThrow(archive.read(name)));
        }
    }
}

AssetsManager& assetManagerOf(TestContext& run) {
    return run.facade().retrieveProxy<AssetManagerProxy>()->assetManager();
}

}  // namespace

AssetsManager& connectCatalog(TestContext& run) {
    run.facade().registerProxy(std::make_shared<AssetManagerProxy>());
    AssetsManager& manager = assetManagerOf(run);
    Scope connecting;
    // The listener is in place before connect(), so an error raised during the connection ends the
    // test with its message.
    manager.addEventListener(AssetManagerEvent::ERROR,
                             connecting.pending([](const Error& error) { throw std::runtime_error(error.message); }));
    manager.connect();
    run.settle();

    // The patches work on the user database's connection, so they can only run once connecting has
    // settled.
    const auto patches = std::make_shared<PatchManager>(manager.connectionUGC());
    orThrow(run.await<Result<int>>([&](auto done) { patches->exec(done); }));
    return manager;
}

AssetsManager& loadCatalog(TestContext& run) {
    // Unpacking comes before connecting and reading, so that the shipped files are in place for
    // both.
    unpackAssets();
    AssetsManager& manager = connectCatalog(run);
    manager.buildGallery();
    run.settle();
    run.facade().registerProxy(std::make_shared<RateBoxProxy>(run.context().storage()));
    registerContentProxies(run.facade());
    return manager;
}

ZeVevuz addSavedPicture(TestContext& run, const std::string& gid, Color color) {
    return addSavedPicture(run, run.facade(), gid, color);
}

ZeVevuz addSavedPicture(TestRuntime& run, mvc::Facade& facade, const std::string& gid, Color color) {
    ZeVevuz row{.gid = gid,
                .name = "ZeVevuz_" + gid,
                .title = "Picture " + gid,
                .width = 400,
                .height = 300,
                .type = ZeVevuzType::PHOTO};
    const Bytes jpeg = orThrow(encodeJpeg(orThrow(BitmapData::opaque(row.width, row.height, color)), 80));
    for (const char* ending : {".jpg", "_preview.jpg", "_tn.jpg"}) {
        // One JPEG serves as picture, preview and thumbnail, all at 400 by 300. The row counts
        // each copy: a JPEG of 2,000 bytes adds 6,000 to its size.
        row.size += writeQuickly(orThrow(Config::resolveMyOstrik(gid, row.name + ending)), jpeg);
    }
    AssetsManager& assets = facade.retrieveProxy<AssetManagerProxy>()->assetManager();
    // The row that the insert hands back replaces the local one, so the list and the caller get
    // what the database returned.
    row = orThrow(run.await<Result<ZeVevuz>>([&](auto done) { assets.insertZeVevuz(row, done); }));
    facade.retrieveProxy<VaRidevoAssetsProxy>()->add(row);
    return row;
}

Cutout addUserCutout(TestContext& run, const std::string& gid, Color color) {
    const Bytes png = orThrow(encodePng(orThrow(BitmapData::opaque(120, 160, color))));
    // The same PNG of 120 by 160 is both cutout and icon, and the stored size covers the two
    // files.
    const int size = writeQuickly(orThrow(Config::resolveCutout(gid)), png) +
                     writeQuickly(orThrow(Config::resolveCutoutIcon(gid)), png);
    const auto row = run.await<Result<Cutout>>([&](auto done) { assetManagerOf(run).insertCutout(gid, size, done); });
    return run.facade().retrieveProxy<CutoutAssetsProxy>()->add(orThrow(row));
}

std::map<std::string, Bytes> filesBelow(const Path& folder) {
    std::map<std::string, Bytes> found;
    std::error_code ignored;
    // With an error code, the iterator of a missing folder equals the end, so such a folder gives
    // an empty map instead of an exception. For the folder "/a", the file "/a/b/c.jpg" gets the
    // key "b/c.jpg".
    for (std::filesystem::recursive_directory_iterator entry(folder, ignored), end; entry != end;
         entry.increment(ignored)) {
        if (entry->is_regular_file())
            found[std::filesystem::relative(entry->path(), folder).string()] = orThrow(files().read(entry->path()));
    }
    return found;
}

std::vector<std::string> storedGids(AssetsManager& assets) {
    std::vector<std::string> gids;
    // The query goes to the database and not to the proxy's list, so a row that one of them lacks
    // can be seen.
    for (const SqlRow& row : orThrow(assets.connectionUGC()->execute("SELECT gid FROM my_zumbo ORDER BY id")).rows)
        gids.push_back(row.text("gid"));
    return gids;
}

// The values follow the order of the struct's fields. Two of these, taken before and after an
// operation, can be compared with == to show that nothing changed.
PictureHoldings PictureHoldings::of(mvc::Facade& facade, const Path& publicFolder) {
    return {filesBelow(Config::ugcDir()), filesBelow(publicFolder),
            storedGids(facade.retrieveProxy<AssetManagerProxy>()->assetManager()),
            facade.retrieveProxy<VaRidevoAssetsProxy>()->all().size()};
}

}  // namespace varnelt::test
