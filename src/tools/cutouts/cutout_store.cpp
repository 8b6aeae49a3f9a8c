/*
 * Turns a finished bitmap into a stored cutout: an icon is scaled from it, both are encoded as PNG
 * and written as two files, and then the cutout is recorded as a row and listed. Nothing is
 * written until the checks and the encoding have passed, and nothing is listed until the row is
 * in. `storeCutout` answers through a callback, while `overwriteCutout` returns its result
 * directly. `CutoutPictures` carries the bitmaps and their PNGs between the steps and on to the
 * layer that shows them.
 */
#include "tools/cutouts/cutout_store.h"

#include <algorithm>

#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/content/saved_cutouts.h"
#include "catalog/items/item_models.h"
#include "catalog/lists/list_proxies.h"
#include "context/context.h"
#include "context/img_encoder.h"
#include "document/layers/stamp_layer_model.h"
#include "platform/core/trace.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"
#include "platform/storage/zip_archive.h"
#include "platform/time/event_loop.h"

namespace varnelt::tools {
namespace {

mvc::Facade& bus() {
    return context::Context::instance().facade();
}

/// The two files of the user's cutout `gid`, or why the gid cannot have them.
struct CutoutFiles {
    Path picture;
    Path icon;
};
// Both paths are resolved before either is used, so a gid that fails for one of them fails for the
// pair.
Result<CutoutFiles> filesOf(std::string_view gid) {
    auto picture = catalog::Config::resolveCutout(gid);
    if (!picture) return picture.error();
    auto icon = catalog::Config::resolveCutoutIcon(gid);
    if (!icon) return icon.error();
    return CutoutFiles{*picture, *icon};
}

Result<void> writeBoth(const CutoutFiles& where, const CutoutPictures& pictures) {
    return files().writeTogether({{where.picture, pictures.picturePng}, {where.icon, pictures.iconPng}});
}

/// Answers on a later turn, as every store does.
void answer(const Callback<Result<StoredCutout>>& done, Result<StoredCutout> result) {
    // The refusals of `storeCutout` before its insert come through here, so that `done` does not
    // run while the caller is still inside that call. The result is moved out, so the task can run
    // only once.
    loop().post(runtime().scope().pending([done, result = std::move(result)]() mutable { done(std::move(result)); }));
}

}  // namespace

Result<BitmapData> makeCutoutIcon(const BitmapData& picture) {
    if (!picture || picture.width() <= 0 || picture.height() <= 0) {
        return Error{ErrorCode::Invalid, "The cutout has no picture"};
    }
    // The longer side sets the scale for both: 192 × 64 gives 0.5 and an icon of 96 × 32, and 48 ×
    // 24 gives 2 and 96 × 48. For 192 × 1 the height comes to 0.5, is cut to 0 and raised to 1.
    const double scale = picture.width() > picture.height() ? double(CUTOUT_ICON_SIDE) / picture.width()
                                                            : double(CUTOUT_ICON_SIDE) / picture.height();
    // Truncated, as 47 × (96 / 47) falls just short of 96; a thin cutout keeps a pixel.
    const int width = std::max(1, int(picture.width() * scale));
    const int height = std::max(1, int(picture.height() * scale));
    auto icon = BitmapData::transparent(width, height);
    if (!icon) return icon;
    icon->draw(picture, {.matrix = Matrix{}.scale(scale, scale), .smoothing = true});
    return icon;
}

Result<CutoutPictures> encodeCutout(const BitmapData& picture) {
    // The icon comes first because making it is also the check for an empty picture, which ends
    // the work before any encoding.
    auto icon = makeCutoutIcon(picture);
    if (!icon) return icon.error();
    auto picturePng = context::IMGEncoder::encodePNG(picture);
    if (!picturePng) return picturePng.error();
    auto iconPng = context::IMGEncoder::encodePNG(*icon);
    if (!iconPng) return iconPng.error();
    return CutoutPictures{picture, *icon, std::move(*picturePng), std::move(*iconPng)};
}

void storeCutout(const BitmapData& picture, const std::string& gid, const Callback<Result<StoredCutout>>& done) {
    const auto assets = bus().retrieveProxy<catalog::AssetManagerProxy>();
    const auto gallery = bus().retrieveProxy<catalog::CutoutAssetsProxy>();
    if (!assets || !assets->cutoutsManager() || !gallery) {
        return answer(done, Error{ErrorCode::Unavailable, "The cutout store is not open"});
    }
    auto where = filesOf(gid);
    if (!where) return answer(done, where.error());
    // Its files would take the place of another cutout's.
    if (assets->cutoutsManager()->has(gid)) {
        return answer(done, Error{ErrorCode::Invalid, "There is a cutout " + gid + " already"});
    }
    auto pictures = encodeCutout(picture);
    if (!pictures) return answer(done, pictures.error());
    if (auto written = writeBoth(*where, *pictures); !written) return answer(done, written.error());

    // Read out before the call: the callback's capture moves `pictures`, and C++ leaves open which
    // argument of a call is evaluated first.
    const int size = pictures->size();
    assets->assetManager().insertCutout(
        gid, size,
        runtime().scope().pending(
            [done, where = *where, pictures = std::move(*pictures)](Result<catalog::Cutout> inserted) mutable {
                if (!inserted) {
                    // Without its row the files are nobody's.
                    for (const Path& file : {where.picture, where.icon}) {
                        // A file that cannot be removed is only traced; the caller still gets the
                        // error of the insert, which is the cause.
                        if (auto removed = files().remove(file); !removed) trace("Cutout: " + removed.error().message);
                    }
                    return done(inserted.error());
                }
                StoredCutout stored{.pictures = std::move(pictures)};
                // MY STUFF's list gives the id, which the editor's model then takes.
                if (const auto gallery = bus().retrieveProxy<catalog::CutoutAssetsProxy>()) {
                    // The proxy is looked up again and not captured, as the insert answers later
                    // and the list may have changed hands or gone by then.
                    stored.record = gallery->add(*inserted);
                } else {
                    // Without the list the cutout is stored all the same, and keeps the record as
                    // the insert returned it.
                    stored.record = *inserted;
                }
                // This has to follow the step above, since the model is made from `stored.record`
                // with its final id.
                if (const auto editorList = bus().retrieveProxy<catalog::CutoutListProxy>()) {
                    stored.model = editorList->add(stored.record);
                }
                done(std::move(stored));
            }));
}

std::shared_ptr<document::CutoutLayerModel> makeStoredCutoutLayer(const StoredCutout& stored) {
    // A cutout stored while there was no editor list has no model and so gets no layer; callers
    // have to expect null.
    if (!stored.model) return nullptr;
    auto layer = std::make_shared<document::CutoutLayerModel>(stored.model);
    showCutoutPictures(*layer, stored.pictures);
    return layer;
}

Result<void> overwriteCutout(catalog::CutoutModel& cutout, const CutoutPictures& pictures) {
    if (cutout.preinstalled()) return Error{ErrorCode::Invalid, "A shipped cutout is never overwritten"};
    // A cutout with a package never reaches the disk here: its entries are replaced under the
    // names that the model gives. The others go by gid to the same two files that `storeCutout`
    // wrote, and an error there returns before `dispose`, leaving the model as it was.
    if (const auto& package = cutout.packageZip()) {
        package->put(cutout.swfFilename(), pictures.picturePng);
        package->put(cutout.iconFilename(), pictures.iconPng);
    } else {
        auto where = filesOf(cutout.gid());
        if (!where) return where.error();
        if (auto written = writeBoth(*where, pictures); !written) return written;
    }
    // Tiles read the icon again.
    cutout.dispose();
    return {};
}

void showCutoutPictures(document::CutoutLayerModel& layer, const CutoutPictures& pictures) {
    layer.setPicture(pictures.picture);
    // The layer gets its own copy of the icon, so that one `CutoutPictures` can serve several
    // layers.
    layer.iconBitmapData = pictures.icon.clone();
}

}  // namespace varnelt::tools
