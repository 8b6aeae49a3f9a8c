/*
 * Drives a list by finger and counts how often it asks for a refresh or for its next page. Both
 * counters are fed by listeners that count() adds, so it has to run before the gestures that
 * matter. The first test follows a pull through its states until new data ends the refresh; the
 * second lets a list fed page by page run into its end, receive its last page and start over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/list/list_cells.h"
#include "ui/list/online_vertical_list.h"

namespace varnelt::ui {
namespace {

using fixture::Grid;
using fixture::OnlineGrid;
using fixture::scrollBy;
using fixture::TagCell;
using test::Target;

class PullToRefresh : public testing::Test {
protected:
    // Only counts the requests and never answers them. A test ends a refresh, or delivers a page,
    // by handing over data itself, so it can look at the list in between.
    void count(VerticalList& list) {
        list.addEventListener(VerticalListEvent::REQUEST_REFRESH, shell.pending([this] { ++refreshes; }));
        list.addEventListener(VerticalListEvent::REQUEST_NEXT_PAGE, shell.pending([this] { ++nextPages; }));
    }

    test::TestShell shell;
    test::Driver driver{shell};
    int refreshes = 0;
    int nextPages = 0;
};

TEST_F(PullToRefresh, AShortPullSnapsBackAndALongOneAsksForExactlyOneRefresh) {
    const auto grid = make<Grid>(VerticalList::renderer<TagCell>(), 720, 1000, 3, 240);
    // The list begins at 100 on the stage, so a point at y in the list is at y + 100 for the
    // driver.
    grid->setPosition(0, 100);
    grid->setRefreshable(true);
    grid->setData(fixture::tags(40));
    count(*shell.show(grid));
    grid->load();
    const double offset = dp(VerticalList::REFRESHING_OFFSET_DP);

    // A negative distance pulls the content down past the top. 90 is too short to ask for
    // anything, and the list returns to 0 by itself.
    scrollBy(driver, -90);
    driver.wait(1s);
    EXPECT_EQ(grid->listY(), 0);
    EXPECT_EQ(refreshes, 0);

    driver.press(Point{360, 150});
    for (int step = 1; step <= 100; ++step) driver.move({360, 150.0 + 4 * step});
    EXPECT_EQ(grid->refreshState(), VerticalList::REFRESH_RELEASE);
    driver.see(Target::image("release-to-refresh"));
    driver.absent(Target::image("pull-to-refresh"));
    // Where the loop above left the finger: 150 + 4 * 100. From here it goes back up until the
    // list is within the offset, which turns the label back to pulling, and then down until a
    // release would refresh again. The limits of 150 and 1000 end the loops if the state never
    // changes.
    double finger = 550;
    while (grid->listY() > offset && finger > 150) driver.move({360, finger -= 4});
    driver.see(Target::image("pull-to-refresh"));
    while (grid->refreshState() != VerticalList::REFRESH_RELEASE && finger < 1000) driver.move({360, finger += 4});
    driver.release();
    driver.wait(2s);
    // The release state was reached twice, but only letting go in it asks. The list then stays
    // open by the offset, for the strip, until data arrives.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(grid->listY(), offset);
    driver.see(Target::image("refreshing"));
    const Rect strip = driver.rectOf(Target::image("refreshing"));
    // The strip lies wholly in the gap between the top of the list, at 100, and the content pushed
    // down to 100 + offset.
    EXPECT_GT(strip.y, 100);
    EXPECT_LT(strip.bottom(), 100 + offset);

    // A pull during a refresh asks for no second one and comes back to the open position, not to
    // 0.
    scrollBy(driver, -100);
    driver.wait(2s);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(grid->listY(), offset);

    // New data is what ends a refresh: it closes the gap and takes the strip away at once, with no
    // time passing.
    grid->updateData(fixture::tags(40, 100));
    EXPECT_EQ(grid->listY(), 0);
    EXPECT_EQ(grid->refreshState(), VerticalList::REFRESH_DONE);
    driver.absent(Target::image("refreshing"));

    // Fewer cells than fill the list stand at the top, and a pull starts there.
    scrollBy(driver, -400);
    driver.wait(2s);
    EXPECT_EQ(refreshes, 2);
    grid->updateData(fixture::tags(3, 200));
    EXPECT_EQ(grid->listY(), 0);
    driver.press(Point{360, 150});
    // The finger goes down by 30 in all, yet the list by less than 10, so a pull past the top
    // follows the finger only in part.
    driver.move({360, 170});
    driver.move({360, 180});
    EXPECT_GT(grid->listY(), 0);
    EXPECT_LT(grid->listY(), 10);
    driver.release();
    driver.wait(1s);
    EXPECT_EQ(grid->listY(), 0);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(PullToRefresh, AServerListAsksForItsNextPageWheneverItsEndComesNear) {
    const auto grid = make<OnlineGrid>(720, 1000, 30, 240);
    grid->setPosition(0, 100);
    grid->setRefreshable(true);
    count(*shell.show(grid));
    // The true says that more will follow, which puts a page without cells at the end. It has a
    // height of its own, added below the ten rows of 240.
    grid->addPage(fixture::tags(40), true);
    EXPECT_EQ(grid->pages().back()->items().size(), 0u);
    EXPECT_EQ(grid->getListHeight(), 10 * 240 + dp(LoadingListPage::HEIGHT_DP));
    EXPECT_EQ(nextPages, 0);

    // The loading page stands at 2400 and comes within reach of the view's bottom beyond 1300.
    scrollBy(driver, 1290);
    EXPECT_EQ(nextPages, 0);
    // Scrolled by 1290 the view ends at 2290, 110 short of the loading page. With 20 more it ends
    // at 2310, 90 short, and the request goes out before the page can be seen.
    scrollBy(driver, 20);
    EXPECT_EQ(nextPages, 1);
    scrollBy(driver, 1000);
    driver.see("loading next...");
    EXPECT_EQ(nextPages, 1);
    // One approach asks once, however long the loading page stays in reach. It has to leave and
    // come near again for the second request.
    scrollBy(driver, -1200);
    scrollBy(driver, 1200);
    EXPECT_EQ(nextPages, 2);

    // The last page takes the place of the loading page: two pages with cells remain, and reaching
    // the end asks for nothing more.
    grid->addPage(fixture::tags(30, 100), false);
    EXPECT_EQ(grid->pages().size(), 2u);
    EXPECT_EQ(grid->getListHeight(), 20 * 240);
    driver.absent("loading next...");
    scrollBy(driver, 2000);
    EXPECT_EQ(nextPages, 2);

    // Three cells and a loading page do not fill the view. The list must stand at the top, and
    // must not look as if it were being pulled.
    grid->clear();
    grid->addPage(fixture::tags(3), true);
    EXPECT_EQ(grid->listY(), 0);
    EXPECT_EQ(grid->refreshState(), VerticalList::REFRESH_DONE);
    driver.absent(Target::image("pull-to-refresh"));
}

}  // namespace
}  // namespace varnelt::ui
