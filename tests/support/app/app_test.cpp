/*
 * Holds at most one run of the app, made on first use from the options of that moment.
 */
#include "support/app/app_test.h"

namespace varnelt::test {

void AppTest::start() {
    options.home = home();
    if (!run_) run_ = std::make_unique<AppRun>(options);
}

void AppTest::stop() {
    // Sent while the app still lives, so that its listeners can act.
    if (run_) stage().dispatch(Stage::DEACTIVATE);
    run_.reset();
}

void AppTest::restart() {
    stop();
    start();
}

AppRun& AppTest::running() {
    start();
    return *run_;
}

}  // namespace varnelt::test
