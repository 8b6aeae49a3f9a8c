#include "app/startup/startup.h"

#include "app/back_key.h"
#include "app/startup/archive_unpacker.h"
#include "app/startup/preloader.h"
#include "app/startup/startup_failure.h"
#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/db/patch_manager.h"
#include "catalog/rate_box_proxy.h"
#include "context/config.h"
#include "context/notifications.h"
#include "context/resources/loader_context.h"
#include "context/resources/resources.h"
#include "context/stores/shared_storage.h"
#include "online/cache/gallery_files.h"
#include "online/lists/online_lists.h"
#include "online/server/server_connection.h"
#include "online/social/social_photos.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/storage/file_system.h"
#include "ui/dialogs/error_display.h"
#include "ui/layers/root_layers.h"

namespace varnelt::app {
namespace {

using catalog::AssetManagerProxy;
using context::Config;
using context::Context;

constexpr std::string_view DB_VERSION_KEY = "dbVersion";
constexpr std::string_view UGC_DB_VERSION_KEY = "ugcDbVersion";
constexpr std::string_view USER_LIST_REBUILT =
    "The list of your pictures and cutouts could not be read. It has been made again from the pictures themselves.";
constexpr std::string_view SETTINGS_NOT_KEPT =
    "Your settings cannot be kept: until they can, Varnelt starts each time as if for the first time.";
/// From the bottom of the screen to the banner's top.
constexpr double BANNER_RISE = 130;

std::shared_ptr<Bitmap> installBanner() {
    return context::Resources::instance().getBitmap("installing-assets");
}

Path archive() {
    return folders().app / "assets/assets.zip";
}

/// Whether the stored assets are those of this version; if not, the start unpacks them all.
bool installed() {
    return Context::instance().storage().readInt(DB_VERSION_KEY, 0) >= Config::DB_VERSION;
}

/// Whether the installed artwork is whole, asked as the app starts, beside the loading of the resources, which read
/// none of it. The start waits for the answer before the catalogue opens, since artwork that is not whole is
/// unpacked again first.
class ArtworkCheckProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "ArtworkCheckProxy";

    ArtworkCheckProxy() : Proxy(NAME) {}

    /// The facade's one, asked once it is made.
    static ArtworkCheckProxy& of(mvc::Facade& facade) {
        if (!facade.hasProxy(NAME)) facade.registerProxy(std::make_shared<ArtworkCheckProxy>());
        const auto check = facade.retrieveProxy<ArtworkCheckProxy>();
        check->ask();
        return *check;
    }

    /// Answers at once when the answer is in.
    void whenAnswered(Callback<Result<bool>> done) {
        if (answer_) return done(*answer_);
        waiting_ = std::move(done);
    }

private:
    void ask() {
        if (asked_) return;
        asked_ = true;
        unpacker_->checkUnpacked(archive(), catalog::Config::resourcesDir(), pending([this](const Result<bool>& whole) {
                                     answer_ = whole;
                                     std::exchange(waiting_, {})(whole);
                                 }));
    }

    std::shared_ptr<ArchiveUnpacker> unpacker_ = std::make_shared<ArchiveUnpacker>();
    bool asked_ = false;
    std::optional<Result<bool>> answer_;
    Callback<Result<bool>> waiting_;
};

/// The last step of start-up: the user's database is patched, and the gallery takes over from the splash.
class AssetManagerConnectCommand : public mvc::Command {
public:
    void execute() {
        patches_ = std::make_shared<catalog::PatchManager>(proxy<AssetManagerProxy>()->assetManager().connectionUGC());
        patches_->exec(pending([this](const Result<int>& version) { patched(version); }));
    }

private:
    void patched(const Result<int>& version) {
        // Going on would let the user make pictures that cannot be saved.
        if (!version) return sendNotification(context::STARTUP_FAILED, version.error());
        auto& settings = Context::instance().storage();
        if (settings.readInt(UGC_DB_VERSION_KEY, 1) < *version) settings.put(UGC_DB_VERSION_KEY, *version);

        const auto serverDomain = context::Resources::instance().constants().getString("serverDomain");
        online::startGalleryFiles(facade(), serverDomain.value_or(""));
        sendNotification(context::INIT_GALLERY);
        const bool rebuilt = proxy<AssetManagerProxy>()->assetManager().userListRebuilt();
        if (rebuilt) ui::ErrorDisplay::showMisc(std::string(USER_LIST_REBUILT));
        // Told once a run, now if the start could not store its own settings, or at the first write that fails.
        settings.whenNotKept(pending([rebuilt](const Error& why) {
            // The one box would hide the other notice.
            const std::string before =
                rebuilt && ui::ErrorDisplay::visible() ? std::string(USER_LIST_REBUILT) + "\n\n" : "";
            const std::string reason = why.code == ErrorCode::NoSpace
                                           ? std::string(ui::ErrorDisplay::NOT_ENOUGH_FREE_SPACE.text)
                                           : why.message + ".";
            ui::ErrorDisplay::showMisc(before + std::string(SETTINGS_NOT_KEPT) + "\n" + reason);
        }));
        Preloader::dismiss();
        if (const auto banner = installBanner()) banner->removeFromParent();
    }

    std::shared_ptr<catalog::PatchManager> patches_;
};

/// Unpacks the shipped assets when they are newer than the stored ones, and starts what lasts until the app exits.
class AssetInstallCommand : public mvc::Command {
public:
    void execute() {
        if (!installed()) return install();
        // Artwork that was deleted or cut short since is put back as a first run puts it there.
        ArtworkCheckProxy::of(facade()).whenAnswered(pending([this](const Result<bool>& whole) {
            if (!whole) trace("Cannot check the artwork: " + whole.error().message);
            !whole || *whole ? startServices() : install();
        }));
    }

private:
    void install() {
        showBanner();
        unpacker_->unpack(archive(), catalog::Config::resourcesDir(),
                          pending([this](const Result<void>& outcome) { unpacked(outcome); }));
    }

    static void showBanner() {
        const auto banner = installBanner();
        if (!banner) return;
        banner->setPosition(halve(stage().stageWidth() - banner->width()),
                            toInt(stage().stageHeight() - dp(BANNER_RISE)));
        Context::instance().overlay().addChild(banner);
    }

    void unpacked(const Result<void>& outcome) {
        if (!outcome) return sendNotification(context::STARTUP_FAILED, outcome.error());
        // Only now, so that an install that was cut short runs again in full.
        Context::instance().storage().put(DB_VERSION_KEY, Config::DB_VERSION);
        startServices();
    }

    void startServices() {
        facade().registerProxy(std::make_shared<online::ServerProxy>());
        facade().registerProxy(std::make_shared<catalog::RateBoxProxy>(Context::instance().storage()));
        facade().registerProxy(std::make_shared<SystemProxy>(std::make_shared<SystemModel>()));
        facade().registerProxy(std::make_shared<online::InstagramProxy>());
        // Also on the desktop, whose login goes through the user's browser.
        facade().registerProxy(std::make_shared<online::FacebookProxy>());
        facade().registerProxy(std::make_shared<AssetManagerProxy>());
        proxy<AssetManagerProxy>()->connect();
        facade().registerProxy(std::make_shared<online::OnlineListsProxy>());
        emptyTemporaryFolder();
    }

    /// Deletes the copies that were made for sharing. It follows no link, and leaves sub-folders alone.
    static void emptyTemporaryFolder() {
        const Path folder = catalog::Config::shareTempDir();
        if (!files().isFolder(folder)) return;
        for (const Path& path : files().list(folder).orEmpty()) {
            if (files().isFolder(path)) continue;
            if (const Result<void> removed = files().remove(path); !removed) trace(removed.error().message);
        }
    }

    std::shared_ptr<ArchiveUnpacker> unpacker_ = std::make_shared<ArchiveUnpacker>();
};

class StartupCommand : public mvc::Command {
public:
    void execute(const std::shared_ptr<Sprite>& mainRoot) {
        context::GlobalLoaderContext::init();
        ui::buildRootLayers(*mainRoot);
        facade().runCommand<AssetInstallCommand>();
    }
};

class StartupFailedCommand : public mvc::Command {
public:
    void execute(const Error& error) {
        facade().removeProxy(SystemProxy::NAME);
        facade().registerMediator(std::make_shared<StartupFailureMediator>(error));
    }
};

struct AppActivateCommand : mvc::Command {
    void execute() { stage().setQuality(RenderQuality::Medium); }
};

struct AppDeactivateCommand : mvc::Command {
    void execute() { stage().setQuality(RenderQuality::Low); }
};

}  // namespace

void checkArtworkAhead(mvc::Facade& facade) {
    if (installed()) ArtworkCheckProxy::of(facade);
}

void registerStartup(mvc::Facade& facade) {
    facade.registerCommand<StartupCommand>(context::STARTUP);
    facade.registerCommand<StartupFailedCommand>(context::STARTUP_FAILED);
    facade.registerCommand<AssetManagerConnectCommand>(AssetManagerProxy::CONNECT);
    facade.registerCommand<StartupFailedCommand>(AssetManagerProxy::CONNECT_FAILED);
    facade.registerCommand<AppActivateCommand>(context::ACTIVATE);
    facade.registerCommand<AppDeactivateCommand>(context::DEACTIVATE);
}

}  // namespace varnelt::app
