/*
 * Draws the font picker's rows and list, and puts a picked font on the selected text. The panel
 * marks the text's current font in the font proxy, then fills the list with one row per font. Rows
 * load and show their own samples. A selected row's font leaves as a `SELECT` notification, which
 * the command at the end of the code takes up: it loads the font and sets it on the text. Loads
 * can end in any order, so the command numbers its picks in a shared record and drops outdated
 * ones.
 */
#include "tools/text/font_panel.h"

#include <cstdint>
#include <map>

#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/viewport/viewport.h"
#include "catalog/items/item_models.h"
#include "catalog/items/loaders.h"
#include "catalog/lists/list_proxies.h"
#include "context/context.h"
#include "context/resources/resources.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "mvc/actors.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/runtime.h"
#include "platform/time/tween.h"
#include "ui/view/text_view.h"

namespace varnelt::tools {
namespace {

// The height is rounded just as the constructor rounds the row's own, so the stretched picture and
// its row match.
std::shared_ptr<Bitmap> strip(std::string_view name, double width) {
    auto picture = std::make_shared<Bitmap>(context::Context::instance().resources().getBitmapData(name), true);
    picture->setSize(width, toInt(dp(FontRenderer::ROW_HEIGHT)));
    return picture;
}

}  // namespace

FontRenderer::FontRenderer(const ui::ListItem& item, int index, double width)
    : SimpleListRenderer(item, index, width, toInt(dp(ROW_HEIGHT))), font_(item.as<catalog::FontModel>()) {
    // Calls the base version by name, as there is no highlight to fade yet. `draw()` later shows
    // it at once from `selected()`.
    SimpleListRenderer::setSelect(font_ && font_->selected());
}

void FontRenderer::draw() {
    // A second call would add both strips again.
    if (getIsDrawn()) return;
    SimpleListRenderer::draw();
    container()->setTouchChildren(false);
    listen(*container(), REMOVED_FROM_STAGE, [this] {
        sample_.reset();
        active_.reset();
    });
    container()->addChild(strip("editor/font-list-item-background", getWidth()));
    active_ = container()->addChild(strip("editor/font-list-item-background-active", getWidth()));
    active_->setAlpha(selected() ? 1 : 0);
    active_->setVisible(selected());
    // A font that has already loaded gets its sample here, without waiting for `load()`.
    if (font_ && font_->loaded()) showSample();
}

// With no font, or one already loaded, the answer comes at once, within the call. Otherwise it
// comes from the font's own events.
void FontRenderer::load() {
    if (!font_ || font_->loaded()) {
        showSample();
        return dispatch(COMPLETE);
    }
    // A call during a load adds no second pair of listeners, so that load still ends in a single
    // event.
    if (waiting_) return;
    waiting_ = true;
    listen(*font_, COMPLETE, [this] {
        // Clears the waiting state before dispatching, so that a listener which calls `load()`
        // again is not turned away by the flag.
        stopWaiting();
        showSample();
        dispatch(COMPLETE);
    });
    listen(*font_, ERROR, [this] {
        stopWaiting();
        dispatch(ERROR);
    });
    font_->load();
}

void FontRenderer::stopWaiting() {
    if (font_) unlisten(*font_);
    waiting_ = false;
}

void FontRenderer::stopLoading() {
    if (font_) font_->stopLoading();
}

void FontRenderer::showSample() {
    Sprite* row = container();
    // `load()` may end before the row is drawn. Nothing is shown then, and `draw()` makes up for
    // it. The check of `sample_` keeps a second sample off the row.
    if (!row || !font_ || sample_) return;
    const double height = toInt(dp(ROW_HEIGHT));
    if (const BitmapData icon = font_->icon()) {
        auto sample = std::make_shared<Bitmap>(icon, true);
        // The picture is scaled by the screen's factor, so the centring must use its scaled
        // height. An icon 40 high at a factor of 1.5 takes 60, and in a row 90 high it sits at (90
        // - 60) / 2 = 15.
        sample->setScale(context::Context::instance().dpMul());
        sample->setPosition(dp(SAMPLE_LEFT),
                            toInt((height - icon.height() * context::Context::instance().dpMul()) / 2));
        sample_ = row->addChild(sample);
        return;
    }
    // The default font comes without a sample: its row names it.
    auto name = ui::make<ui::TextView>("DEFAULT", ui::TextStyle{.size = dp(24)});
    name->draw();
    name->setPosition(dp(SAMPLE_LEFT), toInt((height - name->getHeight()) / 2));
    sample_ = row->addChild(name);
}

void FontRenderer::setSelect(bool selected) {
    // An unchanged state starts no new fade.
    if (selected == this->selected()) return;
    SimpleListRenderer::setSelect(selected);
    if (active_) Tween::to(*active_, FADE_TIME, {.autoAlpha = selected ? 1.0 : 0.0});
}

double FontRenderer::activeAlpha() const {
    return active_ && active_->visible() ? active_->alpha() : 0;
}

void FontRenderer::destroy() {
    if (font_) {
        // Stops listening first, so that nothing the font raises while it is disposed of reaches
        // this row.
        unlisten(*font_);
        font_->dispose();
    }
    sample_.reset();
    active_.reset();
    SimpleListRenderer::destroy();
}

void FontsPanel::onDraw(bool propagate) {
    const auto fonts = context::Context::instance().facade().retrieveProxy<catalog::FontListProxy>();
    const auto store = context::Context::instance().facade().retrieveProxy<document::TemplateProxy>();
    const auto text = store ? std::dynamic_pointer_cast<document::TextLayerModel>(store->selectedModel()) : nullptr;
    // Must come before `setData()`, because each row reads its font's selected flag when it is
    // constructed.
    if (fonts) fonts->selectFont(text ? std::string_view(text->font) : std::string_view());
    const Size frame = upright();
    list_ = ui::make<ui::VerticalSimpleList2>(ui::SimpleList::renderer<FontRenderer>(), std::max(1.0, frame.width),
                                              std::max(1.0, frame.height));
    list_->setSelectCountLimit(1);
    listen(*list_, ui::VerticalSimpleListEvent::SELECT, [this](const std::shared_ptr<ui::ISimpleListRenderer>& row) {
        if (const auto picked = std::dynamic_pointer_cast<FontRenderer>(row); picked && picked->font())
            sendNotification(SELECT, picked->font());
    });
    if (fonts) list_->setData(ui::listModelOf(fonts->fonts()));
    standUp();
    content().addView(list_);
    PanelView::onDraw(propagate);
    // Loading starts last, when the list has its rows and its place in the panel.
    list_->load();
}

namespace {

/// The latest pick for each text that waits for a font.
struct FontChoices {
    // The address only identifies the text and is never followed. An entry left behind does no
    // harm, as the next pick for that address overwrites it with a new number.
    std::map<const document::StyledText*, std::uint64_t> latest;
    std::uint64_t next = 0;

    static FontChoices& instance() { return runtime().instanceOf<FontChoices>(); }
};

class SelectFontCommand : public mvc::Command {
public:
    void execute(const std::shared_ptr<catalog::FontModel>& font) {
        const auto store = proxy<document::TemplateProxy>();
        const auto text = store ? std::dynamic_pointer_cast<document::TextLayerModel>(store->selectedModel()) : nullptr;
        if (!font || !text) return;
        belongsTo(text->scope());
        auto& choices = FontChoices::instance();
        const std::uint64_t choice = ++choices.next;
        choices.latest[text.get()] = choice;
        if (std::dynamic_pointer_cast<catalog::FontDefaultModel>(font)) {
            // Always at hand: set at once, and any load still under way for this text is outdated.
            choices.latest.erase(text.get());
            text->setFont(font);
            return redraw(text);
        }
        // Say pick 4 is followed by pick 5 for the same text. If 4 ends first, the entry says 5,
        // so 4 is dropped and the entry stays. If 5 ends first, it is applied and the entry goes,
        // so 4 later finds none. The callback holds the text itself, so a changed selection does
        // not matter.
        catalog::FontLoader(font).load(pending([this, text, font, choice](const Result<void>& loaded) {
            auto& latest = FontChoices::instance().latest;
            const auto entry = latest.find(text.get());
            const bool current = entry != latest.end() && entry->second == choice;
            // The latest pick removes its entry even when its load failed. The text then keeps the
            // font it has, and an earlier pick does not come back.
            if (current) latest.erase(entry);
            if (!loaded || !current) return;
            text->setFont(font);
            redraw(text);
        }));
    }

private:
    // Looks the view up by its model, as the text may no longer be selected. Without a view
    // nothing is redrawn, but the model already has the font. The view is called directly, so no
    // other layer redraws.
    void redraw(const std::shared_ptr<document::LayerModel>& layer) const {
        const auto canvas = mediator<editor::ViewportMediator>();
        const auto view = canvas ? canvas->viewport().layersManager().findByModel(layer) : nullptr;
        const auto name = canvas::CanvasNotification::REDRAW_CURRENT.name();
        if (view && view->interestedIn(name)) view->handleNotification(name);
    }
};

}  // namespace

void registerFontPanel(mvc::Facade& facade) {
    facade.registerCommand<SelectFontCommand>(FontsPanel::SELECT);
}

}  // namespace varnelt::tools
