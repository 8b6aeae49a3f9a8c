#include "app/editor_to_gallery.h"

#include <new>

#include "catalog/content/saved_pictures.h"
#include "context/analytics.h"
#include "context/context.h"
#include "context/drawing/stween.h"
#include "context/notifications.h"
#include "editor/editor_view.h"
#include "editor/opening/opening.h"
#include "gallery/choosers/select_template.h"
#include "gallery/create/home_view.h"
#include "gallery/help/rate_box.h"
#include "gallery/my_stuff/my_stuff.h"
#include "gallery/root/gallery_root.h"
#include "mvc/actors.h"
#include "platform/core/trace.h"
#include "platform/display/bitmap.h"
#include "platform/image/bitmap_data.h"
#include "platform/runtime.h"
#include "platform/time/tween.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"
#include "ui/layers/root_layers.h"

namespace varnelt::app {
namespace {

/// What shows where the stage has no content, in the picture of the editor's last frame.
constexpr Color SNAPSHOT_BACKDROP = 0x262626;
constexpr Duration SHRINK_TIME = std::chrono::milliseconds(400);
constexpr std::string_view NO_MEMORY_FOR_THE_GALLERY = "There was not enough memory to show your pictures.";

/// Whether a teardown is under way: a second request, from a quick second tap, waits for nothing.
struct Leaving {
    bool underWay = false;
};

class EditorToGalleryCommand : public mvc::Command {
public:
    void execute(const context::EditorExit& exit) {
        exit_ = exit;
        auto& leaving = runtime().instanceOf<Leaving>();
        if (leaving.underWay) return;
        leaving.underWay = true;
        context::Context::instance().setOrientation(Orientation::Portrait);
        turn_.start(scope(), pending([this] { leave(); }));
    }

private:
    void leave() {
        runtime().instanceOf<Leaving>().underWay = false;
        if (const auto backdrop = mediator<ui::BackgroundMediator>()) backdrop->view().changeOrientation();
        const auto snapshot = takeSnapshot();
        editor::removeEditor(facade());
        showGallery();
        if (snapshot) shrinkAway(snapshot);
        try {
            exit_.gid ? openSavedPicture(*exit_.gid) : restoreScreen();
        } catch (const std::bad_alloc&) {
            // The editor has gone, and what was saved is kept: the gallery shows what it could make, and says so.
            trace("Gallery: memory ran out showing it again");
            ui::ErrorDisplay::showMisc(std::string(NO_MEMORY_FOR_THE_GALLERY));
        }
    }

    void showGallery() {
        using namespace gallery;
        if (const auto root = mediator<GalleryMediator>()) root->view().setShown(true);
        if (const auto menu = mediator<TopMenuMediator>()) menu->view().setShown(true);
    }

    /// The screen that was open before the editor gets its list back.
    void restoreScreen() {
        using namespace gallery;
        if (const auto myStuff = mediator<VaRidevoMediator>()) {
            myStuff->view().restoreRenderers();
            return context::TA::view("gallery-myzumbos");
        }
        if (const auto chooser = mediator<SelectTemplateMediator>()) {
            chooser->view().setShown(true);
            chooser->view().restoreList();
            context::TA::view("gallery-select-template");
            // The chooser shows without the top menu.
            if (const auto menu = mediator<TopMenuMediator>()) menu->view().setShown(false);
            return;
        }
        if (const auto home = mediator<HomeMediator>()) home->view().restoreList();
        context::TA::view("gallery-home");
    }

    /// After a save: the new picture's preview in MY STUFF, and perhaps the rate box.
    void openSavedPicture(const std::string& gid) {
        using namespace gallery;
        facade().removeMediator(SelectTemplateMediator::NAME);
        if (const auto myStuff = mediator<VaRidevoMediator>()) {
            myStuff->view().restoreRenderers();
            context::TA::view("gallery-myzumbos");
        } else {
            sendNotification(TOP_MENU_MEDIATOR_SELECT, {TopMenuId::MY_STUFF});
            sendNotification(TOP_MENU_VIEW_SELECT, {TopMenuId::MY_STUFF});
        }
        if (const auto pictures = proxy<catalog::VaRidevoAssetsProxy>()) {
            if (const auto picture = pictures->getModelByGid(gid)) {
                sendNotification(VA_RIDEVO_TAB_SELECT, {picture, pictures->all()});
            }
        }
        if (mediator<GalleryMediator>()) showRateBoxWhenDue(facade());
    }

    /// The stage as it shows, on top of everything, so that the user sees the last frame while the editor goes.
    std::shared_ptr<Bitmap> takeSnapshot() {
        const auto& context = context::Context::instance();
        auto pixels = BitmapData::opaque(context.stageWidth(), context.stageHeight(), SNAPSHOT_BACKDROP);
        if (!pixels) return nullptr;
        try {
            pixels->draw(stage());
        } catch (const std::bad_alloc&) {
            // The editor goes all the same, without the picture that shrinks away.
            pixels->dispose();
            return nullptr;
        }
        auto picture = std::make_shared<Bitmap>(std::move(*pixels), true);
        context.overlay().addChild(picture);
        return picture;
    }

    void shrinkAway(const std::shared_ptr<Bitmap>& picture) {
        // Above whatever the teardown put on the overlay.
        context::Context::instance().overlay().addChild(picture);
        context::STween::go(*picture, SHRINK_TIME,
                            {.x = picture->width() / 2, .y = picture->height() / 2, .scaleX = 0, .scaleY = 0},
                            {.ease = Ease::QuintOut, .onComplete = pending([picture] {
                                                         picture->removeFromParent();
                                                         picture->bitmapData().dispose();
                                                         // The editor's pictures go with it.
                                                         runtime().reclaimMemory();
                                                     })});
    }

    context::EditorExit exit_;
    editor::StageTurn turn_;
};

}  // namespace

bool editorIsBeingLeft() {
    return runtime().instanceOf<Leaving>().underWay;
}

void answerRateQuestion(mvc::Facade& facade, const std::string& button) {
    using gallery::RateAnswer;
    const RateAnswer answer = button == "NEVER"     ? RateAnswer::NEVER
                              : button == "RATE IT" ? RateAnswer::RATE
                                                    : RateAnswer::LATER;
    gallery::carryOutRateAnswer(facade, answer, "ratebox 2");
    ui::dialog().hide();
}

void registerEditorToGallery(mvc::Facade& facade) {
    facade.registerCommand<EditorToGalleryCommand>(context::EDITOR_TO_GALLERY);
}

}  // namespace varnelt::app
