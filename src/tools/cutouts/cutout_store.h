#pragma once

#include <memory>
#include <string>

#include "catalog/db/rows.h"
#include "platform/core/bytes.h"
#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::catalog {
class CutoutModel;
}
namespace varnelt::document {
class CutoutLayerModel;
}

/// Storing a finished cutout: the one procedure behind a new cutout, an edited one saved as new or over the old one,
/// and a cutout imported from the online gallery.
namespace varnelt::tools {

/// The longer side of a cutout's icon, in pixels.
inline constexpr int CUTOUT_ICON_SIDE = 96;

/// A cutout's picture and icon, and their PNGs.
struct CutoutPictures {
    BitmapData picture;
    BitmapData icon;
    Bytes picturePng;
    Bytes iconPng;

    /// What the row records: both PNGs together.
    int size() const { return int(picturePng.size() + iconPng.size()); }
};

/// The icon: the picture scaled, with smoothing, so that its longer side is 96 px; each side is cut to whole pixels,
/// and is at least one. A small picture is scaled up.
Result<BitmapData> makeCutoutIcon(const BitmapData& picture);
/// The icon and both PNGs. Fails for an empty picture: a cutout that was rubbed away entirely.
Result<CutoutPictures> encodeCutout(const BitmapData& picture);

/// A cutout that has been stored and listed.
struct StoredCutout {
    /// With the id that MY STUFF's list gave it, which its layers take.
    catalog::Cutout record;
    /// The editor's model, first among the user's cutouts; null when the editor is not open.
    std::shared_ptr<catalog::CutoutModel> model;
    CutoutPictures pictures;
};

/// Stores `picture` as the user's cutout `gid`: checks the gid, writes both files aside and switches them in, inserts
/// the row and waits for it, and only then lists the cutout, first in MY STUFF and in the editor's cutouts. Answers on
/// a later turn. A failure leaves the files, the row and both lists as they were.
///
/// A gid that cannot name a file, or that names a cutout of the user's already, is refused before anything is written.
void storeCutout(const BitmapData& picture, const std::string& gid, const Callback<Result<StoredCutout>>& done);

/// A new layer for a stored cutout, in the default placement: centred on the canvas when it is first drawn, and no
/// larger than half of it. It shows the picture and carries a copy of the icon.
std::shared_ptr<document::CutoutLayerModel> makeStoredCutoutLayer(const StoredCutout& stored);

/// Writes the pictures over those of one of the user's cutouts: into its two entries when it came in the open
/// template's package, which changes in memory only; otherwise into its two files, both or neither. Its gid, its row
/// and the lists stay as they were.
Result<void> overwriteCutout(catalog::CutoutModel& cutout, const CutoutPictures& pictures);

/// Gives a layer its new picture and icon, kept mirrored as the layer is. The placement stays the layer's own.
void showCutoutPictures(document::CutoutLayerModel& layer, const CutoutPictures& pictures);

}  // namespace varnelt::tools
