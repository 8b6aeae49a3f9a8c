#pragma once

#include <memory>

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::app {

class ApplicationFacade;

/// The whole app. Make it after the `Runtime` and destroy it before: it shows the splash at once, and start-up goes on
/// as the loop turns. The app asks to end through `Runtime::exit`.
class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    /// Cancels what is pending and leaves the stage empty.
    ~Application();

    mvc::Facade& facade() const;

private:
    std::shared_ptr<ApplicationFacade> facade_;
};

}  // namespace varnelt::app
