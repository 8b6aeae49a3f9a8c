#pragma once

#include <string>

namespace varnelt::context {

/// What the gallery last knew of the picture that it handed to the editor. Only analytics read it.
struct StaticVars {
    static StaticVars& instance();

    /// "gallery", "camera", "sample", "online meme", "facebook" or "instagram".
    std::string templateImageType;
    /// -1 for a blank canvas.
    int templateId = 0;
    /// Of the sample or online meme; -1 when the picture has none.
    int templateImageId = 0;
};

}  // namespace varnelt::context
