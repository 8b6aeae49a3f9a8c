/*
 * Passes three events of the assets manager on to the bus. It listens from registration on, so
 * `connect` and `buildGallery` belong after that for their outcome to be heard.
 */
#include "catalog/asset_manager_proxy.h"

namespace varnelt::catalog {

void AssetManagerProxy::onRegister() {
    AssetsManager& manager = *assetManager_;
    listen(manager, AssetManagerEvent::CONNECT, [this] { sendNotification(CONNECT, assetManager_->firstRun()); });
    listen(manager, AssetManagerEvent::ERROR, [this](const Error& error) { sendNotification(CONNECT_FAILED, error); });
    listen(manager, AssetManagerEvent::BUILD_GALLERY_COMPLETE, [this] { sendNotification(BUILD_GALLERY_COMPLETE); });
}

}  // namespace varnelt::catalog
