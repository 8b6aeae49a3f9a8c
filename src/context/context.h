#pragma once

#include <memory>

#include "context/device_metrics.h"
#include "context/view_model.h"
#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/display/stage.h"
#include "platform/time/duration.h"

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::context {

class Resources;
class SessionStorage;
class SharedStorage;

/// What every view and command may know of the device, and their way to the shared services. There is one at a time.
class Context {
public:
    /// Pixels. A background is reduced to the first; one with a side below the second is enlarged.
    static constexpr int MAX_RESOLUTION = 2048;
    static constexpr int MIN_RESOLUTION = 1000;

    /// Measures the running device and opens the stores. `facade` outlives the context.
    explicit Context(mvc::Facade& facade);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    static Context& instance();

    /// The end of `load`, which its callback hears.
    static constexpr Event<> READY{"ContextReady"};

    /// Loads the resources. Nothing may be drawn until that has succeeded.
    void load(Callback<Result<void>> ready);

    mvc::Facade& facade() const { return facade_; }
    Resources& resources() const { return *resources_; }
    /// The settings, which last from run to run.
    SharedStorage& storage() const { return *storage_; }
    SessionStorage& sessionStorage() const { return *sessionStorage_; }

    /// The top layer, for whatever must cover both screens. Start-up assigns it.
    Sprite& overlay() const;
    void setOverlay(std::shared_ptr<Sprite> overlay) { overlay_ = std::move(overlay); }

    double dpMul() const { return metrics_.dpMul; }
    bool isTablet() const { return metrics_.isTablet; }
    bool smallPhone() const { return metrics_.smallPhone; }
    int stageWidth() const { return stage().stageWidth(); }
    int stageHeight() const { return stage().stageHeight(); }
    /// Frames a second.
    static int getFrameRate() { return FRAME_RATE; }

    /// Asks whoever builds `request.key` for a model, which has arrived when this returns. Nobody may answer.
    void requestIVModel(const ViewModelRequest& request);

    /// Which of their two layouts views use.
    Orientation orientation() const { return orientation_; }
    bool isLandscape() const { return orientation_ == Orientation::Landscape; }
    /// Takes effect at once, and locks the stage, which follows on the next frame.
    void setOrientation(Orientation orientation);

private:
    mvc::Facade& facade_;
    DeviceMetrics metrics_;
    Orientation orientation_ = Orientation::Portrait;
    std::unique_ptr<SessionStorage> sessionStorage_;
    std::unique_ptr<SharedStorage> storage_;
    std::shared_ptr<Resources> resources_;
    std::shared_ptr<Sprite> overlay_;
};

}  // namespace varnelt::context

namespace varnelt {

/// A length of the interface in this device's pixels, fraction included.
inline double dp(double length) {
    return length * context::Context::instance().dpMul();
}

}  // namespace varnelt
