#pragma once

#include <memory>

#include "mvc/facade.h"
#include "platform/display/sprite.h"

namespace varnelt::app {

/// The app's one bus, with every feature's commands registered from the moment it is made.
///
/// Each feature has one `register…(facade)` function with its own rows; the constructor calls them in a fixed order:
/// the core rows, then the editor's, then the gallery's. Rows that differ on a desktop host ask `device()`.
class ApplicationFacade : public mvc::Facade {
public:
    ApplicationFacade();

    /// Loads the context's resources, and then sends `STARTUP` with `mainRoot`, or `STARTUP_FAILED`.
    /// From now on a resize of the stage sends `STAGE_RESIZE`; once `STARTUP` has run, activation sends `ACTIVATE`
    /// and deactivation `DEACTIVATE`.
    void startup(const std::shared_ptr<Sprite>& mainRoot);

private:
    /// From now on `event` of the stage sends `notification`.
    void forward(const Event<>& event, const mvc::Notification<>& notification);
};

}  // namespace varnelt::app
