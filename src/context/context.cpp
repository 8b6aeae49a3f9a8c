/*
 * Holds the one context behind `instance`, and passes its work on: loading to the resources, model
 * requests to the facade as notifications, orientation to the stage. The constructor has to run
 * before anything calls `instance` or `dp`, and `setOverlay` before `overlay`; otherwise they
 * throw.
 */
#include "context/context.h"

#include <stdexcept>
#include <string>

#include "context/resources/resources.h"
#include "context/stores/session_storage.h"
#include "context/stores/shared_storage.h"
#include "mvc/facade.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"

namespace varnelt::context {
namespace {

Context* current = nullptr;

}  // namespace

Context::Context(mvc::Facade& facade)
    : facade_(facade),
      metrics_(DeviceMetrics::measure(device())),
      sessionStorage_(std::make_unique<SessionStorage>()),
      storage_(std::make_unique<SharedStorage>("settingsValues")),
      resources_(std::make_shared<Resources>(metrics_.bucket)) {
    // A throw here skips the destructor, so `current` goes on pointing at the first context.
    if (current) throw std::logic_error("There is a context already");
    trace("device DPI: " + std::to_string(toInt(device().dpi)));
    current = this;
}

Context::~Context() {
    // Released while `current` is still set, so that whatever is destroyed with the overlay can
    // still use `instance` and `dp`.
    overlay_.reset();
    current = nullptr;
}

Context& Context::instance() {
    if (!current) throw std::logic_error("There is no context");
    return *current;
}

void Context::load(Callback<Result<void>> ready) {
    resources_->load(std::move(ready));
}

void Context::requestIVModel(const ViewModelRequest& request) {
    facade_.sendNotification(REQUEST_IVMODEL, request);
}

Sprite& Context::overlay() const {
    if (!overlay_) throw std::logic_error("The overlay was asked for before start-up");
    return *overlay_;
}

void Context::setOrientation(Orientation orientation) {
    // Set before the stage is locked, so views that ask straight away get the new layout.
    orientation_ = orientation;
    stage().lockOrientation(orientation);
}

}  // namespace varnelt::context
