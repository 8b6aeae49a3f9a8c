#pragma once

#include <string>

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

/// The step's handler for a rating question put in the shared dialog with the buttons "NEVER", "RATE IT" and "LATER":
/// it does what the rate box does for that answer, logs it under "ratebox 2", and hides the dialog. Nothing puts that
/// question today; the rate box answers its own buttons.
void answerRateQuestion(mvc::Facade& facade, const std::string& button);

}  // namespace varnelt::app
