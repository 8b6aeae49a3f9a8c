/*
 * Turns the manager's cutout rows into the gallery's models and keeps them in two lists, the
 * user's and the shipped ones. An addition or a removal goes to the manager and to the user's list
 * together, so the two stay in step. Deletion has two stages: marks are set on the models, and
 * `removeMarked` then collects and drops the user's models that carry one.
 */
#include "catalog/content/saved_cutouts.h"

#include <algorithm>

#include "catalog/config.h"
#include "catalog/db/user_managers.h"

namespace varnelt::catalog {

AssetFile saved::CutoutModel::thumbFile() const {
    return AssetFile(preinstalled() ? Config::resolveCutoutPreinstalledIcon(gid()) : Config::resolveCutoutIcon(gid()));
}

AssetFile saved::CutoutModel::previewFile() const {
    return AssetFile(preinstalled() ? Config::resolveCutoutPreinstalled(gid()) : Config::resolveCutout(gid()));
}

CutoutAssetsProxy::CutoutAssetsProxy(std::shared_ptr<CutoutsManager> manager)
    : Proxy(NAME), manager_(std::move(manager)) {
    for (const Cutout& row : manager_->cutoutsAssets()) assets_.push_back(modelOf(row));
    for (const Cutout& row : manager_->cutoutsUGC()) ugc_.push_back(modelOf(row));
    // Reversed to match `add`, which puts the newest at the front.
    std::ranges::reverse(ugc_);
}

std::shared_ptr<saved::CutoutModel> CutoutAssetsProxy::modelOf(const Cutout& row) {
    sizeOfAll_ += row.size;
    return std::make_shared<saved::CutoutModel>(row);
}

CutoutAssetsProxy::Models CutoutAssetsProxy::all() const {
    Models models = ugc_;
    models.insert(models.end(), assets_.begin(), assets_.end());
    return models;
}

Cutout CutoutAssetsProxy::add(Cutout row) {
    // Ids 3, 7 and 5 give 8, and an empty list gives 1; only the user's cutouts are counted.
    int largestId = 0;
    for (const auto& model : ugc_) largestId = std::max(largestId, model->id());
    row.id = largestId + 1;
    row.preinstalled = false;
    manager_->add(row);
    ugc_.insert(ugc_.begin(), modelOf(row));
    return row;
}

CutoutAssetsProxy::Models CutoutAssetsProxy::markedForDelete() const {
    Models marked;
    std::ranges::copy_if(ugc_, std::back_inserter(marked), &SavedContentModel::toDelete);
    return marked;
}

bool CutoutAssetsProxy::hasMarked() const {
    return std::ranges::any_of(all(), &SavedContentModel::toDelete);
}

void CutoutAssetsProxy::removeMarked() {
    // The loop runs over a copy that holds the models too, so erasing from `ugc_` neither upsets
    // it nor frees the one in hand.
    for (const auto& model : markedForDelete()) {
        manager_->remove(model->id(), model->gid());
        model->dispose();
        std::erase(ugc_, model);
    }
}

void CutoutAssetsProxy::clear() {
    for (const auto& model : all()) model->dispose();
}

}  // namespace varnelt::catalog
