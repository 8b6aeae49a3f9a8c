#include <gmock/gmock.h>

#include "editor/layers/layers_panel.h"
#include "editor_run.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/layers/root_layers.h"

namespace varnelt::editor {
namespace {

using testing::ElementsAre;
using LayersStrip = test::EditorRun;

TEST_F(LayersStrip, ARowRaisesItsOwnEventsWhichTheListTurnsIntoItsOwn) {
    // The template opens on its caption's text entry; the back key closes it and asks whether to leave.
    driver().back();
    if (driver().sees("Cancel")) driver().tap("Cancel");
    // An item in the middle, which can move either way, and which the user may lock.
    const auto& items = order().items();
    const auto middle =
        std::find_if(items.begin() + 1, items.end() - 1, [](const auto& item) { return !item->stageLocked(); });
    ASSERT_NE(middle, items.end() - 1);
    const auto item = *middle;

    // A row of its own, which nothing else hears: a view takes one listener for each event.
    const auto row = ui::make<LayerRenderer>(item);
    row->attachTo(ui::rootLayer());
    row->setPosition(20, 300);
    const auto ear = std::make_shared<Object>();
    std::vector<std::string_view> raised;
    for (const auto* type : {&LayerRenderer::SELECT, &LayerRenderer::DOUBLE_TAP, &LayerRenderer::MOVE_UP,
                             &LayerRenderer::MOVE_DOWN, &LayerRenderer::LOCK_ON, &LayerRenderer::LOCK_OFF,
                             &LayerRenderer::VISIBLE_ON, &LayerRenderer::VISIBLE_OFF, &LayerRenderer::DELETE}) {
        ear->listen(*row, *type, [&raised, type] { raised.push_back(type->name); });
    }
    const auto everyControl = [&](LayerRenderer& each) {
        for (int twice = 0; twice < 2; ++twice) driver().tap(*each.lockToggle());
        for (int twice = 0; twice < 2; ++twice) driver().tap(*each.visibilityToggle());
        driver().tap(*each.upArrow());
        driver().tap(*each.downArrow());
    };
    row->select();
    everyControl(*row);
    const Point thumbnail = row->localToGlobal({dp(60), dp(60)});
    driver().tap(thumbnail);
    driver().tap(thumbnail);
    EXPECT_THAT(raised, ElementsAre("LayerRendererLoackOn", "LayerRendererLockOff", "LayerRendererVisisbleOFf",
                                    "LayerRendererVisibleON", "LayerRendererMoveUp", "LayerRendererMoveDown",
                                    "LayerRendererSelect", "LayerRendererDoubleTap"));
    row->close();

    // The strip's own row: its list raises the list's events, which the strip sends on.
    std::vector<std::string_view> sent;
    for (const auto* notification : {&LAYERS_LOCK_ON, &LAYERS_LOCK_OFF, &LAYERS_VISIBLE_ON, &LAYERS_VISIBLE_OFF,
                                     &LAYERS_MOVE_UP, &LAYERS_MOVE_DOWN}) {
        ear->listen(facade(), notification->event, [&sent, notification] { sent.push_back(notification->name()); });
    }
    facade().sendNotification(LayersPanelMediator::SHOW);
    driver().wait(std::chrono::milliseconds(500));
    LayerOrderListView& list = LayersPanelView::instance()->list();
    const auto strips = std::ranges::find(list.rows(), item, &LayerRenderer::dataItem);
    ASSERT_NE(strips, list.rows().end());
    list.select(item);
    everyControl(**strips);
    EXPECT_THAT(sent, ElementsAre("LayersPanelViewLoackOn", "LayersPanelViewLockOff", "LayersPanelViewVisisbleOFf",
                                  "LayersPanelViewVisibleON", "LayersPanelViewMoveUp", "LayersPanelViewMoveDown"));
}

}  // namespace
}  // namespace varnelt::editor
