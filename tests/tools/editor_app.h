/*
 * Puts the whole app's editor on a plain one-colour photo and gives a test the document, the
 * canvas and the menu behind it. The constructor gets past the skip button if there is one; open()
 * then sends INIT_EDITOR and settles. The accessors look up their proxy or mediator on each call,
 * so they are meant for use after open(). Pictures taken before and after a gesture go to
 * differingPixels.
 */
#pragma once

#include <memory>
#include <vector>

#include "canvas/canvas/canvas.h"
#include "canvas/viewport/viewport.h"
#include "document/editor_proxy.h"
#include "document/template.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/menu/main_menu_mediator.h"
#include "support/app/app_test.h"

namespace varnelt::tools::test {

/// The whole app with a blank canvas of one colour open in the editor.
class EditorAppTest : public varnelt::test::AppTest {
protected:
    EditorAppTest() {
        if (driver().sees("skip")) driver().tap("skip");
    }

    void open(int width, int height) {
        facade().sendNotification(document::INIT_EDITOR, {.background = *BitmapData::opaque(width, height, 0x203040),
                                                          .extension = "jpg",
                                                          .type = catalog::ZeVevuzType::PHOTO});
        driver().settle();
    }

    document::TemplateProxy& store() { return *facade().retrieveProxy<document::TemplateProxy>(); }
    canvas::Viewport& canvas() { return facade().retrieveMediator<editor::ViewportMediator>()->viewport(); }
    BitmapData canvasPicture() { return canvas().currentCanvas()->takeSnapshot().orEmpty().clone(); }
    // Gives -1 when the menu has no current type.
    int menuType() { return facade().retrieveMediator<editor::MainMenuMediator>()->currentType().value_or(-1); }

    /// The document's layers of one kind, bottom first.
    template <class Model>
    std::vector<std::shared_ptr<Model>> layersOf() {
        std::vector<std::shared_ptr<Model>> found;
        for (const auto& layer : store().document()->layers) {
            if (auto model = std::dynamic_pointer_cast<Model>(layer)) found.push_back(model);
        }
        return found;
    }
};

inline long differingPixels(const BitmapData& one, const BitmapData& other) {
    // Different sizes give one more than the pixels of `one`, so a 10 by 10 picture yields 101,
    // which no comparison of equal sizes can reach.
    if (one.size() != other.size()) return long(one.width()) * one.height() + 1;
    long differ = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) differ += one.pixel(x, y) != other.pixel(x, y);
    }
    return differ;
}

}  // namespace varnelt::tools::test
