// Commands whose names say a direction keep it under whatever name they are registered: each one here is registered
// under the notification of the other direction, and must still do what its own name says.

#include <gtest/gtest.h>

#include "canvas/events/canvas_notifications.h"
#include "document/layers/layer_model.h"
#include "editor/canvas/canvas_gestures.h"
#include "editor/layers/layer_order_commands.h"
#include "editor/properties/layer_properties.h"
#include "editor_run.h"

namespace varnelt::editor {
namespace {

using NamedCommands = test::EditorRun;

TEST_F(NamedCommands, FlipXAndFlipYTurnTheLayerOverAlongTheAxisOfTheirName) {
    std::shared_ptr<document::PlacedLayerModel> model;
    // Runs to the end, so the last fitting layer is taken. Masks are left out because a vertical
    // flip does not change them.
    for (const auto& item : order().items()) {
        auto placed = std::dynamic_pointer_cast<document::PlacedLayerModel>(item->layerModel());
        if (placed && placed->type() != document::LayerModelType::MASK && !placed->stageLocked) model = placed;
    }
    ASSERT_TRUE(model);
    store().selectModel(model);
    const double scaleX = model->placement.scaleX, scaleY = model->placement.scaleY;

    // Registering replaces the command already under that name. If both ran, one notification
    // would turn the layer over along both axes.
    facade().registerCommand<FlipXCommand>(*EDIT_STAMP_PANEL.flipY);
    facade().registerCommand<FlipYCommand>(EDIT_STAMP_PANEL.flipX);
    facade().sendNotification(*EDIT_STAMP_PANEL.flipY);
    EXPECT_EQ(model->placement.scaleX, -scaleX);
    EXPECT_EQ(model->placement.scaleY, scaleY);
    // The horizontal flip from before must remain, so both scales are negated at the end.
    facade().sendNotification(EDIT_STAMP_PANEL.flipX);
    EXPECT_EQ(model->placement.scaleX, -scaleX);
    EXPECT_EQ(model->placement.scaleY, -scaleY);
}

TEST_F(NamedCommands, MoveUpAndMoveDownShiftTheRowTheWayOfTheirName) {
    // With three rows, the one at index 1 has a neighbour on either side and can move both ways.
    ASSERT_GE(order().items().size(), 3u);
    // A copy of the pointer, because the rows change places below.
    const auto middle = order().items()[1];
    facade().registerCommand<LayerOrderMoveUpCommand>(LAYERS_MOVE_DOWN);
    facade().registerCommand<LayerOrderMoveDownCommand>(LAYERS_MOVE_UP);

    // Up means a higher order: from 1 to 2. The document's list of layers has to follow, so it is
    // checked at the same index.
    facade().sendNotification(LAYERS_MOVE_DOWN, middle);
    EXPECT_EQ(middle->order, 2);
    EXPECT_EQ(store().document()->layers.at(2), middle->layerModel());
    facade().sendNotification(LAYERS_MOVE_UP, middle);
    EXPECT_EQ(middle->order, 1);
    EXPECT_EQ(store().document()->layers.at(1), middle->layerModel());
}

TEST_F(NamedCommands, SwipesLeftAndRightOpenAndCloseTheStripByTheSideOfTheirName) {
    // Records the requests to show and hide in one list, so their order is checked too, without
    // looking at the panel itself.
    class Ear : public Object {
    public:
        explicit Ear(mvc::Facade& facade) {
            listen(facade, LayersPanelMediator::SHOW.event, [this] { heard.emplace_back("show"); });
            listen(facade, LayersPanelMediator::HIDE.event, [this] { heard.emplace_back("hide"); });
        }
        std::vector<std::string> heard;
    };
    const auto ear = std::make_shared<Ear>(facade());
    using canvas::ViewportNotification;
    // The left command now answers the right swipe and the reverse, so the first notification must
    // still show the strip.
    facade().registerCommand<CanvasBacgroundSwipeLeftCommand>(ViewportNotification::BACKGROUND_SWIPE_RIGHT);
    facade().registerCommand<CanvasBackgroundSwipeRightCommand>(ViewportNotification::BACKGROUND_SWIPE_LEFT);
    // In portrait the strip lies along the right side: a swipe to the left draws it out.
    facade().sendNotification(ViewportNotification::BACKGROUND_SWIPE_RIGHT);
    facade().sendNotification(ViewportNotification::BACKGROUND_SWIPE_LEFT);
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"show", "hide"}));
}

}  // namespace
}  // namespace varnelt::editor
