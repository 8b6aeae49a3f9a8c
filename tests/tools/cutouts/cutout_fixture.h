#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "canvas/layers/cutout_layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/content/saved_cutouts.h"
#include "catalog/lists/list_proxies.h"
#include "document/editor_proxy.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/menu/main_menu_mediator.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "support/app/app_test.h"
#include "tools/cutouts/brush_panel.h"

namespace varnelt::tools::test {

using namespace varnelt::test;

/// A photo with a red square on green, to cut out.
inline BitmapData photo(int width, int height) {
    auto picture = *BitmapData::opaque(width, height, 0x1E783C);
    picture.fillRect({width * 0.3, height * 0.2, width * 0.4, height * 0.6}, 0xFFDC2828);
    return picture;
}

/// The whole app, with an editor open on a blank canvas, and the roads of the cutout maker.
class CutoutTest : public AppTest {
protected:
    void SetUp() override {
        start();
        if (driver().sees("skip")) driver().tap("skip");
        openEditor();
    }

    void openEditor() {
        facade().sendNotification(
            document::INIT_EDITOR,
            {.background = photo(900, 1200), .extension = "jpg", .type = catalog::ZeVevuzType::PHOTO});
        driver().settle();
    }

    /// Writes the photo as a file of the home folder.
    Path photoFile(int width, int height, const std::string& name = "photo.png") {
        const Path file = home() / name;
        EXPECT_TRUE(files().writeAtomically(file, *encodePng(photo(width, height))));
        return file;
    }

    /// From the main menu, through the cutouts tab and the library, to the draw step on `file`.
    void drawFrom(const Path& file) {
        driver().tap(Target::image("editor/gallery-button"));
        driver().tap("CUTOUTS");
        driver().tap(Target::image("editor/create-new-cutout"));
        driver().tap("MY PHOTO GALLERY");
        driver().pick(file);
        driver().tap("NEXT");
    }

    /// As the size slider does when it is let go at its end.
    void largestBrush() { facade().sendNotification(CUTOUT_PANEL_BRUSH_SIZE, 1.0); }

    /// A stroke of the brush, in pixels of the cutout's picture.
    void rub(Point from, Point to) {
        const auto cutout = current();
        ASSERT_TRUE(cutout);
        // The brush works on the picture as the canvas shows it.
        const double shown = shownScale();
        from = from * shown;
        to = to * shown;
        cutout->strokeStart(from);
        const int steps = 20;
        for (int step = 1; step <= steps; ++step) cutout->strokeMove(from + (to - from) * (double(step) / steps));
        cutout->strokeEnd();
    }

    /// Pixels of the edited picture on screen for each of its own.
    double shownScale() {
        const auto cutout = current();
        return double(cutout->preview().width()) / cutout->cutoutModel()->instanceSize().width;
    }
    /// The alpha of the picture as edited, at a point of the picture itself.
    int editedAlpha(double x, double y) {
        const double shown = shownScale();
        return int(current()->preview().pixel(int(x * shown), int(y * shown)) >> 24);
    }

    std::shared_ptr<canvas::CutoutLayer> current() {
        return std::dynamic_pointer_cast<canvas::CutoutLayer>(canvas().currentLayer());
    }
    canvas::Viewport& canvas() { return facade().retrieveMediator<editor::ViewportMediator>()->viewport(); }
    document::TemplateProxy& store() { return *facade().retrieveProxy<document::TemplateProxy>(); }
    catalog::CutoutAssetsProxy& gallery() { return *facade().retrieveProxy<catalog::CutoutAssetsProxy>(); }
    catalog::CutoutListProxy& editorList() { return *facade().retrieveProxy<catalog::CutoutListProxy>(); }
    catalog::AssetsManager& assets() { return facade().retrieveProxy<catalog::AssetManagerProxy>()->assetManager(); }
    std::optional<int> menuType() { return facade().retrieveMediator<editor::MainMenuMediator>()->currentType(); }

    std::shared_ptr<document::CutoutLayerModel> selectedCutout() {
        return store().selected<document::CutoutLayerModel>();
    }

    /// The rows of the table itself.
    std::vector<std::pair<std::string, int>> rows() {
        std::vector<std::pair<std::string, int>> found;
        const auto result = assets().connectionUGC()->execute("SELECT gid, size FROM cutout ORDER BY id");
        for (const SqlRow& row : result->rows) found.emplace_back(row.text("gid"), int(row.integer("size")));
        return found;
    }

    /// Every file of the user's cutouts, by name, with its bytes.
    std::map<std::string, Bytes> cutoutFiles() {
        std::map<std::string, Bytes> found;
        const Path folder = catalog::Config::ugcDir() / "cutouts";
        if (!files().isFolder(folder)) return found;
        for (const Path& file : *files().list(folder)) found[file.filename().string()] = *files().read(file);
        return found;
    }
};

}  // namespace varnelt::tools::test
