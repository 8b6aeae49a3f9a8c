#pragma once

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::app {

/// The way back from the editor: the stage turns upright, the editor goes behind a picture of its last frame, which
/// shrinks away, and the gallery shows again.
void registerEditorToGallery(mvc::Facade& facade);

/// From the request to leave until the editor is taken down, while the stage turns upright. The editor still shows
/// then, but it is gone for anything that would ask the user about it.
bool editorIsBeingLeft();

}  // namespace varnelt::app
