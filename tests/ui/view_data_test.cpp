/*
 * Checks how a view takes its place, size and data from an XML description, and how notifications
 * travel down a tree of views. `Described` applies the description with its id while it is being
 * built, and logs both changed data keys and received notifications.
 */
#include "ui/view/view_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/resources/resources.h"
#include "support/context/test_context.h"
#include "ui/view/view.h"

namespace varnelt::ui {
namespace {

using testing::ElementsAre;

constexpr mvc::Notification<> WANTED{"Wanted"};

class Described : public View {
public:
    Described(std::string id, std::vector<std::string>& log) : id_(std::move(id)), log_(log) {}
    // Interest is matched by name, so a notification called "Unwanted" never gets to
    // `onNotification`.
    std::vector<std::string_view> listNotificationInterests() const override { return {WANTED.name()}; }

protected:
    void onBuild() override { describeAs(id_); }
    void onDataChange(const std::string& key) override { log_.push_back(key); }
    void onNotification(const mvc::Notification<>&) override { log_.push_back(id_); }

private:
    std::string id_;
    std::vector<std::string>& log_;
};

class ViewDataTest : public testing::Test {
protected:
    test::TestContext run;
    std::vector<std::string> log;
};

TEST_F(ViewDataTest, ADescriptionIsLaidOverItsParents) {
    // The child stands before its parent in the list, so the order of entries must not matter.
    run.context().resources().setViewList(*context::parseViewList(R"(<views>
        <view id="child" parent="base" y="7" height="30"><data><item name="n" value="3.9" type="int"/></data></view>
        <view id="base" x="5" width="100" height="10">
            <data><item name="n" value="1"/><item name="text" value="2.5" type="odd"/></data>
        </view></views>)"));
    const auto view = make<Described>("child", log);
    // Position is not inherited: the base's x of 5 is dropped. Size is, so the width of 100 comes
    // from the base while the child's own 30 replaces the height of 10.
    EXPECT_EQ(view->position(), (Point{0, 7}));
    EXPECT_EQ((Size{view->getWidth(), view->getHeight()}), (Size{100, 30}));
    // The child's 3.9 replaces the base's 1 and is cut to 3 by its int type. The unknown type
    // "odd" leaves the text as it is.
    EXPECT_EQ(view->getData()->getNumber("n"), 3);
    EXPECT_EQ(view->getData()->getString("text"), "2.5");

    view->getData()->setInt("n", 4);
    // One entry only: filling the data from the description did not report any change.
    EXPECT_THAT(log, ElementsAre("n"));
}

TEST_F(ViewDataTest, NotesReachInterestedViewsChildrenFirst) {
    const auto outer = make<Described>("outer", log);
    outer->addView(make<Described>("inner", log));
    outer->notify(mvc::Notification<>{"Unwanted"});
    outer->notify(WANTED);
    EXPECT_THAT(log, ElementsAre("inner", "outer"));
}

}  // namespace
}  // namespace varnelt::ui
