#pragma once

#include <memory>

namespace varnelt::mvc {
class Facade;
}
namespace varnelt::context {
class Context;
}

namespace varnelt::app {

class ApplicationFacade;
class QuitRequests;

/// The whole app. Make it after the `Runtime` and destroy it just before: it shows the splash at once, and start-up
/// goes on as the loop turns. The app asks to end through `Runtime::exit`.
class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    mvc::Facade& facade() const;
    /// If so, the process ends with a failure, however the user leaves.
    bool startupFailed() const;

private:
    // In this order, so that the context outlasts every proxy and mediator.
    std::unique_ptr<context::Context> context_;
    std::shared_ptr<ApplicationFacade> facade_;
    std::shared_ptr<QuitRequests> quitRequests_;
};

}  // namespace varnelt::app
