#pragma once

namespace varnelt::online {

/// What a cached file holds, and so its folder in the cache.
enum class GalleryFileType {
    FACEBOOK_PICTURE = 1,
    INSTAGRAM_PICTURE = 2,
    ONLINE_MEME_THUMB = 3,
    JSON = 4,  ///< A listing.
    ONLINE_CUTOUT_THUMB = 5,
};

}  // namespace varnelt::online
