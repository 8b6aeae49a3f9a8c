/*
 * Opens help pages over the editor and closes them again, and places the button that asks for
 * them. A tap on the button is turned into a notification by the menu type on show;
 * `ContextHelpCommand`, registered for that and for the other help notifications, picks the pages,
 * adds the view to the editor's root and registers its mediator. Closing runs the other way: the
 * close button raises an event, the mediator removes itself, and its removal starts the animation
 * after which the view closes. The registered mediator is thus the mark that a help is open.
 */
#include "editor/help/context_help.h"

#include <array>

#include "context/analytics.h"
#include "context/context.h"
#include "context/drawing/draw.h"
#include "context/drawing/stween.h"
#include "editor/editor_view.h"
#include "editor/menu/main_menu_mediator.h"
#include "platform/core/arithmetic.h"
#include "platform/display/stage.h"
#include "platform/time/tween.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/image_view.h"
#include "ui/view/static_view.h"

namespace varnelt::editor {
namespace {

constexpr double CORNER_MARGIN = 10;
constexpr double CUTOUT_MARGIN = 5;

constexpr Color PAGE_COLOR = 0x484848;
/// Room for the dots under the picture, when there are several pages.
constexpr double DOTS_ROOM = 40;
constexpr double DOT_RADIUS = 7;
// From centre to centre: with a radius of 7, neighbouring dots have 6 dp between them.
constexpr double DOT_PITCH = 20;
constexpr double DOTS_BOTTOM_MARGIN = 6;
constexpr Color DOT_CURRENT = 0x3CA7F0;
constexpr Color DOT_OTHER = 0x353535;
constexpr double CLOSE_MARGIN = 20;
/// Screen pixels, whatever the scale: how far the picture travels and shrinks as the help opens and closes.
constexpr double OPEN_SHIFT = 60;

/// One help picture on the page colour, fitted into the page with its aspect kept.
class HelpPage : public ui::View {
public:
    HelpPage(std::string picture, double width, double height) : picture_(std::move(picture)), size_{width, height} {}

protected:
    void onDraw(bool propagate) override {
        addChild(context::DrawShape::drawRect({0, 0, size_.width, size_.height}, PAGE_COLOR, 1));
        const auto picture = addView(ui::make<ui::ImageView>("help/" + picture_));
        picture->setSmoothing(true);
        ui::View::onDraw(propagate);
        // Read after the base class has drawn, when the picture can be measured. The floor of 1
        // keeps the divisions below defined for a picture without a size.
        const double width = std::max(1.0, picture->getWidth());
        const double height = std::max(1.0, picture->getHeight());
        // A picture of 1200 by 1500 on a page of 600 by 900 gets min(0.5, 0.6) = 0.5 and shows as
        // 600 by 750. It is centred across and kept at the top, so the 150 left over lie under it.
        picture->setScale(std::min(size_.width / width, size_.height / height));
        picture->setPosition(halve(size_.width - picture->width()), 0);
    }

private:
    std::string picture_;
    Size size_;
};

/// Opens the pages that the notification names, over the editor. While one help is open it opens nothing: the
/// pages cover every help button, and a second one could not be closed.
class ContextHelpCommand : public mvc::Command {
public:
    void execute() {
        if (const auto open = mediator<ContextHelpMediator>()) {
            if (open->view().onStage()) return;
            // Left over from an editor that closed under it, it would keep every later help shut.
            facade().removeMediator(ContextHelpMediator::NAME);
        }
        const auto editor = mediator<EditorMediator>();
        if (!editor) return;
        const auto [type, label] = opening();
        const auto view = editor->view().addView(ui::make<ContextHelpView>(type));
        facade().registerMediator(std::make_shared<ContextHelpMediator>(view));
        // Reached only when pages really open, so ignored taps are not counted.
        context::TA::event("editor", "context help tap", label);
    }

private:
    struct Opening {
        int type;
        std::string_view label;
    };
    // Tells the pages from the notification that started the command. The last line serves
    // `CANVAS_HELP` and also whatever has no branch of its own, so a newly registered help
    // notification shows the canvas pages until it gets one. The two cutout branches share their
    // pages but keep separate labels, so that analytics can tell them apart.
    Opening opening() const {
        if (sentAs(CanvasHelpMediator::MASK_HELP)) return {ContextHelpView::MASK_TYPE, "mask"};
        if (sentAs(LAYERS_PANEL_HELP_TAP)) return {ContextHelpView::LAYERPANEL_TYPE, "layer panel"};
        if (sentAs(TEXT_INPUT_HELP_TAP)) return {ContextHelpView::TEXT_TYPE, "text input"};
        if (sentAs(CUTOUT_SOURCE_HELP_TAP)) return {ContextHelpView::CUTOUT_TYPE, "cutout source"};
        // Drawing a cutout has no pages of its own; making one comes closest.
        if (sentAs(CanvasHelpMediator::CUTOUT_HELP)) return {ContextHelpView::CUTOUT_TYPE, "cutout draw"};
        return {ContextHelpView::CANVAS_TYPE, "canvas"};
    }
};

}  // namespace

CanvasHelpMediator::CanvasHelpMediator(EditorView& editorView)
    : ViewMediator(NAME, ui::make<ui::SimpleImageButton>("editor/help-icon", "editor/help-icon")) {
    editorView.addView(getViewComponent());
    // Drawn before `resetPosition`, which works from the button's measured size.
    view().draw();
    view().setLabel("help");
    resetPosition();
}

void CanvasHelpMediator::onRegister() {
    listen(view(), ui::InteractiveViewEvent::CLICK, [this] { onTap(); });
    listen(stage(), Stage::RESIZE, [this] {
        if (!context::Context::instance().isLandscape()) return resetPosition();
        view().setRotation(90);
        view().setX(view().getWidth() + dp(CORNER_MARGIN));
    });
    handle(SHOW, [this] { view().setVisible(true); });
    handle(HIDE, [this] { view().setVisible(false); });
    handle(RESET_POSITION, [this] { resetPosition(); });
    handle(CUTOUT_POSITION, [this] { cutoutPosition(); });
}

void CanvasHelpMediator::onTap() {
    // Before the menu bar exists there is no mode to choose by.
    const auto menu = mediator<MainMenuMediator>();
    if (!menu) return;
    // Sends only the notification; `ContextHelpCommand` does the opening. In a menu type without a
    // case a tap has no effect.
    switch (menu->view().currentType()) {
        case MainMenuView::TYPE_MAIN: return sendNotification(CANVAS_HELP);
        case MainMenuView::TYPE_POSITION_MASK:
        case MainMenuView::TYPE_POSITION_MASK_2: return sendNotification(MASK_HELP);
        case MainMenuView::TYPE_CUTOUT_DRAW: return sendNotification(CUTOUT_HELP);
        default: return;
    }
}

void CanvasHelpMediator::resetPosition() {
    const auto& context = context::Context::instance();
    auto& button = view();
    const double margin = dp(CORNER_MARGIN);
    if (!context.isLandscape()) {
        button.setRotation(0);
        // The origin is the button's top-left corner here, so its size comes off both sides: on a
        // stage 1080 wide, a button of 100 with a margin of 20 stands at x = 960.
        button.setPosition(context.stageWidth() - button.getWidth() - margin,
                           context.stageHeight() - button.getHeight() - margin);
        return;
    }
    // Upright in the turned editor: its x runs up the screen, and y to the right.
    button.setRotation(90);
    // Turned about its origin, the button reaches back along x and forward along y. So x has to
    // include its size: a button of 100 by 100 with a margin of 20 gets x = 120 and covers 20 to
    // 120, counted up from the screen's bottom.
    button.setPosition(button.getWidth() + margin, context.stageWidth() - button.getWidth() - margin);
}

void CanvasHelpMediator::cutoutPosition() {
    const auto& context = context::Context::instance();
    auto& button = view();
    const double below = MainMenuView::menuHeight() + dp(CORNER_MARGIN);
    if (!context.isLandscape()) {
        button.setRotation(0);
        button.setPosition(context.stageWidth() - button.getWidth() - dp(CUTOUT_MARGIN), below);
        return;
    }
    button.setRotation(90);
    // Here x is the upper side of the turned button, so only the margin comes off the stage's
    // height, not the button's size. The y clears the bar, which stands at the screen's left.
    button.setPosition(context.stageHeight() - dp(CUTOUT_MARGIN), below);
}

ContextHelpView::ContextHelpView(int type) : SwipePager(editorWidth(), editorHeight()), type_(type) {}

// Picture names below "help/", in the order in which they are swiped; the dots follow the same
// order. A number outside the enum, such as 3, gets the general guide.
std::vector<std::string> ContextHelpView::pagesOf(int type) {
    switch (type) {
        case MASK_TYPE: return {"mask-image-adjustment"};
        case CANVAS_TYPE:
            return {"adding-assets-in-editor", "object-manipulation", "pan-zoom", "frame-attributes", "layer-bar"};
        case LAYERPANEL_TYPE: return {"frame-attributes", "layer-bar"};
        case TEXT_TYPE: return {"working-with-text_a", "working-with-text_b"};
        case CUTOUT_TYPE: return {"creating-cutout", "live-galleries"};
        default:
            return {"help-guide_add_overlays", "help-guide_edit_text",  "help-guide_enter_text",
                    "help-guide_frame_menu",   "help-guide_image_crop", "help-guide_layer_bar"};
    }
}

void ContextHelpView::onDraw(bool propagate) {
    const auto pages = pagesOf(type_);
    // A single page has no dots and keeps the full height. With several, a panel 900 high at one
    // pixel per dp leaves 860 for the pictures.
    const double pictureHeight = panelHeight() - (pages.size() > 1 ? dp(DOTS_ROOM) : 0);
    for (const auto& page : pages) addPage(ui::make<HelpPage>(page, panelWidth(), pictureHeight));
    SwipePager::onDraw(propagate);
    // Put at index 0, it lies beneath the pages and colours the strip under them that the dots
    // stand on.
    addChildAt(context::DrawShape::drawRect({0, 0, panelWidth(), panelHeight()}, PAGE_COLOR, 1), 0);

    if (pages.size() > 1) {
        // Centres the row by its gaps, one fewer than the dots. Five pages at two pixels per dp
        // have 4 gaps of 40, 160 in all; on a panel 1080 wide the dots run from 460 to 620.
        const double first = halve(panelWidth() - DOT_PITCH * dp(1) * double(pages.size() - 1));
        for (std::size_t index = 0; index < pages.size(); ++index) {
            const auto dot = addChild(std::make_shared<Shape>());
            dot->setPosition(first + double(index) * dp(DOT_PITCH),
                             panelHeight() - dp(DOTS_BOTTOM_MARGIN) - dp(DOT_RADIUS));
            // Must come before `drawDot`, which ignores an index that the list does not hold yet.
            dots_.push_back(dot);
            drawDot(int(index), index == 0);
        }
    }

    // Added after the pages and dots, so that it lies above them and takes the tap.
    const auto close =
        addView(ui::make<ui::SimpleImageButton>("gallery/close_help_button", "gallery/close_help_button"));
    close->setLabel("close help");
    close->setPosition(panelWidth() - close->getWidth() - dp(CLOSE_MARGIN), dp(CLOSE_MARGIN));
    close->extendHitArea(2.5, 2.5);
    listen(*close, ui::InteractiveViewEvent::CLICK, [this] { dispatch(CLOSE); });
}

void ContextHelpView::drawDot(int index, bool current) {
    // A help with one page has no dots, yet `onReleased` still calls this after a swipe.
    if (index < 0 || index >= int(dots_.size())) return;
    context::DrawShape::redrawCircle(*dots_[index], dp(DOT_RADIUS), current ? DOT_CURRENT : DOT_OTHER);
}

void ContextHelpView::onReleased(int previous, ui::Swipe) {
    // Cleared first and marked second: when a swipe falls back to the same page, both calls meet
    // the same dot, and it has to end up marked.
    drawDot(previous, false);
    drawDot(currentIndex(), true);
}

void ContextHelpView::onAdded() {
    SwipePager::onAdded();
    const auto& picture = cloneInSnapshot();
    // Animates from these values to the picture's present ones. A picture of 1000 by 1600 starts
    // 60 further right and down at 880 by 1480, so it grows about its own centre while it fades
    // in. The live pages return only when this is over.
    context::STween::goFrom(*picture, OPEN_TIME,
                            {.x = picture->x() + OPEN_SHIFT,
                             .y = picture->y() + OPEN_SHIFT,
                             .width = picture->width() - 2 * OPEN_SHIFT,
                             .height = picture->height() - 2 * OPEN_SHIFT,
                             .alpha = 0},
                            {.ease = Ease::QuintOut, .onComplete = pending([this] { restoreFromSnapshot(); })});
}

// The opening played backwards: the picture shrinks about its centre and fades out.
void ContextHelpView::hide() {
    const auto& picture = cloneInSnapshot();
    Tween::to(*picture, OPEN_TIME,
              {.x = x() + OPEN_SHIFT,
               .y = y() + OPEN_SHIFT,
               .width = getWidth() - 2 * OPEN_SHIFT,
               .height = getHeight() - 2 * OPEN_SHIFT,
               .alpha = 0},
              {.ease = Ease::QuintOut, .onComplete = pending([this] {
                                           restoreFromSnapshot();
                                           // Hidden as soon as the live pages are back, so that
                                           // they do not show again at full size before the
                                           // listener of `COMPLETE` closes them.
                                           setVisible(false);
                                           dispatch(COMPLETE);
                                       })});
}

void ContextHelpMediator::onRegister() {
    context::TA::view("editor-context-help");
    // Only removes the mediator. The closing itself hangs on `onRemove`, so every way of removing
    // it ends the help alike.
    listen(view(), ContextHelpView::CLOSE, [this] { facade().removeMediator(NAME); });
}

void ContextHelpMediator::onRemove() {
    // Sent as the closing starts, without waiting for the animation.
    if (view().type() == ContextHelpView::TEXT_TYPE) sendNotification(TEXT_INPUT_RESTORE_NATIVE);
    // This mediator's listeners end now: the pages close themselves when the animation is over.
    auto& pages = view();
    // The pages listen to themselves, so this listener outlives the mediator, and the reference it
    // captures is valid for as long as it can be called. It is in place before `hide` starts the
    // animation that raises the event.
    pages.listen(pages, COMPLETE, [&pages] { pages.close(); });
    pages.hide();
}

void registerContextHelp(mvc::Facade& facade) {
    // One command serves all of these. A further help needs an entry here and a branch in
    // `ContextHelpCommand::opening`.
    for (const auto* opening :
         {&CanvasHelpMediator::MASK_HELP, &CanvasHelpMediator::CANVAS_HELP, &LAYERS_PANEL_HELP_TAP,
          &TEXT_INPUT_HELP_TAP, &CUTOUT_SOURCE_HELP_TAP, &CanvasHelpMediator::CUTOUT_HELP}) {
        facade.registerCommand<ContextHelpCommand>(*opening);
    }
}

}  // namespace varnelt::editor
