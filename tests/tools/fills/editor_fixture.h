#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/viewport/viewport.h"
#include "document/editor_proxy.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/editor_view.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "support/app/app_test.h"
#include "support/document/document_run.h"
#include "support/layout_check.h"

namespace varnelt::tools::test {

/// The whole app with the editor open on a shipped template, for the panels that no control of the editor opens.
class OpenEditor : public varnelt::test::AppTest {
protected:
    void open(const std::string& package = "4004") {
        if (driver().sees("skip")) driver().tap("skip");
        facade().sendNotification(document::INIT_EDITOR, {.templateBytes = varnelt::test::shippedTemplate(package)});
        driver().settle();
    }

    /// A wide photo on a blank canvas, which turns the editor.
    void openWide() {
        if (driver().sees("skip")) driver().tap("skip");
        facade().sendNotification(document::INIT_EDITOR, {.background = *BitmapData::opaque(1200, 800, 0x336699),
                                                          .extension = "jpg",
                                                          .type = catalog::ZeVevuzType::PHOTO});
        driver().settle();
    }

    /// SAVE, and the saved picture opened again from its preview.
    void saveAndReopen() {
        driver().tap("SAVE");
        driver().tap("OK");
        driver().settle();
        driver().tap("VIZUVER");
        driver().settle();
        ASSERT_TRUE(facade().hasProxy("TemplateProxy"));
    }

    document::TemplateProxy& store() { return *facade().retrieveProxy<document::TemplateProxy>(); }
    canvas::Viewport& canvas() { return facade().retrieveMediator<editor::ViewportMediator>()->viewport(); }
    editor::SecondaryMenuView& host() { return facade().retrieveMediator<editor::SecondaryMenuMediator>()->view(); }
    editor::EditorView& editorView() { return facade().retrieveMediator<editor::EditorMediator>()->view(); }

    /// The first layer of that kind, selected as a tap on it selects it.
    template <class Model>
    std::shared_ptr<Model> select() {
        for (const auto& layer : store().document()->layers) {
            if (const auto model = std::dynamic_pointer_cast<Model>(layer)) {
                facade().sendNotification(canvas::ViewportNotification::SELECT_LAYER,
                                          canvas().layersManager().findByModel(layer));
                driver().settle();
                return model;
            }
        }
        std::string kinds;
        for (const auto& layer : store().document()->layers)
            kinds += std::string(document::nameOf(layer->type())) + " ";
        ADD_FAILURE() << "no such layer among " << kinds;
        return nullptr;
    }
    /// A new text on the canvas, as the text entry adds one; none of the shipped templates has one.
    std::shared_ptr<document::TextLayerModel> addText(std::string_view words = "SHADOWS") {
        const auto text = std::make_shared<document::TextLayerModel>(words);
        text->fontSize = dp(60);
        store().addLayer(text);
        facade().sendNotification(document::ADD_TEXT, text);
        driver().settle();
        return text;
    }
    std::shared_ptr<canvas::Layer> viewOf(const std::shared_ptr<document::LayerModel>& model) {
        return canvas().layersManager().findByModel(model);
    }
    BitmapData canvasPicture() { return canvas().currentCanvas()->takeSnapshot().orEmpty(); }

    /// Writes a picture of the stage into the temporary folder.
    void shot(const std::string& name) { driver().shot(std::filesystem::temp_directory_path() / (name + ".png")); }

    /// Nothing of the panel overlaps or reaches where the layout check says that it should not.
    void expectLaidOut(const Sprite& panel) {
        for (const varnelt::test::LayoutFault& fault : varnelt::test::unallowedLayoutFaults()) {
            const auto* view = dynamic_cast<const DisplayObject*>(fault.view.object.get());
            if (view && panel.contains(*view)) ADD_FAILURE() << fault.describe();
        }
    }
};

/// All of them when the sizes differ.
inline long differingPixels(const BitmapData& one, const BitmapData& other) {
    if (one.size() != other.size()) return long(one.width()) * one.height() + 1;
    long differ = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) differ += one.pixel(x, y) != other.pixel(x, y);
    }
    return differ;
}

inline Point middleOf(const DisplayObject& object) {
    const Rect rect = object.boundsIn(stage());
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

}  // namespace varnelt::tools::test
