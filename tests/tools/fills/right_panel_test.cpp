/*
 * Puts the layer panel on a real editor and checks that its rows send requests without touching
 * the document themselves. The fixture records two streams, the names of the notifications in the
 * order they arrive and the horizontal offsets of the sliding panel, and the tests compare these
 * with what was tapped. No host carries the requests out, so the layers must come through
 * unchanged.
 */
#include "tools/layers/right_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/editor_view.h"
#include "editor_fixture.h"
#include "ui/buttons/simple_image_button.h"

namespace varnelt::tools {
namespace {

using testing::ElementsAre;

class RightPanel : public test::OpenEditor {
protected:
    void SetUp() override {
        open();
        // Counted before the panel is built, as the number that the rows must match at the start
        // and the document must still have at the end.
        layers = store().document()->layers.size();
        panel = ui::make<RightPanelView>(dp(215), editor::editorHeight() - dp(200));
        panel->setPosition(editor::editorWidth() - dp(215), dp(100));
        editorView().addView(panel);
        driver().settle();
        // Listening starts after the panel has settled, so the notifications of opening and layout
        // do not end up in the record.
        for (const LayerItemNotification* note :
             {&LAYER_ORDER_VISIBLE_OFF, &LAYER_ORDER_VISIBLE_ON, &LAYER_ORDER_LOCK_OFF, &LAYER_ORDER_LOCK_ON,
              &LAYER_ORDER_MOVE_UP, &LAYER_ORDER_MOVE_DOWN, &LAYER_ORDER_SELECT_FROM_ORDER}) {
            hear(*note);
        }
        hear(LAYER_ORDER_DELETE);
        hear(LAYER_ORDER_DOUBLE_TAP);
        hear(FIT_CANVAS);
        hear(canvas::CanvasNotification::INVALIDATE_CANVAS);
        ear->listen(facade(), RIGHT_PANEL_UPDATE_POSITION.event,
                    [this](const RightPanelOffset& offset) { offsets.push_back(offset.x); });
    }

    // Takes a notification of any body type and keeps its name alone, so different kinds share one
    // ordered list. The name is captured by value and does not depend on the reference outliving
    // the call.
    template <class Body>
    void hear(const mvc::Notification<Body>& note) {
        ear->listen(facade(), note.event, [this, name = note.name()] { heard.emplace_back(name); });
    }
    const std::vector<std::shared_ptr<editor::LayerRenderer>>& rows() { return panel->layerOrder().list().rows(); }

    std::size_t layers = 0;
    std::shared_ptr<RightPanelView> panel;
    std::shared_ptr<Object> ear = std::make_shared<Object>();
    std::vector<std::string> heard;
    std::vector<double> offsets;
};

TEST_F(RightPanel, ItListsTheLayersTopFirstAndSendsWhatTheRowsAskWithoutChangingThem) {
    ASSERT_EQ(rows().size(), layers);
    // The document keeps its layers from bottom to top, so the last one belongs to the first row.
    EXPECT_EQ(rows().front()->dataItem()->layerModel(), store().document()->layers.back());
    EXPECT_DOUBLE_EQ(panel->x(), panel->home());
    shot("right-panel");

    const auto& top = rows().front();
    driver().tap(Point{top->localToGlobal({dp(150), dp(50)})});
    // Sets the selecting tap well apart from the ones that follow, so they do not run together as
    // a double tap.
    driver().wait(std::chrono::milliseconds(600));
    driver().tap(*top->lockToggle());
    driver().tap(*top->visibilityToggle());
    driver().tap(*panel->fitCanvas().toggle());
    driver().tap(*panel->fitCanvas().toggle());
    // The row starts unlocked and visible, so its toggles ask for locking and hiding. The names
    // must match the notifications letter by letter, spelling included. Fitting the canvas sends
    // the same request on both taps.
    EXPECT_THAT(heard, ElementsAre("LayerOrderViewSelectLayerFromOrder", "LayerOrderViewLoackOn",
                                   "LayerOrderViewVisisbleOFf", "FitCanvasViewFitCanvas", "FitCanvasViewFitCanvas"));
    heard.clear();
    driver().tap(varnelt::test::Target::image("editor/layer-order-close"));
    EXPECT_THAT(heard, ElementsAre("LayerOrderViewDelete"));
    // Both taps of a double tap select.
    heard.clear();
    driver().doubleTap(Point{top->localToGlobal({dp(150), dp(50)})});
    EXPECT_THAT(heard, ElementsAre("LayerOrderViewSelectLayerFromOrder", "LayerOrderViewSelectLayerFromOrder",
                                   "LayerOrderViewDoubleTap"));
    // Nobody carries them out.
    EXPECT_EQ(store().document()->layers.size(), layers);
    EXPECT_FALSE(top->dataItem()->layerModel()->locked);
    EXPECT_TRUE(top->dataItem()->layerModel()->visible);
}

TEST_F(RightPanel, TheSelectedRowShowsOnlyTheArrowsThatLeadSomewhereAndATemplateLockHasNoToggle) {
    panel->selectLayer(rows().front()->dataItem());
    // The top layer cannot go higher nor the bottom one lower. Selecting another row must also
    // take the arrows off the row selected before.
    EXPECT_FALSE(rows().front()->upArrow()->visible());
    EXPECT_TRUE(rows().front()->downArrow()->visible());
    panel->selectLayer(rows().back()->dataItem());
    EXPECT_TRUE(rows().back()->upArrow()->visible());
    EXPECT_FALSE(rows().back()->downArrow()->visible());
    EXPECT_FALSE(rows().front()->upArrow()->visible());
    for (const auto& row : rows()) {
        // Works in both directions: a row locked by the template has no toggle, and any other row
        // must have one.
        EXPECT_EQ(row->dataItem()->stageLocked(), row->lockToggle() == nullptr);
    }
}

TEST_F(RightPanel, TheHandleSlidesItOutStepByStepAndBackThenTheCanvasRefits) {
    driver().tap(*panel->handle());
    // More than two offsets show a gradual slide and not a jump. It ends at 0.85 of the width, so
    // of 215 dp about 32 stay on screen, and the canvas is refitted once per slide.
    ASSERT_GT(offsets.size(), 2u);
    EXPECT_TRUE(std::ranges::is_sorted(offsets));
    EXPECT_DOUBLE_EQ(offsets.back(), 0.85 * panel->getWidth());
    EXPECT_THAT(heard, ElementsAre("CanvasNotificationInvalidateCanvas"));
    shot("right-panel-collapsed");
    offsets.clear();
    driver().tap(*panel->handle());
    ASSERT_FALSE(offsets.empty());
    EXPECT_TRUE(std::ranges::is_sorted(offsets, std::greater{}));
    EXPECT_DOUBLE_EQ(offsets.back(), 0);
    // The record was not cleared between the slides, so the two entries are one refit from each.
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace varnelt::tools
