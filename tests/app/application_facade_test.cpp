#include "app/application_facade.h"

#include <gtest/gtest.h>

#include "support/test_runtime.h"

namespace varnelt::app {
namespace {

TEST(ApplicationFacade, TheShellAnswersItsOwnNamesAsTheyAreSpelt) {
    const test::TestRuntime run;
    const auto facade = std::make_shared<ApplicationFacade>();
    for (const char* name : {"ApplicationFacadeStartup", "ApplicationFacadeActivate", "ApplicationFacadeDeactivate",
                             "SystemProxyInit", "SystemProxyBackTap", "AssetManagerProxyConnect"}) {
        EXPECT_TRUE(facade->hasCommand(name)) << name;
    }
    EXPECT_FALSE(facade->hasCommand("ApplicationFacadeStageResize"));
}

}  // namespace
}  // namespace varnelt::app
