#pragma once

#include "catalog/db/assets_manager.h"
#include "mvc/actors.h"

namespace varnelt::catalog {

/// Holds the `AssetsManager` for the app's life, and puts its news on the bus.
class AssetManagerProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "AssetManagerProxy";

    /// Both databases are open. The body says whether this is a first run.
    static constexpr mvc::Notification<bool> CONNECT{"AssetManagerProxyConnect"};
    /// Comes in its place when one of them cannot be opened.
    static constexpr mvc::Notification<Error> CONNECT_FAILED{"AssetManagerProxyConnectFailed"};
    /// Every table has been read.
    static constexpr mvc::Notification<> BUILD_GALLERY_COMPLETE{"AssetManagerProxyBuilDGalleryComplete"};
    /// Declared, and never sent.
    static constexpr mvc::Notification<> BUILD_EDITOR_COMPLETE{"AssetManagerProxyBuildEdtorComplete"};

    AssetManagerProxy() : Proxy(NAME) {}

    void connect() { assetManager_->connect(); }
    void buildGallery() { assetManager_->buildGallery(); }

    AssetsManager& assetManager() const { return *assetManager_; }
    /// Each is null until `CONNECT`, and holds its rows from `BUILD_GALLERY_COMPLETE` on.
    const Managers& managers() const { return assetManager_->managers(); }

    // The editor's lists take these.
    const std::shared_ptr<StampsManager>& stampsManager() const { return managers().stamps; }
    const std::shared_ptr<FramesManager>& framesManager() const { return managers().frames; }
    const std::shared_ptr<FontsManager>& fontsManager() const { return managers().fonts; }
    const std::shared_ptr<PatternsManager>& patternsManager() const { return managers().patterns; }
    const std::shared_ptr<PresetsManager>& presetsManager() const { return managers().presets; }
    const std::shared_ptr<CalloutsManager>& calloutsManager() const { return managers().callouts; }
    const std::shared_ptr<CutoutsManager>& cutoutsManager() const { return managers().cutouts; }
    // The gallery's lists take these, and the cutouts.
    const std::shared_ptr<VaRidevoManager>& vaRidevoManager() const { return managers().vaRidevo; }
    const std::shared_ptr<MemesManager>& memesMananger() const { return managers().memes; }
    const std::shared_ptr<TemplateMemesManager>& templateMemesManager() const { return managers().templateMemes; }
    const std::shared_ptr<PackagesManager>& packagesManager() const { return managers().packages; }

private:
    void onRegister() override;
    void onRemove() override { assetManager_->close(); }

    std::shared_ptr<AssetsManager> assetManager_ = std::make_shared<AssetsManager>();
};

}  // namespace varnelt::catalog
