#pragma once

#include "app/application.h"
#include "support/driver.h"

namespace varnelt::test {

/// One run of the whole app under the driver. Once made, it has started and settled.
struct AppRun {
    explicit AppRun(TestOptions options) : runtime(std::move(options)) { driver.settle(); }

    TestRuntime runtime;
    app::Application application;
    Driver driver{runtime};
};

}  // namespace varnelt::test
