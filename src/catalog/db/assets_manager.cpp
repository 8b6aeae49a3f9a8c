/*
 * Brings up the two databases in a chain of callbacks and then runs everything that needs both.
 * `connect` opens the assets database, its success opens the user's, and the upgrade of that one
 * ends in `onConnected`, which creates the managers. `buildGallery` comes after that and fills
 * them one by one. The steps of the start go through `starting_`, so a failure or `close` stops
 * the rest of them at once. Package work is handed to `packages_`, and changes to the user's rows
 * to the manager concerned.
 */
#include "catalog/db/assets_manager.h"

#include <utility>

#include "catalog/config.h"
#include "catalog/db/checked_opening.h"
#include "catalog/db/package_verdicts.h"
#include "catalog/db/user_list_rebuild.h"
#include "catalog/packages/packages.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::catalog {

namespace {

// The columns come from the row type, so a field newly stored there is at once demanded of the
// database as well.
template <class Row>
TableShape shapeOf(std::string name) {
    return {std::move(name), storedColumns<Row>()};
}

/// What the managers read and the package installer writes. A database without one of them is damaged.
std::vector<TableShape> assetTables() {
    return {shapeOf<Stamp>("stamp"),
            shapeOf<Frame>("frame"),
            shapeOf<Font>("font"),
            shapeOf<Pattern>("pattern"),
            shapeOf<Preset>("preset"),
            shapeOf<Callout>("callout"),
            shapeOf<TemplateMeme>("template_meme"),
            shapeOf<Meme>("meme"),
            shapeOf<Cutout>("cutout"),
            shapeOf<Template>("template"),
            shapeOf<Package>("package"),
            shapeOf<AssetPackage>("asset_package"),
            {"cat_packages", {"id"}},
            {"package_category", {"id", "pid", "cid"}},
            shapeOf<CategoryStamps>("cat_stamps"),
            shapeOf<StampCategory>("stamp_category"),
            shapeOf<CategoryFrames>("cat_frames"),
            shapeOf<FrameCategory>("frame_category")};
}

std::vector<TableShape> userTables() {
    // `title` is taken out because a sound list that still lacks the column would otherwise count
    // as damaged and be set aside.
    TableShape pictures = shapeOf<ZeVevuz>("my_zumbo");
    // A patch gives it its title, when it has none.
    std::erase(pictures.columns, "title");
    return {std::move(pictures), shapeOf<Cutout>("cutout")};
}

}  // namespace

void AssetsManager::connect() {
    // Cleared on each call, since `open` only ever turns `firstRun_` on and an earlier start would
    // show through.
    firstRun_ = false;
    userListRebuilt_ = false;
    // Both ways of making a database afresh answer with a number. A copy recovers no pictures, so
    // its success becomes 0, where the rebuild further down passes on its own result.
    const auto copyShipped = [this](const Callback<Result<int>>& done) {
        CheckedOpening::copyShipped(
            Config::assetsDB().filename().string(), Config::assetsDB(), starting_,
            starting_.pending([done](const Result<void>& copied) { done(copied ? Result<int>(0) : copied.error()); }));
    };
    // Once it is in place only asset packages change the catalogue, and removing one takes away only what installing
    // it added: a table that ships with rows is found empty only when something else emptied it.
    const Path shipped = folders().app / Config::assetsDB().filename();
    open(std::make_shared<CheckedOpening>(Config::assetsDB(), assetTables(), copyShipped, shipped), assets_,
         starting_.pending([this] {
             // Made as soon as the assets connection is set. The reload covers the eight managers
             // listed here; memes, template memes, pictures and cutouts are not read again after a
             // package change.
             packages_ = std::make_shared<Packages>(*this, assets_, [this](const Callback<>& reloaded) {
                 // Looked up when a reload runs and not when the callback is made, because
                 // `managers_` is still empty at that point.
                 const Managers& all = managers_;
                 buildInTurn({all.packages, all.templates, all.stamps, all.callouts, all.frames, all.fonts, all.presets,
                              all.patterns},
                             reloaded);
             });
             const auto rebuild = [this](const Callback<Result<int>>& done) {
                 // Shared so that the callback can hold it: the rebuild lives until it has
                 // answered.
                 const auto rebuilding = std::make_shared<UserListRebuild>();
                 rebuilding->run(Config::ugcDB(),
                                 starting_.pending([rebuilding, done](const Result<int>& listed) { done(listed); }));
             };
             // No shipped path is given here, unlike above, because a user's list may rightly be
             // empty.
             open(std::make_shared<CheckedOpening>(Config::ugcDB(), userTables(), rebuild), ugc_,
                  starting_.pending([this] { upgradeUserList(); }));
         }));
}

// `connection` is held by reference until the opening answers, so it has to be a member and never
// a local. `opening` is captured for a similar reason, to live that long.
void AssetsManager::open(const std::shared_ptr<CheckedOpening>& opening, Connection& connection,
                         const Callback<>& opened) {
    opening->start(starting_.pending([this, opening, &connection, opened](Result<CheckedDatabase> database) {
        if (!database) {
            // Drops the steps still waiting, so that `CONNECT` cannot follow the error.
            starting_.cancel();
            return dispatch(AssetManagerEvent::ERROR, database.error());
        }
        connection = database->connection;
        // Either database can set it: a copied assets database followed by a sound user's list
        // still leaves it true.
        firstRun_ = firstRun_ || database->madeAfresh;
        // The user hears of it when the list was damaged, or when a lost one held pictures that are back now.
        if (&connection == &ugc_) userListRebuilt_ = database->setAside || database->recovered > 0;
        opened();
    }));
}

void AssetsManager::upgradeUserList() {
    // Done before any manager exists. A failure is only traced, so `CONNECT` is raised either way.
    PackageVerdicts::upgrade(ugc_, starting_.pending([this](const Result<void>& upgraded) {
        // Without the table every package from outside is tried each time it opens, and nothing else changes.
        if (!upgraded) trace("The list of pictures keeps no verdicts on packages: " + upgraded.error().message);
        onConnected();
    }));
}

void AssetsManager::onConnected() {
    // The initialisers must follow the order of the fields in `Managers`, as C++ requires. Cutouts
    // take both connections, since they have the user's rows and the shipped ones. The lists stay
    // empty until the managers are built.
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

// Each call builds the head of the chain and passes on the rest: A, B, C builds A, then calls
// itself with B, C, and the empty chain at the end calls `done`. The next build starts only on the
// `COMPLETE` of the one before.
void AssetsManager::buildInTurn(std::vector<std::shared_ptr<Manager>> chain, const Callback<>& done) {
    if (chain.empty()) return done();
    Manager& first = *chain.front();
    chain.erase(chain.begin());
    // Set before `build`, or a manager that completes at once would go unheard and the chain would
    // stop.
    listen(first, COMPLETE, [this, &first, chain, done] {
        // Left in place, it would fire again on this manager's next build and run the rest of the
        // old chain a second time.
        unlisten(first, COMPLETE);
        buildInTurn(chain, done);
    });
    first.build();
}

void AssetsManager::installPackage(const pugi::xml_node& descriptor, std::string_view lastInstalled,
                                   Callback<Result<void>> done) {
    // Tests the managers and not `packages_`, which exists as soon as the assets database is open,
    // while the user's may still be opening. The error is posted to the loop, so `done` does not
    // run inside this call.
    if (!managers_.packages) return loop().post(done, Error{ErrorCode::Unavailable, "The catalogue is not open"});
    packages_->install(descriptor, lastInstalled, std::move(done));
}

void AssetsManager::removePackage(std::string id, Callback<Result<void>> done) {
    if (!managers_.packages) return loop().post(done, Error{ErrorCode::Unavailable, "The catalogue is not open"});
    packages_->remove(std::move(id), std::move(done));
}

void AssetsManager::close() {
    // Comes first, so that no step of the start can fill the connections or managers again. The
    // managers and `packages_` then go before the connections they were made from, and `CLOSE` is
    // raised last, when listeners find everything gone.
    starting_.cancel();
    managers_ = {};
    packages_.reset();
    assets_.reset();
    ugc_.reset();
    dispatch(AssetManagerEvent::CLOSE);
}

void AssetsManager::insertZeVevuz(ZeVevuz row, const Callback<Result<ZeVevuz>>& done) {
    // To be called between `CONNECT` and `close`, as the manager is null outside that time; the
    // cutout insert and both deletes share the rule.
    managers_.vaRidevo->insert(std::move(row), done);
}

void AssetsManager::insertCutout(std::string gid, int size, const Callback<Result<Cutout>>& done) {
    // The id keeps its default here, and `CutoutAssetsProxy::add` chooses the one for the list.
    // The answer is this same row, not one read back from the database.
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

// Wraps `done` so that a success raises the event first and answers second; the caller then hears
// after the listeners have. A failure raises no event and goes to `done` alone.
Callback<Result<void>> AssetsManager::announcing(const Event<>& success, const Callback<Result<void>>& done) {
    return pending([this, success, done](const Result<void>& result) {
        if (result) dispatch(success);
        done(result);
    });
}

}  // namespace varnelt::catalog
