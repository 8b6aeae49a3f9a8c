#include "app/application.h"

#include "app/application_facade.h"
#include "app/quit_requests.h"
#include "app/startup/preloader.h"
#include "app/startup/startup_failure.h"
#include "context/context.h"

namespace varnelt::app {
namespace {

/// The root of the app's own display, above the splash: start-up builds the root and overlay layers on it.
class Main final : public Sprite {};

}  // namespace

Application::Application() : facade_(std::make_shared<ApplicationFacade>()) {
    stage().setQuality(RenderQuality::Medium);
    context_ = std::make_unique<context::Context>(*facade_);
    const int underMain = stage().numChildren();
    facade_->startup(stage().addChild(std::make_shared<Main>()));
    // Under the app's root. Its picture is decoded only now, while the resources load on workers; the first frame
    // shows it all the same.
    stage().addChildAt(std::make_shared<Preloader>(), underMain);
    quitRequests_ = std::make_shared<QuitRequests>();
    quitRequests_->install();
}

Application::~Application() = default;

mvc::Facade& Application::facade() const {
    return *facade_;
}

bool Application::startupFailed() const {
    return facade_->hasMediator(StartupFailureMediator::NAME);
}

}  // namespace varnelt::app
