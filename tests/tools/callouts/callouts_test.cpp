#include <gtest/gtest.h>

#include "canvas/canvas/canvas.h"
#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/lists/list_proxies.h"
#include "document/editor_proxy.h"
#include "document/layers/callout_layer_model.h"
#include "document/template.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/menu/main_menu_mediator.h"
#include "support/app/app_test.h"
#include "tools/callouts/callout_gallery.h"
#include "tools/text/text_input.h"

namespace varnelt::tools {
namespace {

using test::Target;

bool samePixels(const BitmapData& one, const BitmapData& other) {
    if (one.size() != other.size()) return false;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) return false;
        }
    }
    return true;
}

class Callouts : public test::AppTest {
protected:
    Callouts() {
        if (driver().sees("skip")) driver().tap("skip");
        facade().sendNotification(document::INIT_EDITOR, {.background = *BitmapData::opaque(800, 1000, 0x203040),
                                                          .extension = "jpg",
                                                          .type = catalog::ZeVevuzType::PHOTO});
        driver().settle();
    }

    std::vector<std::shared_ptr<catalog::CalloutModel>> items() {
        const auto list = facade().retrieveProxy<catalog::CalloutsListProxy>();
        return {list->callouts().begin(), list->callouts().end()};
    }
    std::vector<std::shared_ptr<document::CalloutLayerModel>> callouts() {
        std::vector<std::shared_ptr<document::CalloutLayerModel>> found;
        for (const auto& layer : store().document()->layers) {
            if (auto callout = std::dynamic_pointer_cast<document::CalloutLayerModel>(layer)) found.push_back(callout);
        }
        return found;
    }
    document::TemplateProxy& store() { return *facade().retrieveProxy<document::TemplateProxy>(); }
    canvas::Viewport& canvas() { return facade().retrieveMediator<editor::ViewportMediator>()->viewport(); }
    BitmapData canvasPicture() { return canvas().currentCanvas()->takeSnapshot().orEmpty().clone(); }
    int menuType() { return facade().retrieveMediator<editor::MainMenuMediator>()->currentType().value_or(-1); }
};

TEST_F(Callouts, APickedBubbleArrivesSelectedOnTopAndOpensItsWordsOnce) {
    const auto item = items().at(0);
    driver().setAutoSettle(false);
    facade().sendNotification(CALLOUTS_PANEL_SELECT, {item});
    facade().sendNotification(CALLOUTS_PANEL_SELECT, {items().at(1)});
    driver().settle();
    driver().setAutoSettle(true);
    ASSERT_EQ(callouts().size(), 1u);
    EXPECT_EQ(callouts()[0]->calloutModel(), item);
    EXPECT_EQ(store().document()->layers.back(), callouts()[0]);
    EXPECT_EQ(store().selectedModel(), callouts()[0]);
    const auto entry = TextInputMediator::of(facade());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), "Your Text Here...");
    EXPECT_TRUE(entry->autofill());
    EXPECT_EQ(menuType(), editor::MainMenuView::TYPE_EDIT_TEXT);

    driver().type("WOOF");
    driver().tap("DONE");
    EXPECT_EQ(callouts()[0]->constrainedText.text, "WOOF");
    EXPECT_FALSE(TextInputMediator::of(facade()));
}

TEST_F(Callouts, ABubbleReplacedInIsolationShowsAtOnceAndBackPutsTheOldOneBack) {
    facade().sendNotification(CALLOUTS_PANEL_SELECT, {items().at(0)});
    driver().settle();
    driver().type("WOOF");
    driver().tap("DONE");
    const auto callout = callouts().at(0);
    const BitmapData before = canvasPicture();

    driver().tap(Target::view("CalloutStyleButton"));
    ASSERT_EQ(menuType(), editor::MainMenuView::TYPE_CALLOUT_ISOLATION);
    const BitmapData zoomed = canvasPicture();
    facade().sendNotification(CALLOUTS_MODAL_PANEL_SELECT, {items().at(2)});
    driver().settle();
    EXPECT_EQ(callout->calloutModel(), items().at(2));
    EXPECT_EQ(callout->constrainedText.text, "WOOF");
    EXPECT_FALSE(samePixels(canvasPicture(), zoomed));

    driver().tap("BACK");
    EXPECT_EQ(callout->calloutModel(), items().at(0));
    EXPECT_TRUE(samePixels(canvasPicture(), before));
}

}  // namespace
}  // namespace varnelt::tools
