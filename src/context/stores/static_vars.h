#pragma once

#include <string>

namespace varnelt::context {

/// What the gallery last knew of the picture that it handed to the editor. Only analytics read it.
struct StaticVars {
    static StaticVars& instance();

    /// "TEMPLATE_IMAGE_TYPE": "gallery", "camera", "sample", "online meme", "facebook" or "instagram".
    std::string templateImageType;
    /// "TemplateID": -1 for a blank canvas.
    int templateId = 0;
    /// "TEMPLATE_IMAGE_ID": of the sample or online meme; -1 when the picture has none.
    int templateImageId = 0;
};

}  // namespace varnelt::context
