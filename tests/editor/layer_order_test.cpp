/*
 * Checks the list that keeps a template's layers in order, bottom first, using fake layers instead
 * of canvas views. Layers go in through the proxy, which wraps each in an item with its order,
 * flags and thumbnail, and announces changes on the bus where the fixture's ear listens. Tests
 * compare items, views, models and the names heard after each change. A long random run and a view
 * model over the same list close the file.
 */
#include "editor/layers/layer_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "document/layers/layer_model.h"
#include "editor_frame.h"

namespace varnelt::editor {
namespace {

using document::LayerModelType;
using test::EditorFrame;

class Model : public document::LayerModel {
public:
    explicit Model(LayerModelType type) : LayerModel(type) {}
};

/// A canvas view as far as the layer list sees it: a model, a visibility, and a thumbnail that each read renders anew.
class FakeLayer : public Object {
public:
    explicit FakeLayer(LayerModelType type = LayerModelType::STAMP) : model_(std::make_shared<Model>(type)) {}
    // Lets a test set flags on the model before the list sees the layer.
    explicit FakeLayer(std::shared_ptr<document::LayerModel> model) : model_(std::move(model)) {}

    std::shared_ptr<document::LayerModel> model() const { return model_; }
    BitmapData snapshot() {
        // Counting the reads is what lets the tests tell a kept thumbnail from one rendered again.
        ++snapshots;
        return BitmapData::transparent(4, 4).orEmpty();
    }
    bool hasNewSnapshot() const { return stale; }
    bool visible() const { return shown; }

    /// As a redraw that changed the picture does.
    void redraw() { dispatch(canvas::LayerEvent::UPDATE_SNAPSHOT); }

    int snapshots = 0;
    // Set by the tests alone: reading a snapshot does not clear it.
    bool stale = false;
    bool shown = true;

private:
    std::shared_ptr<document::LayerModel> model_;
};

using Proxy = LayerOrderProxyOf<FakeLayer>;
using Item = Proxy::Item;

class LayerOrder : public testing::Test {
protected:
    LayerOrder() {
        frame.facade().registerProxy(proxy);
        ear.hear(frame.facade(), LAYERS_PANEL_REARRANGE);
        ear.hear(frame.facade(), LAYER_ORDER_VIEW_REARRANGE);
    }

    std::shared_ptr<FakeLayer> add(LayerModelType type = LayerModelType::STAMP) {
        auto layer = std::make_shared<FakeLayer>(type);
        proxy->addLayer(layer);
        return layer;
    }
    /// The orders are 0 to n - 1 in sequence, and only the top item is last.
    void expectInvariants() const {
        const auto& items = proxy->items();
        for (std::size_t index = 0; index < items.size(); ++index) {
            EXPECT_EQ(items[index]->order, int(index));
            EXPECT_EQ(items[index]->last, index + 1 == items.size());
        }
    }
    std::vector<LayerModelType> types() const {
        std::vector<LayerModelType> types;
        for (const auto& item : proxy->items()) types.push_back(item->layerModel()->type());
        return types;
    }

    EditorFrame frame;
    std::shared_ptr<Proxy> proxy = std::make_shared<Proxy>();
    test::Ear ear;
};

TEST_F(LayerOrder, ATemplateBuiltBottomFirstKeepsItsOrderAndANewLayerTakesTheTop) {
    EXPECT_TRUE(proxy->items().empty());
    EXPECT_TRUE(proxy->layerModels().empty());
    const auto stamp = add(LayerModelType::STAMP);
    ASSERT_EQ(proxy->items().size(), 1u);
    EXPECT_TRUE(proxy->items()[0]->last);
    add(LayerModelType::TEXT);
    add(LayerModelType::FRAME);
    const auto late = add(LayerModelType::STAMP);
    EXPECT_THAT(types(), testing::ElementsAre(LayerModelType::STAMP, LayerModelType::TEXT, LayerModelType::FRAME,
                                              LayerModelType::STAMP));
    EXPECT_EQ(proxy->getItemByLayer(*late)->order, 3);
    expectInvariants();
    // One announcement for each of the four layers added.
    EXPECT_EQ(ear.heard.size(), 4u);
    EXPECT_EQ(proxy->getItemByLayerModel(*stamp->model())->layer(), stamp);
    // The model of no layer in the list gives null, not some default item.
    Model background(LayerModelType::BACKGROUND);
    EXPECT_EQ(proxy->getItemByLayerModel(background), nullptr);
}

TEST_F(LayerOrder, ANewFrameTakesTheOldFramesItemInItsPlace) {
    add(LayerModelType::STAMP);
    const auto frame = add(LayerModelType::FRAME);
    add(LayerModelType::TEXT);
    // Fetched before the second add, to show that the very same item lives on.
    const auto item = proxy->getItemByLayer(*frame);
    int updates = 0;
    item->listen(*item, Item::UPDATE, [&] { ++updates; });
    frame->stale = true;

    // A FRAME added while the list has one does not get a new item: the old one is bound to the
    // view, keeps order 1 and tells its row once.
    proxy->addLayer(frame);
    EXPECT_EQ(proxy->items().size(), 3u);
    EXPECT_EQ(item->order, 1);
    EXPECT_EQ(updates, 1);
    // The views are listed apart from the items, so the second add leaves two entries for this
    // view but still three items.
    EXPECT_EQ(std::ranges::count(proxy->layers(), frame), 2);
    EXPECT_EQ(ear.heard.back(), "LayersPanelViewRearrange");
    expectInvariants();
}

TEST_F(LayerOrder, ShiftsSwapNeighboursAndAShiftPastEitherEndChangesNothing) {
    const auto bottom = add();
    const auto middle = add(LayerModelType::TEXT);
    const auto top = add(LayerModelType::CALLOUT);
    const auto itemOf = [&](const auto& layer) { return proxy->getItemByLayer(*layer); };

    // The list is now stamp, callout, text, and the last flag moves with the swap; shifting the
    // same item down restores the start.
    proxy->shiftUp(itemOf(middle));
    EXPECT_TRUE(itemOf(middle)->last);
    EXPECT_FALSE(itemOf(top)->last);
    proxy->shiftDown(itemOf(middle));
    EXPECT_THAT(types(), testing::ElementsAre(LayerModelType::STAMP, LayerModelType::TEXT, LayerModelType::CALLOUT));

    // Four calls that must change nothing: the top item up, the bottom one down, an item that was
    // never in the list, and null.
    proxy->shiftUp(itemOf(top));
    proxy->shiftDown(itemOf(bottom));
    proxy->shiftUp(std::make_shared<Item>(std::make_shared<FakeLayer>()));
    proxy->shiftUp(nullptr);
    EXPECT_THAT(types(), testing::ElementsAre(LayerModelType::STAMP, LayerModelType::TEXT, LayerModelType::CALLOUT));
    expectInvariants();
    EXPECT_EQ(proxy->layerModels(), (document::Layers{bottom->model(), middle->model(), top->model()}));
}

TEST_F(LayerOrder, ADeletedLayerIsForgottenWithItsView) {
    const auto bottom = add();
    const auto top = add(LayerModelType::TEXT);
    const auto item = proxy->getItemByLayer(*top);
    const std::size_t heard = ear.heard.size();

    // The item below becomes the last. Unlike adding, deleting announces nothing, so whoever
    // deletes must see to the refresh.
    proxy->deleteItem(item);
    EXPECT_TRUE(proxy->items()[0]->last);
    EXPECT_EQ(std::ranges::count(proxy->layers(), top), 0);
    EXPECT_EQ(ear.heard.size(), heard) << "the caller tells the strip";
    // The row that still holds the item can read it until it is dropped.
    EXPECT_EQ(item->layer(), top);

    // Deleting an item that is already gone is harmless: the bottom layer is still there for the
    // next line to remove by its model.
    proxy->deleteItem(item);
    proxy->deleteItemByLayerModel(*bottom->model());
    EXPECT_TRUE(proxy->items().empty());
    EXPECT_TRUE(proxy->layers().empty());
}

TEST_F(LayerOrder, AReplacedViewLeavesItsItemInPlaceWithAFreshThumbnail) {
    add();
    const auto old = add(LayerModelType::CUTOUT);
    add(LayerModelType::TEXT);
    const auto item = proxy->getItemByLayer(*old);
    const auto replacement = std::make_shared<FakeLayer>(LayerModelType::CUTOUT);

    // The item keeps its place and identity while its view and model change, so a row that holds
    // the item need not look it up again.
    proxy->replaceLayer(*old, replacement);
    EXPECT_EQ(item->layer(), replacement);
    EXPECT_EQ(item->layerModel(), replacement->model());
    EXPECT_EQ(item->order, 1);
    EXPECT_EQ(replacement->snapshots, 0) << "taken when a row asks";
    item->snapshot();
    EXPECT_EQ(replacement->snapshots, 1) << "once, for the bind and the forced update together";
    // Replacing is announced under another name than adding a frame, which ends with
    // LayersPanelViewRearrange.
    EXPECT_EQ(ear.heard.back(), "LayerOrderViewRearrange");
    EXPECT_EQ(std::ranges::count(proxy->layers(), old), 0);

    const std::size_t heard = ear.heard.size();
    // The old view here is unknown to the list, so nothing is replaced and nothing announced.
    proxy->replaceLayer(FakeLayer(), replacement);
    EXPECT_EQ(ear.heard.size(), heard);
}

TEST_F(LayerOrder, AnItemFollowsItsViewsThumbnailAndItsStartingFlags) {
    auto model = std::make_shared<Model>(LayerModelType::STAMP);
    model->locked = true;
    model->stageLocked = true;
    auto layer = std::make_shared<FakeLayer>(model);
    // Visibility comes from the view, while both locks come from the model.
    layer->shown = false;
    proxy->addLayer(layer);
    const auto item = proxy->items()[0];
    EXPECT_TRUE(item->locked);
    EXPECT_TRUE(item->stageLocked());
    EXPECT_FALSE(item->visible);

    int updates = 0;
    item->listen(*item, Item::UPDATE, [&] { ++updates; });
    // No list shows it yet: no thumbnail is taken, until a row asks for one, and then once.
    EXPECT_EQ(layer->snapshots, 0);
    EXPECT_TRUE(item->snapshot());
    item->snapshot();
    EXPECT_EQ(layer->snapshots, 1);
    // A redraw tells the row and makes the kept thumbnail out of date, but renders nothing itself;
    // the next read does, which brings the count to 2.
    layer->redraw();
    EXPECT_EQ(updates, 1);
    item->snapshot();
    EXPECT_EQ(layer->snapshots, 2);
    item->update();
    item->snapshot();
    EXPECT_EQ(layer->snapshots, 2) << "nothing new to read";
    EXPECT_EQ(updates, 2) << "but the row is told all the same";
    // Now the same update drops the kept thumbnail, because the view reports a new one, and the
    // next read renders for the third time.
    layer->stale = true;
    item->update();
    item->snapshot();
    EXPECT_EQ(layer->snapshots, 3) << "the view has a new one";

    // Removed with the editor, the list lets go of every view and stops listening.
    frame.facade().removeProxy(Proxy::NAME);
    EXPECT_TRUE(proxy->items().empty());
    EXPECT_TRUE(proxy->layers().empty());
    EXPECT_EQ(item->layer(), nullptr);
    // The item outlives the list in this test, so a listener left on the view would raise the
    // count. It stays at 3: one redraw and two calls of update.
    layer->redraw();
    EXPECT_EQ(updates, 3);
}

TEST_F(LayerOrder, AnySequenceOfChangesKeepsTheOrdersWhole) {
    // A fixed seed gives the same 300 steps on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int step = 0; step < 300; ++step) {
        const auto& items = proxy->items();
        // Null for an empty list, which the shifts and the deletion have to accept; the first
        // steps can well meet it.
        const auto pick = [&] { return items.empty() ? nullptr : items[random() % items.size()]; };
        switch (random() % 4) {
            case 0: add(random() % 5 == 0 ? LayerModelType::FRAME : LayerModelType::STAMP); break;
            case 1: proxy->shiftUp(pick()); break;
            case 2: proxy->shiftDown(pick()); break;
            default: proxy->deleteItem(pick()); break;
        }
        expectInvariants();
        // About one add in five is a FRAME, so the run comes back to the rule that a second one
        // takes over the first one's item.
        ASSERT_LE(std::ranges::count_if(
                      items, [](const auto& item) { return item->layerModel()->type() == LayerModelType::FRAME; }),
                  1);
    }
}

TEST_F(LayerOrder, TheListModelSeesLaterLayersAndNothingOnceTheListIsGone) {
    // The builder is offered and the map opened before the request, which is answered from them.
    offerViewModelBuilder<LayerOrderList<FakeLayer>>(InteractiveViewID::LAYER_ORDER_LIST);
    ViewModelMap::instance().open();
    std::shared_ptr<context::ViewModel> answer;
    context::Context::instance().requestIVModel(
        {InteractiveViewID::LAYER_ORDER_LIST,
         frame.shell.pending([&](std::shared_ptr<context::ViewModel> model) { answer = std::move(model); })});
    // Nothing settles between the request and this line, so the answer has to arrive within the
    // call.
    const auto list = std::dynamic_pointer_cast<LayerOrderListModel<FakeLayer>>(answer);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->items().empty());
    // Added after the model was handed out: the model reads the list as it is now, not a copy from
    // the time of the request.
    add();
    EXPECT_EQ(list->items().size(), 1u);
    EXPECT_EQ(list->layers().size(), 1u);

    frame.facade().removeProxy(Proxy::NAME);
    // The facade has let go of the list above, and this drops the fixture's own hold. The model
    // must then answer with an empty list instead of reaching for one that is gone.
    proxy.reset();
    EXPECT_TRUE(list->items().empty());
}

}  // namespace
}  // namespace varnelt::editor
