#pragma once

#include <optional>
#include <vector>

#include "catalog/db/rows.h"
#include "platform/core/bytes.h"
#include "platform/storage/path.h"

namespace varnelt::catalog {

/// The user's pictures and cutouts as their folders hold them, for a user database that has to be made again.
struct UserFolders {
    /// Oldest first, as they were saved. `date` is the folder's last change.
    std::vector<ZeVevuz> pictures;
    std::vector<Cutout> cutouts;
};

/// Reads the picture folders and the cutouts below `ugcDir`. A picture counts when every file that its gallery cell,
/// preview and share read is there and whole, whatever became of its package; a cutout when its picture and icon are.
/// Whatever else lies there is passed over, and nothing is changed. Blocking: for a worker.
UserFolders readUserFolders(const Path& ugcDir);

/// The number of frames of a whole GIF, its screen's size and its first frame's delay in hundredths of a second;
/// none for a GIF that ends early.
struct GifFacts {
    int frames = 0;
    int width = 0, height = 0;
    int delay = 0;
};
std::optional<GifFacts> readGifFacts(ByteView bytes);

}  // namespace varnelt::catalog
