/*
 * Carries the user from the template chooser to the editor, by way of a crop screen for a blank
 * canvas or a layout screen for a template. The chooser is hidden, not removed, while the next
 * screen is open, so that cancelling or a failure can show it again. Both ways end by hiding the
 * gallery and sending `INIT_EDITOR` with filled `EditorInputs`. The ids of what was picked travel
 * apart from these, in `StaticVars`, and are written before the editor is asked to start.
 */
#include "gallery/choosers/choosers.h"

#include "context/analytics.h"
#include "context/stores/static_vars.h"
#include "document/editor_proxy.h"
#include "gallery/choosers/import_crop.h"
#include "gallery/choosers/select_template.h"
#include "gallery/choosers/template_layout.h"
#include "gallery/create/home_view.h"
#include "platform/core/trace.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::gallery {
namespace {

using context::StaticVars;
using context::TA;

// Null when no chooser is registered; the callers here test for that and go on without it.
std::shared_ptr<SelectTemplateView> chooser(mvc::Facade& facade) {
    const auto mediator = facade.retrieveMediator<SelectTemplateMediator>();
    return mediator ? mediator->getViewComponent() : nullptr;
}

/// The chooser again, as it was left, with a strip built anew.
void returnToChooser(mvc::Facade& facade) {
    // Needed wherever `disposeList` has run. Where the chooser was merely hidden, `setShown(true)`
    // is enough.
    if (const auto view = chooser(facade)) {
        view->restoreList();
        view->setShown(true);
    }
}

struct SelectTemplateBackCommand : mvc::Command {
    void execute() {
        if (const auto home = mediator<HomeMediator>()) {
            home->view().setShown(true);
            home->view().restoreList();
        }
        showScreen<TopMenuMediator>(facade(), true);
        facade().removeMediator(SelectTemplateMediator::NAME);
        TA::view("gallery-home");
    }
};

/// The blank canvas: the part of the picture that the user frames becomes the whole background.
class OpenBlankTemplateCommand : public mvc::Command {
public:
    // The pick is copied into the command because `imported` needs its id, name and extension
    // after this call has returned.
    void execute(const TemplatePick& pick) {
        pick_ = pick;
        if (const auto view = chooser(facade())) {
            view->disposeList();
            view->setShown(false);
        }
        // The crop view gets a clone because its `bitmapData` disposes the picture it holds, and
        // the pick's own image must outlast that.
        const auto crop = openScreen<ImportCropMediator>(facade(), ui::make<ImportCropView>(pick.image.clone()));
        listen(*crop, ImportCropView::IMPORT, [this, crop] { imported(*crop); });
        listen(*crop, ImportCropView::CANCEL, [this] { cancelled(); });
    }

private:
    void imported(ImportCropView& crop) {
        scope().cancel();
        // Taken before the mediator is removed, and just once: the view gives its picture up in
        // this call, so a second one would return an empty bitmap.
        BitmapData background = crop.bitmapData();
        facade().removeMediator(ImportCropMediator::NAME);
        // Empty when the view had no picture or frame, or when the bitmap for the cut could not be
        // made. The gallery is still showing here, so the chooser can come back.
        if (!background) {
            ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_IMPORTING_IMAGE);
            return returnToChooser(facade());
        }
        galleryRoot(facade()).setShown(false);
        TA::event("select template", "blank");
        // A blank canvas has no template, which -1 records; it also replaces the id of a template
        // picked earlier. A pick without an image id stores -1 for that too.
        StaticVars::instance().templateId = -1;
        StaticVars::instance().templateImageId = pick_.id.value_or(-1);
        document::EditorInputs inputs;
        inputs.background = std::move(background);
        inputs.extension = pick_.extension;
        inputs.type = catalog::ZeVevuzType::PHOTO;
        inputs.title = pick_.name;
        sendNotification(document::INIT_EDITOR, inputs);
    }

    void cancelled() {
        scope().cancel();
        facade().removeMediator(ImportCropMediator::NAME);
        returnToChooser(facade());
    }

    TemplatePick pick_;
};

struct SelectTemplateMemeCommand : mvc::Command {
    void execute(const TemplatePick& pick) {
        // A pick that carries no template is ignored, before anything is hidden or recorded.
        if (!pick.templateMeme) return;
        // The strip is kept, unlike for the blank canvas, so `TemplateLayoutBackCommand` needs
        // only to show the view again.
        if (const auto view = chooser(facade())) view->setShown(false);
        const auto layouts = ui::make<TemplateLayoutView>(pick.image, pick.templateMeme, pick.name);
        openScreen<TemplateLayourMediator>(facade(), layouts);
        TA::event("select template", "", std::to_string(pick.templateMeme->id()));
        // Recorded here because the layout commands set neither id; the editor is opened later
        // with what this pick left.
        StaticVars::instance().templateId = pick.templateMeme->id();
        StaticVars::instance().templateImageId = pick.id.value_or(-1);
    }
};

catalog::AssetFile packageOf(const catalog::TemplateMemeModel& templateMeme, Layout layout) {
    switch (layout) {
        case Layout::PORTRAIT: return templateMeme.sourcePortraitPath();
        case Layout::LANDSCAPE: return templateMeme.sourceLandscapePath();
        // Leaves the switch for the plain `sourcePath`, which also serves any value outside the
        // enumerators.
        case Layout::SQUARE: break;
    }
    return templateMeme.sourcePath();
}

/// Reads the package of the chosen layout and opens the editor on it, with the user's picture for its masks.
class TemplateLayoutSelectCommand : public mvc::Command {
public:
    // Keeps the choice in the command, since `read` takes the image, title and type from it when
    // the package arrives. The strip is disposed before reading starts, so a failure has to go
    // through `returnToChooser`, which builds it again.
    void execute(const LayoutChoice& choice) {
        choice_ = choice;
        facade().removeMediator(TemplateLayourMediator::NAME);
        if (const auto view = chooser(facade())) view->disposeList();
        packageOf(*choice.templateMeme, choice.type).read(pending([this](Result<Bytes> package) { read(package); }));
    }

private:
    void read(Result<Bytes>& package) {
        // An empty package counts as a failure too, so the editor is never started on no bytes;
        // only the trace tells the two apart.
        if (!package || package->empty()) {
            // Nothing is lost: the chooser comes back as it was, with the reason.
            trace(std::string(layoutName(choice_.type)) +
                  " package: " + (package ? std::string("empty") : package.error().message));
            ui::ErrorDisplay::showMisc("This template could not be opened.");
            return returnToChooser(facade());
        }
        // The gallery is hidden only once the package is in hand, so that a failed read still has
        // a chooser to return to.
        galleryRoot(facade()).setShown(false);
        document::EditorInputs inputs;
        inputs.templateBytes = std::move(*package);
        inputs.userImage = choice_.image.clone();
        inputs.type = catalog::ZeVevuzType::TEMPLATE_MEME;
        inputs.title = choice_.title;
        // The editor's inputs have their own clone by now, so the command lets go of its image
        // before the editor starts.
        choice_.image = {};
        sendNotification(document::INIT_EDITOR, inputs);
    }

    LayoutChoice choice_;
};

struct TemplateLayoutBackCommand : mvc::Command {
    void execute() {
        facade().removeMediator(TemplateLayourMediator::NAME);
        if (const auto view = chooser(facade())) view->setShown(true);
        TA::view("gallery-select-template");
    }
};

}  // namespace

void registerChoosers(mvc::Facade& facade) {
    facade.registerCommand<SelectTemplateBackCommand>(SELECT_TEMPLATE_BACK);
    facade.registerCommand<OpenBlankTemplateCommand>(SELECT_TEMPLATE_OPEN_BLANK);
    facade.registerCommand<SelectTemplateMemeCommand>(SELECT_TEMPLATE_SELECT);
    facade.registerCommand<TemplateLayoutSelectCommand>(LAYOUT_SELECT);
    facade.registerCommand<TemplateLayoutBackCommand>(LAYOUT_BACK);
}

}  // namespace varnelt::gallery
