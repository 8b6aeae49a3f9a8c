/*
 * Puts the question in the shared dialog, hands each answer straight to `answerRateQuestion`
 * without a tap on a button, and checks that the dialog goes and that a link opens for RATE IT
 * alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/editor_to_gallery.h"
#include "catalog/rate_box_proxy.h"
#include "gallery/help/rate_box.h"
#include "support/app/app_test.h"
#include "ui/dialogs/dialogs.h"

// The rating question that the way back from the editor can answer, put in the shared dialog.

namespace varnelt::test {
namespace {

using RateQuestion = AppTest;

TEST_F(RateQuestion, EachAnswerHidesTheDialogAndDoesWhatTheRateBoxWouldDo) {
    const Path config = Folders::underHome(home()).config;
    std::filesystem::create_directories(config);
    std::ofstream(config / "services.ini") << "[store]\naddress = https://store.example/app\n";
    start();
    driver().tap("skip");
    const auto counter = facade().retrieveProxy<catalog::RateBoxProxy>();
    ASSERT_TRUE(counter);

    // NEVER comes last, so that the calls after the loop meet the state it leaves.
    for (const char* answer : {"LATER", "RATE IT", "NEVER"}) {
        // The launcher keeps its links between answers: uncleared, the one from RATE IT would be
        // counted again under NEVER, which expects 0.
        run().fakes().launcher->links.clear();
        ui::dialog().show("Would you rate us?", {"NEVER", "RATE IT", "LATER"});
        driver().settle();
        driver().see("Would you rate us?");
        app::answerRateQuestion(facade(), answer);
        driver().settle();
        driver().absent("Would you rate us?");
        EXPECT_EQ(run().fakes().launcher->links.size(), std::string(answer) == "RATE IT" ? 1U : 0U) << answer;
    }
    // NEVER silenced the rate box for good.
    for (int save = 0; save < 10; ++save) gallery::showRateBoxWhenDue(facade());
    EXPECT_FALSE(facade().hasMediator(gallery::RateBoxMediator::NAME));
}

}  // namespace
}  // namespace varnelt::test
