/*
 * Puts the features' commands on one bus and then starts the app on it. The constructor calls the
 * registration functions; startup() hands the context a callback that sends STARTUP or
 * STARTUP_FAILED once the load reports back. Stage events join the same bus through forward().
 */
#include "app/application_facade.h"

#include "app/back_key.h"
#include "app/editor_to_gallery.h"
#include "app/startup/startup.h"
#include "context/context.h"
#include "context/notifications.h"
#include "editor/editor.h"
#include "gallery/gallery.h"
#include "tools/callouts/callout_tool.h"
#include "tools/colour/patterns/pattern_commands.h"
#include "tools/common/color_panels.h"
#include "tools/cutouts/cutouts.h"
#include "tools/layers/right_panel.h"
#include "tools/online/online_cutouts.h"
#include "tools/save/save_menu.h"
#include "tools/shadows/shadow_editor.h"
#include "tools/stamps/stamp_commands.h"
#include "tools/text/text_tool.h"

namespace varnelt::app {

ApplicationFacade::ApplicationFacade() {
    // The core rows.
    registerStartup(*this);
    registerBackKey(*this);
    // The editor's.
    editor::registerEditor(*this);
    registerEditorToGallery(*this);
    tools::registerSave(*this);
    tools::registerStamps(*this);
    tools::registerPatternCommands(*this);
    tools::registerShadowEditors(*this);
    tools::offerColorPanels();
    tools::registerRightPanel(*this);
    tools::registerCutouts(*this);
    tools::registerOnlineCutouts(*this);
    tools::registerText(*this);
    tools::registerCallouts(*this);
    // The gallery's.
    gallery::registerGallery(*this);
}

void ApplicationFacade::startup(const std::shared_ptr<Sprite>& mainRoot) {
    // Hooked up before the load, so that a resize while the resources are still loading is sent
    // too.
    forward(Stage::RESIZE, context::STAGE_RESIZE);
    context::Context::instance().load(pending([this, mainRoot](const Result<void>& loaded) {
        // Leaves the callback here, so after a failed load STARTUP is not sent and activation is
        // not forwarded.
        if (!loaded) return sendNotification(context::STARTUP_FAILED, loaded.error());
        sendNotification(context::STARTUP, mainRoot);
        forward(Stage::ACTIVATE, context::ACTIVATE);
        forward(Stage::DEACTIVATE, context::DEACTIVATE);
    }));
    // After the resources have asked for their archives, so that it is read beside their pictures' decoding.
    checkArtworkAhead(*this);
}

void ApplicationFacade::forward(const Event<>& event, const mvc::Notification<>& notification) {
    // Captures a copy of the notification, because the listener runs after this call has returned
    // and its reference may be gone.
    listen(stage(), event, [this, notification] { sendNotification(notification); });
}

}  // namespace varnelt::app
