#include "app/back_key.h"

#include <initializer_list>

#include "context/analytics.h"
#include "context/back_key_handler.h"
#include "platform/display/stage.h"
#include "platform/runtime.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::app {
namespace {

/// Closes the topmost thing, steps back in the editor, or asks whether to exit. The key never ends the app by itself.
class BackTapCommand : public mvc::Command {
public:
    void execute() {
        context::TA::event("misc", "system back button");
        if (leaveFirstOf({"InstagramLoginMediator", "MemesSearchMediator"})) return;
        if (ui::loadingBox().visible()) return;
        if (ui::dialog().visible()) return ui::dialog().back();
        // The editor is on its way, and a question could not be answered.
        if (!stage().touchChildren()) return;

        if (facade().hasMediator("EditorMediator")) {
            leaveFirstOf({"ContextHelpMediator", "MainMenuMediator"});
            return;
        }
        const bool left = leaveFirstOf({
            "InstagramPhotosMediator",
            "FacebookPhotosMediator",
            "FacebookAlbumsMediator",
            "HelpMediator",
            "ImportCropMediator",
            "TemplateLayourMediator",
            "SelectTemplateMediator",
            "PreviewZeVevuzMediator",
            "BigCutoutMediator",
            "CutoutSavePromptMediator",
        });
        if (!left) askToExit();
    }

private:
    /// Gives the key to the first of these screens that is open, and says whether there was one. A mediator that is a
    /// `BackKeyHandler` decides what happens; any other is removed.
    bool leaveFirstOf(std::initializer_list<std::string_view> mediatorNames) {
        for (const std::string_view name : mediatorNames) {
            const auto screen = facade().retrieveMediator<mvc::Mediator>(name);
            if (!screen) continue;
            auto* handler = dynamic_cast<context::BackKeyHandler*>(screen.get());
            handler ? handler->onBackKey() : facade().removeMediator(name);
            return true;
        }
        return false;
    }

    void askToExit() {
        ui::dialog().ask("Do you wish to exit Varnelt? Any unsaved progress will be lost!", {"Cancel", "Exit:b"},
                         pending([](const std::string& button) {
                             if (button == "Exit") runtime().exit();
                         }));
    }
};

}  // namespace

void SystemProxy::onRegister() {
    listen(stage(), Stage::BACK_KEY, [this] { sendNotification(BACK_TAP); });
}

void registerBackKey(mvc::Facade& facade) {
    facade.registerCommand<BackTapCommand>(BACK_TAP);
}

}  // namespace varnelt::app
