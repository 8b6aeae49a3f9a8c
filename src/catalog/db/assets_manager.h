#pragma once

#include "catalog/db/asset_managers.h"
#include "catalog/db/user_managers.h"

namespace pugi {
class xml_node;
}

namespace varnelt::catalog {

class CheckedOpening;
class Packages;

/// The zip of a package that has just been installed, when more are to follow.
struct ZipInstalled {
    std::string zip;
};

struct AssetManagerEvent {
    static constexpr Event<> CONNECT{"AssetManagerEvent.Connect"};
    /// A database could not be put in place or opened.
    static constexpr Event<Error> ERROR{"AssetManagerEvent.Error"};
    static constexpr Event<> BUILD_GALLERY_COMPLETE{"AssetManagerEvent.BuildGalleryComplete"};
    // Declared, and never raised: the editor's lists read the managers that the gallery's chain filled.
    static constexpr Event<> BUILD_EDITOR_COMPLETE{"AssetManagerEvent.BuildEditorComplete"};
    static constexpr Event<> BUILD_PACKAGES_COMPLETE{"AssetManagerEvebt.BuildPakacgesCOmplete"};
    static constexpr Event<> CLOSE{"AssetManagerEvent.Close"};
    static constexpr Event<> RESET = CLOSE;
    /// The database has deleted the rows.
    static constexpr Event<> ZUMBOS_DELETE{"AssetManagerEvent.ZumbosDelete"};
    static constexpr Event<> CUTOUTS_DELETE{"AssetManagerEvent.CutoutsDelete"};
    // The managers have read the catalogue again when these come.
    static constexpr Event<> PACKAGE_INSTALLED{"AssetMangerEvent.PackageInstalled"};
    /// Passing `zip` as `lastInstalled` resumes an install that was interrupted after it.
    static constexpr Event<ZipInstalled> ZIP_INSTALLED{"AssetMangerEvent.ZipInstalled"};
    static constexpr Event<> PACKAGE_REMOVED{"AssetMangerEvent.PackageRemoved"};
    static constexpr Event<Error> PACKAGE_ERROR{"AssetMangerEvent.PackageError"};
};

/// One manager for each kind of row.
struct Managers {
    std::shared_ptr<PackagesManager> packages;
    std::shared_ptr<TemplatesManager> templates;
    std::shared_ptr<TemplateMemesManager> templateMemes;
    std::shared_ptr<MemesManager> memes;
    std::shared_ptr<VaRidevoManager> vaRidevo;
    std::shared_ptr<CutoutsManager> cutouts;
    std::shared_ptr<StampsManager> stamps;
    std::shared_ptr<CalloutsManager> callouts;
    std::shared_ptr<FramesManager> frames;
    std::shared_ptr<FontsManager> fonts;
    std::shared_ptr<PresetsManager> presets;
    std::shared_ptr<PatternsManager> patterns;
};

/// Owns both databases and their managers.
class AssetsManager : public Object {
public:
    /// Opens the assets database and then the user's, and raises `CONNECT` or `ERROR`. One that is damaged is set
    /// aside, never deleted, and made afresh as a missing one is: the assets database is copied from the application
    /// folder, and the user's is listed again from the picture and cutout folders. A sound one is never replaced. An
    /// assets database whose stamps, frames or other shipped lists were emptied counts as damaged; the user's lists
    /// may be empty.
    void connect();
    /// Reads every table into its manager, one statement at a time, and raises `BUILD_GALLERY_COMPLETE`.
    void buildGallery();
    /// Lets go of both databases and of the managers, and raises `CLOSE`. Writes that were started are still made.
    void close();

    /// Whether `connect` had to copy a database.
    bool firstRun() const { return firstRun_; }
    /// Whether `connect` listed the user's pictures and cutouts again, which the user is to be told.
    bool userListRebuilt() const { return userListRebuilt_; }
    /// All null until `CONNECT`.
    const Managers& managers() const { return managers_; }
    const Connection& connectionAssets() const { return assets_; }
    const Connection& connectionUGC() const { return ugc_; }

    // The writes need the connection. Each answers once the database has, and a failure leaves the lists as they were.

    /// Answers with the record, now with its id and date, for `VaRidevoAssetsProxy::add`.
    void insertZeVevuz(ZeVevuz row, const Callback<Result<ZeVevuz>>& done);
    /// Answers with the record, which is not listed until it is handed to `CutoutAssetsProxy::add`.
    void insertCutout(std::string gid, int size, const Callback<Result<Cutout>>& done);
    /// These delete rows, not files.
    void deleteVaRidevo(const std::vector<std::string>& gids, const Callback<Result<void>>& done);
    void deleteCutouts(const std::vector<std::string>& gids, const Callback<Result<void>>& done);

    /// Unpacks the zips of a package descriptor into the assets folder and inserts their rows, starting after the zip
    /// `lastInstalled`. Each zip's rows go in together or not at all; a zip that fails ends the install, and the zips
    /// before it stay installed. Answers after `PACKAGE_INSTALLED` or `PACKAGE_ERROR`.
    void installPackage(const pugi::xml_node& descriptor, std::string_view lastInstalled, Callback<Result<void>> done);
    /// Deletes a package's rows, and the assets and folders that no other package shares. Answers after
    /// `PACKAGE_REMOVED`, or with the failure.
    void removePackage(std::string id, Callback<Result<void>> done);

private:
    /// `opened` runs with `connection` set; a failure raises `ERROR` instead.
    void open(const std::shared_ptr<CheckedOpening>& opening, Connection& connection, const Callback<>& opened);
    /// Gives a user's list from before the verdicts on packages their table.
    void upgradeUserList();
    void onConnected();
    void buildInTurn(std::vector<std::shared_ptr<Manager>> chain, const Callback<>& done);
    Callback<Result<void>> announcing(const Event<>& success, const Callback<Result<void>>& done);

    Connection assets_;
    Connection ugc_;
    Managers managers_;
    std::shared_ptr<Packages> packages_;
    bool firstRun_ = false;
    bool userListRebuilt_ = false;
    Scope starting_{scope()};
};

}  // namespace varnelt::catalog
