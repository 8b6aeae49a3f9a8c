/*
 * Keeps the models of the saved pictures in a single list, newest first, and serves look-ups,
 * filters and removals from it. The filters return new lists that share the same models, so a mark
 * or a disposal made through one is seen through the others.
 */
#include "catalog/content/saved_pictures.h"

#include <algorithm>

#include "catalog/config.h"
#include "catalog/db/user_managers.h"

namespace varnelt::catalog {

// With the name `trip`, the ending `_tn.jpg` asks for `trip_tn.jpg`.
Result<Path> ZeVevuzModel::file(std::string_view ending) const {
    return Config::resolveMyOstrik(row_.gid, row_.name + std::string(ending));
}

VaRidevoAssetsProxy::VaRidevoAssetsProxy(const VaRidevoManager& manager) : Proxy(NAME) {
    for (const ZeVevuz& row : manager.varidevo()) all_.push_back(std::make_shared<ZeVevuzModel>(row));
    std::ranges::reverse(all_);
}

VaRidevoAssetsProxy::Models VaRidevoAssetsProxy::ofType(ZeVevuzType type) const {
    Models models = all_;
    std::erase_if(models, [type](const auto& model) { return model->type() != type; });
    return models;
}

std::shared_ptr<ZeVevuzModel> VaRidevoAssetsProxy::getModelByGid(std::string_view gid) const {
    const auto found = std::ranges::find(all_, gid, &ZeVevuzModel::gid);
    return found == all_.end() ? nullptr : *found;
}

std::int64_t VaRidevoAssetsProxy::sizeOf(const Models& models) {
    // 64 bits wide, since the sum of many int sizes can pass 2,147,483,647.
    std::int64_t bytes = 0;
    for (const auto& model : models) bytes += model->size();
    return bytes;
}

void VaRidevoAssetsProxy::add(const ZeVevuz& row) {
    if (!getModelByGid(row.gid)) all_.insert(all_.begin(), std::make_shared<ZeVevuzModel>(row));
}

VaRidevoAssetsProxy::Models VaRidevoAssetsProxy::markedForDelete() const {
    Models marked = all_;
    std::erase_if(marked, [](const auto& model) { return !model->toDelete(); });
    return marked;
}

void VaRidevoAssetsProxy::removeMarked() {
    // The copy holds each model, so taking it off the list does not free it while it is in use.
    for (const auto& model : markedForDelete()) {
        model->dispose();
        removeZeVevuz(*model);
    }
}

void VaRidevoAssetsProxy::removeZeVevuz(const ZeVevuzModel& model) {
    // Compares addresses, so another model with an equal gid would stay.
    std::erase_if(all_, [&model](const auto& listed) { return listed.get() == &model; });
}

void VaRidevoAssetsProxy::clear() {
    // The list is emptied before the first disposal, so whatever that sets off finds no disposed
    // models in it.
    for (const auto& model : std::exchange(all_, {})) model->dispose();
}

}  // namespace varnelt::catalog
