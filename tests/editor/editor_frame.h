/*
 * Puts a real editor view on a test stage for the editor's tests, together with an ear that notes
 * notifications by name and the list of screens for parameterised tests. The frame builds the
 * shell, registers the editor, turns the stage and then shows the views. Tests act through its
 * driver and facade and can save pictures of the stage.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/drawing/draw.h"
#include "editor/editor.h"
#include "editor/editor_view.h"
#include "mvc/actors.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/layers/root_layers.h"

namespace varnelt::editor::test {

using Screen = std::tuple<DeviceProfile, Orientation>;

// Used for picture files and for test names, where googletest allows letters, digits and
// underscores, so a device's name must have no spaces or hyphens.
inline std::string nameOf(const Screen& screen) {
    const auto& [device, orientation] = screen;
    return std::string(device.name) + (orientation == Orientation::Portrait ? "Portrait" : "Landscape");
}

inline std::string testNameOf(const testing::TestParamInfo<Screen>& info) {
    return nameOf(info.param);
}

// Three devices in two orientations, six screens for each parameterised test.
inline auto everyScreen() {
    return testing::Combine(testing::Values(PHONE, TABLET, DESKTOP),
                            testing::Values(Orientation::Portrait, Orientation::Landscape));
}

/// Records the names of the notifications that it hears.
class Ear : public Object {
public:
    template <class Body>
    void hear(mvc::Facade& facade, const mvc::Notification<Body>& notification) {
        // The handler takes no argument, so one ear can hear notifications with different bodies.
        // It writes into this object, which has to stay in place while it listens.
        listen(facade, notification.event, [this, name = notification.name()] { heard.emplace_back(name); });
    }
    std::vector<std::string> heard;
};

/// The editor's root on a grey stage, turned as the editor turns, with the editor's rows on the bus.
class EditorFrame {
public:
    explicit EditorFrame(DeviceProfile device = PHONE, Orientation orientation = Orientation::Portrait)
        : shell({.device = device}) {
        registerEditor(facade());
        shell.turnTo(orientation);
        // The size is read after the turn, so that the grey covers the stage as it now stands. The
        // backdrop is shown before the root and thus lies under it.
        backdrop->addChild(context::DrawSprite::drawRect(
            {0, 0, double(stage().stageWidth()), double(stage().stageHeight())}, 0x6A7A6A, 1));
        shell.show(backdrop);
        shell.show(root);
        root->changeOrientation();
        facade().registerMediator(std::make_shared<EditorMediator>(root));
    }

    mvc::Facade& facade() { return shell.facade(); }
    bool landscape() const { return context::Context::instance().isLandscape(); }
    /// Writes a picture of the stage into the temporary folder, and returns where.
    std::filesystem::path shot(const std::string& name) {
        // The same name overwrites the earlier picture, so tests run on several screens put the
        // screen into it.
        const auto path = std::filesystem::temp_directory_path() / (name + ".png");
        driver.shot(path);
        return path;
    }

    // The order of these members matters: the driver is built from the shell, and as members are
    // destroyed in reverse, the views and the driver go before it.
    varnelt::test::TestShell shell;
    varnelt::test::Driver driver{shell};
    std::shared_ptr<ui::View> backdrop = ui::make<ui::View>();
    std::shared_ptr<EditorView> root = ui::make<EditorView>();
};

}  // namespace varnelt::editor::test
