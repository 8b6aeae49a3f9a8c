/*
 * Gives the save tests an editor open on a document, driven by notifications on the facade of a
 * canvas run. Opening a photo or a package puts an editor view on the stage and registers its
 * mediators; a save request is then sent and the run is left to settle. Tests read the outcome
 * from the picture folder, the public folder, the catalog and the gids with which the editor was
 * left.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/viewport/viewport.h"
#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/content/saved_pictures.h"
#include "context/notifications.h"
#include "editor/editor_view.h"
#include "platform/display/stage.h"
#include "platform/host/device.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "support/canvas/canvas_run.h"
#include "support/catalog/test_catalog.h"
#include "tools/save/save_command.h"
#include "tools/save/save_menu.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::tools::test {

using namespace varnelt::test;

/// The canvas under the name by which the editor holds it.
class CanvasMediator : public mvc::ViewMediator<canvas::Viewport> {
public:
    explicit CanvasMediator(std::shared_ptr<canvas::Viewport> viewport)
        : ViewMediator("ViewportMediator", std::move(viewport)) {}
};

// Gives 0 for a path that cannot be read, which also differs from a real folder's number, so a
// test that expects a change must check as well that the folder is there.
inline ino_t inodeOf(const Path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

/// An editor open on a document, with the save's rows on the bus, as far as saving needs the editor.
class SaveTest : public testing::Test {
protected:
    SaveTest() {
        registerSave(facade());
        listener_->listen(facade(), context::EDITOR_TO_GALLERY.event,
                          [this](const context::EditorExit& exit) { leftWith.push_back(exit.gid.value_or("")); });
    }
    // Runs before the members are destroyed, so the mediators are removed while the facade held by
    // run still exists.
    ~SaveTest() override { closeEditor(); }

    mvc::Facade& facade() { return run.facade(); }
    catalog::AssetsManager& assets() { return facade().retrieveProxy<catalog::AssetManagerProxy>()->assetManager(); }
    catalog::VaRidevoAssetsProxy& pictures() { return *facade().retrieveProxy<catalog::VaRidevoAssetsProxy>(); }
    Path pictureFolder(const std::string& gid) { return *catalog::Config::resolveMyOstrikDir(gid); }
    Path publicFolder() { return folders().pictures / PUBLIC_FOLDER; }

    /// A blank canvas on a photo of one colour.
    void openPhoto(int width, int height, Color color = 0x3366CC) {
        // A failed assertion returns from this helper alone: no editor is started, but the calling
        // test goes on.
        ASSERT_TRUE(run.openPhoto(*BitmapData::opaque(width, height, color)));
        startEditor();
    }
    void openPackage(const Bytes& package, document::EditorInputs inputs) {
        ASSERT_TRUE(run.open(package, std::move(inputs)));
        startEditor();
    }
    void startEditor() {
        // Lets a test open one document after another: the mediators of the last go before new
        // ones are registered under the same names.
        closeEditor();
        editorRoot = ui::make<editor::EditorView>();
        editorRoot->attachTo(stage());
        facade().registerMediator(std::make_shared<editor::EditorMediator>(editorRoot));
        facade().registerMediator(std::make_shared<CanvasMediator>(run.viewport().shared<canvas::Viewport>()));
    }
    void closeEditor() {
        facade().removeMediator(SavePromptMediator::NAME);
        facade().removeMediator("ViewportMediator");
        facade().removeMediator(editor::EditorMediator::NAME);
    }

    /// Sends the request and lets the save run to its end.
    void save(const std::string& gid, bool edit = false, const std::string& name = "") {
        facade().sendNotification(SAVE_DIALOG_PREVIEW_SAVE, {name.empty() ? "ZeVevuz_" + gid : name, gid, edit});
        run.settle();
    }

    // The namespace has to be written out, since this method hides the free function of the same
    // name.
    std::vector<std::string> storedGids() { return test::storedGids(assets()); }

    CanvasRun run;
    std::shared_ptr<editor::EditorView> editorRoot;
    /// The gid of each return to the gallery.
    std::vector<std::string> leftWith;

private:
    std::shared_ptr<Object> listener_ = std::make_shared<Object>();
};

}  // namespace varnelt::tools::test
