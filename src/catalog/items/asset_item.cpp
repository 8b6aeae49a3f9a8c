/*
 * Loads an asset's icon from a package or a folder and reports it to cells by event and to waiting
 * callers by callback. Both forms of `load` share `startLoad` and `finishLoad`, while `kind_`
 * decides where files lie, whether a load is repeated and what a failure raises.
 */
#include "catalog/items/asset_item.h"

#include <algorithm>

#include "catalog/config.h"
#include "platform/core/trace.h"
#include "platform/movie/movie.h"
#include "platform/time/event_loop.h"

namespace varnelt::catalog {

// `cameWithPackage_` is declared ahead of `package_`, so the null test runs before the pointer is
// moved from.
AssetItem::AssetItem(const Kind& kind, int id, std::string iconFilename, PackageZip package)
    : kind_(kind),
      id_(id),
      iconFilename_(std::move(iconFilename)),
      cameWithPackage_(package != nullptr),
      package_(std::move(package)),
      loaded_(!kind.hasIcon) {}

AssetFile AssetItem::locate(const std::string& filename) const {
    // Tests the flag, not the pointer, so a released item does not turn to a folder instead.
    if (cameWithPackage_) return {package_, kind_.entryName ? kind_.entryName(id_, filename) : filename};
    return AssetFile(kind_.installed ? Config::resolveAssets(filename) : Config::resolveUGC(filename));
}

void AssetItem::load() {
    if (!kind_.hasIcon || (kind_.loadsOnce && loaded_)) return dispatch(COMPLETE);
    if (!kind_.loadsOnce || loadsUnderWay_ == 0) startLoad();
}

void AssetItem::load(Callback<Result<BitmapData>> done) {
    if (!kind_.hasIcon || (kind_.loadsOnce && loaded_)) return loop().post(done, icon_.clone());
    waiting_.push_back(std::move(done));
    // Joins any load under way, whatever the kind; the first to finish answers everyone waiting.
    if (loadsUnderWay_ == 0) startLoad();
}

void AssetItem::startLoad() {
    ++loadsUnderWay_;
    iconPath().loadMovie(loading_.pending([this](Result<std::shared_ptr<Movie>> content) {
        --loadsUnderWay_;
        finishLoad(content ? Result<BitmapData>((*content)->picture()) : content.error());
    }));
}

void AssetItem::finishLoad(const Result<BitmapData>& icon) {
    bool completes = true;
    Result<BitmapData> copy = icon;
    if (icon) {
        icon_ = *icon;
        loaded_ = true;
        copy = icon_.clone();  // a listener may dispose the icon
    } else {
        trace(std::string(kind_.name) + " load error! " + icon.error().message);
        const bool unreadable = icon.error().code == ErrorCode::NotFound || icon.error().code == ErrorCode::Io;
        completes = kind_.completesWithoutFile && unreadable;
    }
    // Taken out before the event, so a listener that stops or restarts loading cannot drop these
    // callers or mix in new ones.
    const auto waiting = std::exchange(waiting_, {});
    dispatch(completes ? COMPLETE : ERROR);
    for (const auto& done : waiting) done(copy ? copy->clone() : copy);
}

void AssetItem::stopLoading() {
    // One active waiter keeps all the loads going.
    if (std::ranges::any_of(waiting_, [](const auto& done) { return done.active(); })) return;
    waiting_.clear();
    loading_.cancel();
    // Cancelled loads no longer count themselves down.
    loadsUnderWay_ = 0;
}

void AssetItem::dispose() {
    stopLoading();
    loaded_ = false;
    if (!kind_.keepsIconWhenDisposed) std::exchange(icon_, {}).dispose();
}

void AssetItem::destroy() {
    dispose();
    std::exchange(icon_, {}).dispose();
}

void AssetItem::release() {
    destroy();
    package_.reset();
}

}  // namespace varnelt::catalog
