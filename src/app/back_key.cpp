#include "app/back_key.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "app/editor_to_gallery.h"
#include "context/analytics.h"
#include "context/back_key_handler.h"
#include "platform/display/stage.h"
#include "platform/runtime.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::app {
namespace {

/// The editor's menu types, and the item that steps back out of each. A type that is not listed has none.
struct StepBack {
    int menuType;
    int item;
};
constexpr int CUTOUT_ADD_MORE = 17;
constexpr std::array STEPS_BACK{
    StepBack{0, 1},                 // the main menu: leave for the gallery, after a question
    StepBack{11, 1},                // positioning the photo in the mask: the same
    StepBack{12, 23},               // editing a text: cancel
    StepBack{13, 25},               // a text on its own: back
    StepBack{14, 27},               // a callout on its own: back
    StepBack{15, 31},               // the second step of the mask: back
    StepBack{16, 32},               // a new cutout: cancel
    StepBack{CUTOUT_ADD_MORE, 39},  // more cutouts: cancel
    StepBack{18, 33},               // cropping a cutout: back
    StepBack{19, 35},               // drawing a cutout: cancel
};

/// Closes the topmost thing, steps back in the editor, or asks whether to exit. The key never ends the app by itself.
class BackTapCommand : public mvc::Command {
public:
    void execute() {
        context::TA::event("misc", "system back button");
        // A box acts on the key itself, and the screens beneath it never hear of it. The error popup lies over all.
        if (ui::ErrorDisplay::visible()) return ui::ErrorDisplay::hide();
        if (leaveFirstOf({"InstagramLoginMediator", "MemesSearchMediator"})) return;
        // Its Cancel, when it has one; a job that cannot be cancelled keeps the key.
        if (ui::loadingBox().visible()) return ui::loadingBox().back();
        if (ui::dialog().visible()) return ui::dialog().back();
        // The editor is on its way, and a question could not be answered.
        if (!stage().touchChildren()) return;
        // Nor could one about an editor that is going: its question would stay over the gallery.
        if (editorIsBeingLeft()) return;
        // The pop-ups that no mediator stands for: the news, the template chooser's help, the editor panels' own.
        if (context::BackKeyPopUps::closeLatest()) return;

        if (facade().hasMediator("EditorMediator")) return stepBackInEditor();
        // Those marked "itself" are handlers, which do more than close; the others are removed.
        const bool left = leaveFirstOf({
            "RateBoxMediator",          // itself: answers LATER
            "InstagramPhotosMediator",  // itself: hides the photo grid
            "FacebookPhotosMediator",   // itself: "FacebookPhotosViewClose", back to the albums
            "FacebookAlbumsMediator",   // itself: hides the album list
            "HelpMediator",
            "ImportCropMediator",      // itself: then shows the template chooser again, its list rebuilt
            "TemplateLayourMediator",  // itself: "TemplateLayoutViewBack"
            "SelectTemplateMediator",  // itself: "SelectTemplateViewBack"
            "PreviewZeVevuzMediator",  // itself: "ZeVevuzPreviewViewClose"
            "BigCutoutMediator",
            "CutoutSavePromptMediator",  // itself: answers Cancel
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

    /// While the editor is opening it has no menu yet, and the key does nothing.
    void stepBackInEditor() {
        // The save prompts answer Cancel, which gives the menu back.
        if (leaveFirstOf({"SavePromptMediator", "CutoutSavePromptMediator"})) return;
        if (leaveFirstOf({"ContextHelpMediator"})) return;
        // A picker lies over everything, the menu bar too: it goes first, or it would be left over a closed screen.
        if (leaveFirstOf({"InstagramPhotosMediator", "FacebookPhotosMediator", "FacebookAlbumsMediator"})) return;
        const auto bar = facade().retrieveMediator<mvc::Mediator>("MainMenuMediator");
        auto* menu = dynamic_cast<context::BackKeyMenu*>(bar.get());
        const std::optional<int> type = menu ? menu->currentType() : std::nullopt;
        if (!type) return;
        if (*type == CUTOUT_ADD_MORE && leaveFirstOf({"OnlineCutoutBigMediator"})) return;
        const auto step = std::ranges::find(STEPS_BACK, *type, &StepBack::menuType);
        if (step != STEPS_BACK.end()) menu->selectItem(step->item);
    }

    void askToExit() {
        ui::dialog().ask("Do you wish to exit Varnelt? Any unsaved progress will be lost!", {"Cancel", "Exit:b"},
                         pending([](const std::string& button) {
                             if (button == "Exit") runtime().exit();
                         }));
    }
};

/// Answers `SystemProxy::INIT`, which nothing sends: the model has nothing to start.
struct SystemInitCommand : mvc::Command {
    void execute() {}
};

}  // namespace

SystemModel::SystemModel() {
    listen(stage(), Stage::BACK_KEY, [this] { dispatch(BACK_TAP); });
}

void SystemProxy::onRegister() {
    listen(*model_, SystemModel::BACK_TAP, [this] { sendNotification(BACK_TAP); });
}

void registerBackKey(mvc::Facade& facade) {
    facade.registerCommand<BackTapCommand>(SystemProxy::BACK_TAP);
    facade.registerCommand<SystemInitCommand>(SystemProxy::INIT);
}

}  // namespace varnelt::app
