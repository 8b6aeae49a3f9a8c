#include "catalog/content/content_proxies.h"

#include "catalog/asset_manager_proxy.h"

namespace varnelt::catalog {

void registerContentProxies(mvc::Facade& facade) {
    const Managers& managers = facade.retrieveProxy<AssetManagerProxy>()->managers();
    facade.registerProxy(std::make_shared<VaRidevoAssetsProxy>(*managers.vaRidevo));
    facade.registerProxy(std::make_shared<CutoutAssetsProxy>(managers.cutouts));
    facade.registerProxy(std::make_shared<MemesAssetsProxy>(*managers.memes));
    facade.registerProxy(std::make_shared<TemplateMemesAssetsProxy>(*managers.templateMemes));
}

}  // namespace varnelt::catalog
