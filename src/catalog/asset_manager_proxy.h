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

    AssetManagerProxy() : Proxy(NAME) {}

    void connect() { assetManager_->connect(); }
    void buildGallery() { assetManager_->buildGallery(); }

    AssetsManager& assetManager() const { return *assetManager_; }
    const Managers& managers() const { return assetManager_->managers(); }

private:
    void onRegister() override;
    void onRemove() override { assetManager_->close(); }

    std::shared_ptr<AssetsManager> assetManager_ = std::make_shared<AssetsManager>();
};

}  // namespace varnelt::catalog
