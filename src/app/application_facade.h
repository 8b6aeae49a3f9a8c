#pragma once

#include <memory>

#include "mvc/facade.h"
#include "platform/display/sprite.h"

namespace varnelt::app {

/// The app's one bus, with every feature's commands registered from the moment it is made.
class ApplicationFacade : public mvc::Facade {
public:
    ApplicationFacade();

    /// Loads the context's resources, and then sends `STARTUP` with `mainRoot`, or `STARTUP_FAILED`.
    void startup(std::shared_ptr<Sprite> mainRoot);

private:
    /// From now on `event` of the stage sends `notification`.
    void forward(const Event<>& event, const mvc::Notification<>& notification);
};

}  // namespace varnelt::app
