#pragma once

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::app {

/// The way back from the editor: the stage turns upright, the editor goes behind a picture of its last frame, which
/// shrinks away, and the gallery shows again.
void registerEditorToGallery(mvc::Facade& facade);

}  // namespace varnelt::app
