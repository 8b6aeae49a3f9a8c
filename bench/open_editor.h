/*
 * Opens the app on a fresh temporary folder with a blank opaque 1000 by 1000 photo in the editor,
 * so that a benchmark starts from a ready canvas, and offers the clock arithmetic for timing it by
 * hand. The constructor returns only after the app has settled.
 */
#pragma once

#include <chrono>

#include "document/editor_proxy.h"
#include "document/template.h"
#include "document/template_proxy.h"
#include "support/app/app_run.h"
#include "support/test_runtime.h"

namespace varnelt::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The app with a blank canvas open in the editor.
struct OpenEditor {
    OpenEditor() {
        // The screen offering "skip" may not appear, so the tap depends on seeing it.
        if (run.driver.sees("skip")) run.driver.tap("skip");
        facade().sendNotification(document::INIT_EDITOR, {.background = *BitmapData::opaque(1000, 1000, 0x607080),
                                                          .extension = "jpg",
                                                          .type = catalog::ZeVevuzType::PHOTO});
        run.driver.settle();
    }
    mvc::Facade& facade() { return run.application.facade(); }
    document::TemplateProxy& store() { return *facade().retrieveProxy<document::TemplateProxy>(); }
    std::size_t layerCount() { return store().document()->layers.size(); }

    // Declared before the run, which takes its path: members are built in this order and destroyed
    // in reverse, so the folder outlives the app.
    test::TemporaryFolder home;
    test::AppRun run{{.home = home.path()}};
};

}  // namespace varnelt::bench
