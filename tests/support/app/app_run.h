#pragma once

#include "app/application.h"
#include "support/app/layout_rules.h"
#include "support/driver.h"

namespace varnelt::test {

/// One run of the whole app under the driver. Once made, it has started and settled.
struct AppRun {
    explicit AppRun(TestOptions options) : runtime(std::move(options)) {
        setLayoutRules(appLayoutRules());
        driver.settle();
    }

    TestRuntime runtime;
    app::Application application;
    Driver driver{runtime};
};

}  // namespace varnelt::test
