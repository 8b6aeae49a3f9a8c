#include "tools/save/save_menu.h"

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/viewport/viewport.h"
#include "catalog/config.h"
#include "catalog/content/saved_pictures.h"
#include "context/analytics.h"
#include "context/context.h"
#include "context/drawing/textfield_factory.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "editor/editor_view.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "platform/core/arithmetic.h"
#include "platform/display/stage.h"
#include "platform/storage/file_system.h"
#include "platform/text/text_field.h"
#include "platform/time/event_loop.h"
#include "tools/save/save_command.h"
#include "tools/save/save_preview.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::tools {
namespace {

constexpr std::string_view OK = "OK";
constexpr std::string_view NEW_PREFIX = "ZeVevuz_";

// The prompt, in dp.
constexpr double TEXT_SIZE = 24;
constexpr double LABEL_GAP = 20;
constexpr double LABEL_DROP = 5;
constexpr double BUTTON_GAP = 38;
constexpr double BAND_HEIGHT = 300;
constexpr double CHECKBOX_TOP = 120;
constexpr double BUTTONS_ABOVE_BOTTOM = 30;

/// The clock's milliseconds, or the first after them that neither a saved picture nor a folder has: after the clock
/// was set back, a new picture must not meet an old one, nor the folder that a kill left without its row.
std::string freshGid(mvc::Facade& facade) {
    const auto pictures = facade.retrieveProxy<catalog::VaRidevoAssetsProxy>();
    const auto taken = [&](const std::string& gid) {
        const auto folder = catalog::Config::resolveMyOstrikDir(gid);
        return (pictures && pictures->getModelByGid(gid)) || (folder && files().exists(*folder));
    };
    std::int64_t gid = loop().clock().epochMilliseconds();
    while (taken(std::to_string(gid))) ++gid;
    return std::to_string(gid);
}

void askNew(mvc::Facade& facade) {
    const std::string gid = freshGid(facade);
    facade.sendNotification(SAVE_DIALOG_PREVIEW_SAVE, {std::string(NEW_PREFIX) + gid, gid, false});
}

/// Asks whether to save, and on a yes sends the save request.
class SaveMenuCommand : public mvc::Command {
public:
    void execute() {
        sendNotification(editor::SecondaryMenuMediator::HIDE);
        sendNotification(editor::MainMenuMediator::HIDE_MENU);
        sendNotification(canvas::CanvasNotification::DESELECT);
        showLayersStrip(false);

        const auto inputs = proxy<document::EditorProxy>();
        const auto editorRoot = mediator<editor::EditorMediator>();
        if (inputs && inputs->zeVevuz && editorRoot) return askSavedPicture(editorRoot->view());
        ui::dialog().ask(std::string(SavePrompView::QUESTION), {"Cancel", std::string(OK)},
                         pending([this](const std::string& button) {
                             if (button == OK) return askNew(facade());
                             sendNotification(editor::MainMenuMediator::SHOW_TYPE, {0});
                             showLayersStrip(true);
                         }));
    }

private:
    void askSavedPicture(editor::EditorView& editorRoot) {
        const auto prompt = std::make_shared<SavePrompView>();
        facade().registerMediator(std::make_shared<SavePromptMediator>(prompt));
        editorRoot.addChild(prompt);
        prompt->show();
        listen(*prompt, ui::ModalDialogEvent::BUTTON_CLICK,
               [this, prompt](const std::string& button) { answer(button, prompt->saveAsNew()); });
    }

    void answer(const std::string& button, bool saveAsNew) {
        const auto inputs = proxy<document::EditorProxy>();
        if (button == OK && saveAsNew) {
            context::TA::event("editor save dialog", "save as new = true");
            askNew(facade());
        } else if (button == OK && inputs && inputs->zeVevuz) {
            sendNotification(SAVE_DIALOG_PREVIEW_SAVE, {inputs->zeVevuz->name(), inputs->zeVevuz->gid(), true});
        } else {
            showLayersStrip(true);
            sendNotification(editor::MainMenuMediator::SHOW_TYPE, {0});
        }
        facade().removeMediator(SavePromptMediator::NAME);
    }
};

/// For the save preview, which nothing shows: the working canvas plays again.
class SaveCancelCommand : public mvc::Command {
public:
    void execute() {
        facade().removeMediator(SavePreviewMediator::NAME);
        facade().removeMediator(SaveMediator::NAME);
        const auto holder = facade().retrieveMediator<mvc::ViewMediator<canvas::Viewport>>("ViewportMediator");
        if (const auto working = holder ? holder->getViewComponent()->currentCanvas() : nullptr) working->resume();
    }
};

/// For the save preview, which nothing shows: the menu bar shows or hides.
class SaveImageTapCommand : public mvc::Command {
public:
    void execute() {
        if (const auto bar = mediator<editor::MainMenuMediator>()) bar->view().setVisible(!bar->view().visible());
    }
};

}  // namespace

SavePrompView::SavePrompView(std::string_view question, std::string_view checkboxLabel)
    : group_(band().addChild(std::make_shared<Sprite>())),
      checkbox_(ui::make<ui::SimpleImageButton>("editor/checkbox", "editor/checkbox-a")),
      label_(group_->addChild(
          context::TextfieldFactory::createDevice({.size = dp(TEXT_SIZE), .font = context::FontSelector::MYRIAD}))),
      question_(question) {
    setMessageSize(dp(TEXT_SIZE));
    checkbox_->attachTo(*group_);
    label_->setText(std::string(checkboxLabel));
    listen(*checkbox_, ui::InteractiveViewEvent::CLICK,
           [this](const auto&) { checkbox_->select(!checkbox_->isSelected()); });
    // The words are the checkbox's too: a tap on them that did nothing would let OK overwrite the picture.
    label_->setTouchEnabled(true);
    listen(*label_, CLICK, [this](const TouchEvent&) { checkbox_->select(!checkbox_->isSelected()); });
}

SavePrompView& SavePrompView::show() {
    setButtons({"Cancel", std::string(OK)}, dp(BUTTON_GAP), false);
    const bool landscape = context::Context::instance().orientation() == Orientation::Landscape;
    setRotation(landscape ? 90 : 0);
    setPosition(landscape ? stage().stageHeight() : 0, 0);
    open(question_);
    return *this;
}

/// The band is 300 dp high, with the checkbox 120 dp from its top and the buttons 30 dp above its bottom; a question
/// that wraps to more lines than that leaves room for pushes both down.
double SavePrompView::layOutExtras(double bandWidth, double top) {
    const double checkboxWidth = checkbox_->getWidth();
    const double groupWidth = label_->textWidth() + checkboxWidth + dp(LABEL_GAP);
    label_->setPosition(toInt(checkboxWidth + dp(LABEL_GAP)), toInt(dp(LABEL_DROP)));
    const double groupTop = std::max(top, dp(CHECKBOX_TOP));
    group_->setPosition(halve(bandWidth - groupWidth), toInt(groupTop));
    const double groupBottom = groupTop + std::max(checkbox_->getHeight(), label_->height() + dp(LABEL_DROP));
    const double rowTop =
        std::max(dp(BAND_HEIGHT - BUTTONS_ABOVE_BOTTOM) - buttonHeight(), groupBottom + dp(BUTTON_GAP));
    return rowTop - top;
}

bool SavePrompView::saveAsNew() const {
    return checkbox_->isSelected();
}

void SavePrompView::hide() {
    ModalBox::hide();
    scope().cancel();
}

void SavePromptMediator::onRegister() {
    // A prompt that is open when the editor goes must not outlive it.
    handle(context::EDITOR_TO_GALLERY,
           [this](const context::EditorExit&) { facade().removeMediator(std::string(name())); });
}

void SavePromptMediator::onRemove() {
    view().removeFromParent();
    view().hide();
}

void registerSave(mvc::Facade& facade) {
    facade.registerCommand<SaveMenuCommand>(context::SAVE_EDITOR);
    facade.registerCommand<SaveCommand>(SAVE_DIALOG_PREVIEW_SAVE);
    facade.registerCommand<SaveCancelCommand>(SAVE_DIALOG_PREVIEW_CANCEL);
    facade.registerCommand<SaveImageTapCommand>(SAVE_DIALOG_PREVIEW_IMAGE_TAP);
}

}  // namespace varnelt::tools
