#pragma once

#include "platform/image/codecs.h"

namespace varnelt::context {

/// The decoding settings that the app hands the picture decoder, one for assets and one for the gallery's pictures.
///
/// Our decoder reads every picture whole when it is loaded and never runs anything that a file carries, so both are
/// its defaults today; they are kept apart so that the two kinds can be tuned alone. Until `init()` has run there are
/// none, and a decoding then uses the defaults as well.
struct GlobalLoaderContext {
    /// The editor's assets and packages, and what the online galleries download.
    static DecodeOptions swfContext();
    /// The gallery's thumbnails and previews.
    static DecodeOptions imageContext();
    /// Builds both, replacing earlier ones. Start-up calls it once the context is ready.
    static void init();
    static bool initialised();
};

}  // namespace varnelt::context
