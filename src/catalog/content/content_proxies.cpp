/*
 * Registers the gallery's lists over the managers of the `AssetManagerProxy`, which has to be
 * registered first. The two shipped lists copy their rows when they are built, so rows read later
 * would not appear in them.
 */
#include "catalog/content/content_proxies.h"

#include "catalog/asset_manager_proxy.h"

namespace varnelt::catalog {

void registerContentProxies(mvc::Facade& facade) {
    const auto assets = facade.retrieveProxy<AssetManagerProxy>();
    facade.registerProxy(std::make_shared<VaRidevoAssetsProxy>(*assets->vaRidevoManager()));
    facade.registerProxy(std::make_shared<CutoutAssetsProxy>(assets->cutoutsManager()));
    facade.registerProxy(std::make_shared<MemesAssetsProxy>(*assets->memesMananger()));
    facade.registerProxy(std::make_shared<TemplateMemesAssetsProxy>(*assets->templateMemesManager()));
}

}  // namespace varnelt::catalog
