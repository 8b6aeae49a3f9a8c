#include "app/startup/startup.h"

#include "app/back_key.h"
#include "app/startup/archive_unpacker.h"
#include "app/startup/preloader.h"
#include "app/startup/startup_failure.h"
#include "context/config.h"
#include "context/notifications.h"
#include "context/resources/resources.h"
#include "context/stores/shared_storage.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/storage/file_system.h"
#include "ui/layers/root_layers.h"

namespace varnelt::app {
namespace {

using context::Config;
using context::Context;

constexpr std::string_view DB_VERSION_KEY = "dbVersion";
/// From the bottom of the screen to the banner's top.
constexpr double BANNER_RISE = 130;

std::shared_ptr<Bitmap> installBanner() {
    return context::Resources::instance().getBitmap("installing-assets");
}

/// The last step of start-up: the gallery takes over from the splash.
class AssetManagerConnectCommand : public mvc::Command {
public:
    void execute() {
        sendNotification(context::INIT_GALLERY);
        Preloader::dismiss();
        if (const auto banner = installBanner()) banner->removeFromParent();
    }
};

/// Unpacks the shipped assets when they are newer than the stored ones, and starts what lasts until the app exits.
class AssetInstallCommand : public mvc::Command {
public:
    void execute() {
        if (Context::instance().storage().readInt(DB_VERSION_KEY, 0) >= Config::DB_VERSION) return startServices();
        showBanner();
        unpacker_->unpack(folders().app / "assets/assets.zip", folders().storage / "resources",
                          pending([this](Result<void> outcome) { unpacked(outcome); }));
    }

private:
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
        facade().registerProxy(std::make_shared<SystemProxy>());
        emptyTemporaryFolder();
        facade().runCommand<AssetManagerConnectCommand>();
    }

    /// Deletes the copies that were made for sharing. It follows no link, and leaves sub-folders alone.
    static void emptyTemporaryFolder() {
        const Path folder = folders().home / "qvtmp";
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

void registerStartup(mvc::Facade& facade) {
    facade.registerCommand<StartupCommand>(context::STARTUP);
    facade.registerCommand<StartupFailedCommand>(context::STARTUP_FAILED);
    facade.registerCommand<AppActivateCommand>(context::ACTIVATE);
    facade.registerCommand<AppDeactivateCommand>(context::DEACTIVATE);
}

}  // namespace varnelt::app
