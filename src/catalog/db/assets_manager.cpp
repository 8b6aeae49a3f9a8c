#include "catalog/db/assets_manager.h"

#include <utility>

#include "catalog/config.h"
#include "catalog/packages/packages.h"
#include "platform/host/device.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::catalog {

void AssetsManager::connect() {
    firstRun_ = false;
    open(Config::assetsDB(), assets_, starting_.pending([this] {
        packages_ = std::make_shared<Packages>(*this, assets_, [this](const Callback<>& reloaded) {
            const Managers& all = managers_;
            buildInTurn({all.packages, all.templates, all.stamps, all.callouts, all.frames, all.fonts, all.presets,
                         all.patterns},
                        reloaded);
        });
        open(Config::ugcDB(), ugc_, starting_.pending([this] { onConnected(); }));
    }));
}

void AssetsManager::open(const Path& file, Connection& connection, const Callback<>& opened) {
    const auto fail = [this](const Error& error) {
        starting_.cancel();
        dispatch(AssetManagerEvent::ERROR, error);
    };
    const auto openFile = [=, this, &connection] {
        Database::open(file, starting_.pending([=, &connection](Result<Connection> database) {
            if (!database) return fail(database.error());
            connection = *database;
            opened();
        }));
    };
    if (files().exists(file)) return openFile();

    firstRun_ = true;
    // SQLite would play the journal of a lost database back into the fresh one.
    files().remove(file.string() + "-journal", starting_.pending([=, this](const Result<void>& removed) {
        if (!removed) return fail(removed.error());
        files().copy(folders().app / file.filename(), file, starting_.pending([=](const Result<void>& copied) {
            copied ? openFile() : fail(copied.error());
        }));
    }));
}

void AssetsManager::onConnected() {
    managers_ = {
        .packages = std::make_shared<PackagesManager>(assets_),
        .templates = std::make_shared<TemplatesManager>(assets_),
        .templateMemes = std::make_shared<TemplateMemesManager>(assets_),
        .memes = std::make_shared<MemesManager>(assets_),
        .vaRidevo = std::make_shared<VaRidevoManager>(ugc_),
        .cutouts = std::make_shared<CutoutsManager>(ugc_, assets_),
        .stamps = std::make_shared<StampsManager>(assets_),
        .callouts = std::make_shared<CalloutsManager>(assets_),
        .frames = std::make_shared<FramesManager>(assets_),
        .fonts = std::make_shared<FontsManager>(assets_),
        .presets = std::make_shared<PresetsManager>(assets_),
        .patterns = std::make_shared<PatternsManager>(assets_),
    };
    dispatch(AssetManagerEvent::CONNECT);
}

void AssetsManager::buildGallery() {
    const Managers& all = managers_;
    buildInTurn({all.packages, all.templates, all.templateMemes, all.memes, all.vaRidevo, all.cutouts, all.stamps,
                 all.callouts, all.frames, all.fonts, all.presets, all.patterns},
                pending([this] { dispatch(AssetManagerEvent::BUILD_GALLERY_COMPLETE); }));
}

void AssetsManager::buildInTurn(std::vector<std::shared_ptr<Manager>> chain, const Callback<>& done) {
    if (chain.empty()) return done();
    Manager& first = *chain.front();
    chain.erase(chain.begin());
    listen(first, COMPLETE, [this, &first, chain, done] {
        unlisten(first, COMPLETE);
        buildInTurn(chain, done);
    });
    first.build();
}

void AssetsManager::installPackage(const pugi::xml_node& descriptor, std::string_view lastInstalled,
                                   Callback<Result<void>> done) {
    if (!managers_.packages) return loop().post(done, Error{ErrorCode::Unavailable, "The catalogue is not open"});
    packages_->install(descriptor, lastInstalled, std::move(done));
}

void AssetsManager::removePackage(std::string id, Callback<Result<void>> done) {
    if (!managers_.packages) return loop().post(done, Error{ErrorCode::Unavailable, "The catalogue is not open"});
    packages_->remove(std::move(id), std::move(done));
}

void AssetsManager::close() {
    starting_.cancel();
    managers_ = {};
    packages_.reset();
    assets_.reset();
    ugc_.reset();
    dispatch(AssetManagerEvent::CLOSE);
}

void AssetsManager::insertZeVevuz(ZeVevuz row, const Callback<Result<ZeVevuz>>& done) {
    managers_.vaRidevo->insert(std::move(row), done);
}

void AssetsManager::insertCutout(std::string gid, int size, const Callback<Result<Cutout>>& done) {
    const Cutout row{.gid = std::move(gid), .size = size};
    CutoutInsert::insert(*managers_.cutouts, row, pending([row, done](const Result<void>& stored) {
        done(stored ? Result<Cutout>(row) : stored.error());
    }));
}

void AssetsManager::deleteVaRidevo(const std::vector<std::string>& gids, const Callback<Result<void>>& done) {
    ZeVevuzDelete::deleteZumbos(*managers_.vaRidevo, gids, announcing(AssetManagerEvent::ZUMBOS_DELETE, done));
}

void AssetsManager::deleteCutouts(const std::vector<std::string>& gids, const Callback<Result<void>>& done) {
    CutoutDelete::deleteCutouts(*managers_.cutouts, gids, announcing(AssetManagerEvent::CUTOUTS_DELETE, done));
}

Callback<Result<void>> AssetsManager::announcing(const Event<>& success, const Callback<Result<void>>& done) {
    return pending([this, success, done](const Result<void>& result) {
        if (result) dispatch(success);
        done(result);
    });
}

}  // namespace varnelt::catalog
