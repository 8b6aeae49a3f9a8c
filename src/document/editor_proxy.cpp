#include "document/editor_proxy.h"

#include "catalog/content/saved_pictures.h"

namespace varnelt::document {

// `backgroundBD` is initialised from the member `background`, so the class must go on declaring
// `background` first. File bytes thus leave the decoded picture empty, and a package leaves both
// empty.
EditorProxy::EditorProxy(const EditorInputs& inputs)
    : Proxy(NAME),
      templateBytes(inputs.templateBytes),
      fromOutside(inputs.fromOutside),
      userBitmap(inputs.userImage.clone()),
      background(inputs.templateBytes ? std::nullopt : inputs.backgroundBytes),
      backgroundBD(inputs.templateBytes || background ? BitmapData{} : inputs.background.clone()),
      zeVevuz(inputs.model),
      zumboType(inputs.type),
      extension(inputs.extension),
      title(inputs.model ? inputs.model->title() : inputs.title) {}

// Lets go of the package and the pictures only; the title, type, extension and model stay
// readable.
void EditorProxy::onRemove() {
    templateBytes.reset();
    background.reset();
    userBitmap = {};
    backgroundBD = {};
}

}  // namespace varnelt::document
