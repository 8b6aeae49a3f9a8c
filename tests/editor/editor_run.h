/*
 * Starts the whole app in a temporary home and opens a shipped template in its editor, as the
 * starting point for tests derived from the fixture. The template goes in by notification and the
 * driver settles before the test body runs, so the proxies reached through the accessors are
 * already filled.
 */
#pragma once

#include <gtest/gtest.h>

#include "document/editor_proxy.h"
#include "document/template_proxy.h"
#include "editor/layers/layers_panel.h"
#include "support/app/app_run.h"
#include "support/document/document_run.h"
#include "support/test_runtime.h"

namespace varnelt::editor::test {

/// The whole app with a shipped template of several layers open in the editor.
class EditorRun : public testing::Test {
protected:
    EditorRun() {
        // The skip button may or may not be on show, so it is tapped just when the driver sees it.
        if (run.driver.sees("skip")) run.driver.tap("skip");
        facade().sendNotification(document::INIT_EDITOR, {.templateBytes = varnelt::test::shippedTemplate("4004")});
        run.driver.settle();
    }

    mvc::Facade& facade() { return run.application.facade(); }
    varnelt::test::Driver& driver() { return run.driver; }
    LayerOrderProxy& order() { return *facade().retrieveProxy<LayerOrderProxy>(); }
    document::TemplateProxy& store() { return *facade().retrieveProxy<document::TemplateProxy>(); }

    // Declared before the run, which takes its path, and so destroyed after it: the folder
    // outlasts the app that uses it.
    varnelt::test::TemporaryFolder home;
    varnelt::test::AppRun run{{.home = home.path()}};
};

}  // namespace varnelt::editor::test
