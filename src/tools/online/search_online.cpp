/*
 * Shows the search screen of an online gallery: a text field over a list of suggestions. Drawing
 * the view asks for predefined suggestions, and each change of the text cancels the request under
 * way and asks anew; `answered` turns the reply into rows. A tapped row, Enter or the search
 * button all end in `report`, which sends the query as a notification. The mediator closes the
 * view and, if no query was reported, runs the callback of whoever opened the screen. The
 * connection can be absent, and the screen then works without suggestions.
 */
#include "tools/online/search_online.h"

#include "context/analytics.h"
#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/display/stage.h"
#include "platform/text/text_field.h"
#include "platform/text/text_input.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/text_view.h"

namespace varnelt::tools {
namespace {

constexpr double ROW_HEIGHT = 72;
constexpr double BAR_HEIGHT = 96;
constexpr double FIELD_HEIGHT = 70;
// What the close button, the search button and the gaps take from the panel's width; the field
// gets the rest.
constexpr double FIELD_SPARE_WIDTH = 232;
constexpr double FIELD_GAP = 20;
constexpr double FIELD_TEXT_SIZE = 50;
/// The hint's grey, and the darker grey of what the user types.
constexpr Color FIELD_GREY = 0x999999;
constexpr Color FIELD_TEXT = 0x333333;
constexpr double ROW_TEXT_SIZE = 36;
constexpr double ROW_TEXT_LEFT = 20;
constexpr Color ROW_TEXT_GREY = 0x666666;
constexpr std::string_view ELLIPSIS = "\u2026";

struct RowShade {
    std::string_view name;
    Color color;
};
constexpr RowShade LIGHT{"search-odd-background", 0xF2F2F2};
constexpr RowShade DARK{"search-even-background", 0xE6E6E6};

/// Made once, and kept with the interface's pictures.
BitmapData shade(const RowShade& row) {
    // The name is the key in the store, so two shades need two names. The 10 by 10 picture is one
    // plain colour, which lets a row stretch it to any size.
    auto& resources = context::Resources::instance();
    if (!resources.hasStoredBitmap(row.name)) {
        if (const auto pixels = BitmapData::opaque(10, 10, row.color)) resources.storeBitmapData(row.name, *pixels);
    }
    return resources.getStoredBitmapData(row.name);
}

std::string_view galleryWord(int gallery) {
    // Every value other than CUTOUTS_TYPE counts as memes. The word goes into analytics events.
    return gallery == SearchOnlineView::CUTOUTS_TYPE ? "cutouts" : "memes";
}

const std::string& noText() {
    // `text()` returns a reference, so the empty case needs a string that outlives the call.
    static const std::string empty;
    return empty;
}

/// Where each character of UTF-8 `text` starts.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Bytes of the form 10xxxxxx continue a character and are skipped. "né" is 6E C3 A9, so
        // its starts are 0 and 1, and a cut at a start never splits a character.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) starts.push_back(at);
    }
    return starts;
}

/// Shortens the text of `label` with an ellipsis until it is at most `width` wide. A few measures whatever its length.
void elide(TextField& label, double width) {
    const std::string whole = label.text();
    if (label.textWidth() <= width) return;
    const std::vector<std::size_t> starts = characterStarts(whole);
    std::size_t fits = 0;
    std::size_t tooMany = starts.size();
    // Halves the range between a count that fits with the ellipsis and one that does not. If 6 of
    // 10 characters fit, it tries 5 (fits), 7 (too wide) and 6 (fits), then stops with 6 and 7
    // next to each other. The full count needs no try, because the text was too wide even without
    // the ellipsis.
    while (tooMany - fits > 1) {
        const std::size_t middle = fits + (tooMany - fits) / 2;
        label.setText(whole.substr(0, starts[middle]) + std::string(ELLIPSIS));
        (label.textWidth() <= width ? fits : tooMany) = middle;
    }
    // Set once more because the last try may have been one that was too wide. If not even one
    // character fits, the ellipsis stands alone.
    label.setText(whole.substr(0, fits < starts.size() ? starts[fits] : whole.size()) + std::string(ELLIPSIS));
}

}  // namespace

SearchListRenderer::SearchListRenderer(ui::ListItem item, int index, int width, int height)
    : ListRenderer(index, width, height), item_(std::move(item)) {}

const std::string& SearchListRenderer::text() const {
    // The local pointer ends with the call, so the returned reference relies on `item_` still
    // holding the string.
    const auto text = item_.as<std::string>();
    return text ? *text : noText();
}

void SearchListRenderer::onLoad() {
    // Loading a row again while it is drawn only reports it as finished; after `dispose` the next
    // load draws it anew.
    if (!drawn_) {
        drawn_ = true;
        const auto background =
            displayObject()->addChild(std::make_shared<Bitmap>(shade(index() % 2 == 0 ? LIGHT : DARK)));
        background->setSize(width(), height());
        const auto label = std::make_shared<TextField>(
            TextFormat{.font = "Roboto", .size = dp(ROW_TEXT_SIZE), .color = ROW_TEXT_GREY}, text());
        label->setAutoSize(true);
        // The same margin on the right: a long suggestion ends in an ellipsis inside the row.
        elide(*label, width() - 2 * dp(ROW_TEXT_LEFT) - 2 * TextField::GUTTER);
        label->setPosition(toInt(dp(ROW_TEXT_LEFT)), halve(height() - label->height()));
        displayObject()->addChild(label);
        displayObject()->setLabel(text());
    }
    finishLoad();
}

void SearchListRenderer::dispose() {
    // `destroy` may come after an earlier `dispose`; the flag makes the second call do nothing.
    if (!std::exchange(drawn_, false)) return;
    displayObject()->removeChildren();
}

void SearchListRenderer::destroy() {
    ListRenderer::destroy();
    dispose();
}

SearchList::SearchList(double width, double height) : VerticalList(renderer<SearchListRenderer>(), width, height) {
    setCells(1, toInt(width), toInt(dp(ROW_HEIGHT)), 0);
}

SearchOnlineView::SearchOnlineView(int gallery)
    : PanelView(stage().stageWidth(), stage().stageHeight()), gallery_(gallery) {}

std::string SearchOnlineView::query() const {
    // The field does not exist before `onDraw`, and the query is then empty.
    return field_ ? field_->text() : std::string();
}

void SearchOnlineView::onDraw(bool propagate) {
    setName("SearchOnlineView");
    addChild(context::DrawSprite::drawRect({0, 0, panelWidth(), panelHeight()}, 0xFFFFFF, 1));
    field_ = std::make_shared<TextInput>(false);
    field_->setStyle({.format = {.font = "_sans", .size = dp(FIELD_TEXT_SIZE), .color = FIELD_TEXT},
                      .hint = std::string(PLACEHOLDER),
                      .hintColor = FIELD_GREY,
                      .returnKey = TextInputStyle::ReturnKey::Search});
    // The hint goes for good at the first focus, or with the first change when that comes before the focus.
    listen(*field_, TextInput::FOCUS_IN, [this] { dropPlaceholder(); });
    listen(*field_, TextInput::CHANGE, [this] {
        dropPlaceholder();
        changed();
    });
    listen(*field_, TextInput::KEY_DOWN, [this](Key key) {
        // Enter on an empty field is ignored.
        if (key == Key::Enter && !query().empty()) report(query());
    });

    close_ = addView(ui::make<ui::SimpleImageButton>("search-close", "search-close"));
    search_ = addView(ui::make<ui::SimpleImageButton>("search-search", "search-search"));
    listen(*close_, ui::InteractiveViewEvent::CLICK, [this] { dispatch(CLOSE); });
    listen(*search_, ui::InteractiveViewEvent::CLICK, [this] {
        context::TA::event("gallery", "online " + std::string(galleryWord(gallery_)) + " search search", query());
        report(query());
    });

    PanelView::onDraw(propagate);
    // Without a connection the field and the buttons still work, only the suggestions are missing.
    if (!connection_) return;
    asking_ = true;
    connection_->addListener(pending([this](const online::ServerConnectionEvent& event) { answered(event, true); }));
    connection_->fetchPredefinedSuggestions(gallery_, false);
}

void SearchOnlineView::onAdded() {
    PanelView::onAdded();
    // Done here and not in `onDraw`, because the button's own width is needed to put it against
    // the right edge.
    search_->setX(panelWidth() - search_->width());
    if (context().isLandscape()) {
        setRotation(90);
        // Turning by 90 degrees about the top left corner swings the view to the left of its
        // origin by its own height; this shift brings it back.
        setX(x() + panelHeight());
    }
    // Must follow the rotation, since the field's place is worked out in stage coordinates, and
    // come before the field is attached.
    placeField();
    field_->setAttached(true);
}

/// The field lies over the stage, upright, wherever the view stands.
void SearchOnlineView::placeField() {
    const double left = close_->width() + dp(FIELD_GAP);
    const double top = halve(dp(BAR_HEIGHT) - dp(FIELD_HEIGHT));
    const Point a = localToGlobal({left, top});
    const Point b = localToGlobal({left + panelWidth() - dp(FIELD_SPARE_WIDTH), top + dp(FIELD_HEIGHT)});
    // After the rotation the corners change sides, hence the minimum and the absolute difference.
    // Take dp(1) as 1 and a view 600 wide and 1000 high, turned and shifted to x 1000: corners
    // (100, 13) and (468, 83) become (987, 100) and (917, 468), so the field is at (917, 100), 70
    // wide and 368 high.
    field_->setViewport({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
}

void SearchOnlineView::onDestroy() {
    // The field lies over the stage, so it has to be detached separately from the view.
    if (field_) field_->setAttached(false);
    if (connection_) connection_->clearListeners();
    connection_.reset();
    PanelView::onDestroy();
}

void SearchOnlineView::dropPlaceholder() {
    // Works once: the first call clears the flag, and later focus or change events leave the style
    // alone.
    if (!std::exchange(placeholder_, false)) return;
    TextInputStyle style = field_->style();
    style.hint.clear();
    field_->setStyle(style);
}

void SearchOnlineView::changed() {
    // Sent even when there is no connection to ask for suggestions.
    dispatch(INPUT_CHANGE, field_->text());
    if (!connection_) return;
    // What was asked for an earlier text no longer matters: only the answer to the latest text fills the list.
    askForSuggestions();
}

void SearchOnlineView::askForSuggestions() {
    if (!connection_ || !field_) return;
    const std::string text = field_->text();
    // `cancel` is called only while this view has a request out, because other screens use the
    // connection too.
    if (std::exchange(asking_, false)) connection_->cancel();
    asking_ = true;
    connection_->addListener(pending([this](const online::ServerConnectionEvent& event) { answered(event, false); }));
    // An emptied field goes back to the predefined suggestions.
    text.empty() ? connection_->fetchPredefinedSuggestions(gallery_) : connection_->fetchSuggestions(gallery_, text);
}

void SearchOnlineView::answered(const online::ServerConnectionEvent& event, bool first) {
    const auto* answer = dynamic_cast<const online::SuggestionsResponse*>(event.response.get());
    // An event without a response ends here as well. The listener and `asking_` stay as they are,
    // so the next change of the text still cancels the request.
    if (!answer) return;  // Another screen's.
    connection_->clearListeners();
    asking_ = false;
    ui::ListModel rows;
    for (const std::string& text : answer->entries) rows.emplace_back(std::make_shared<std::string>(text));
    if (!list_) {
        // The list is made with the first answer and kept, so its SELECT listener is attached
        // once. It fills the space below the close button.
        list_ = ui::make<SearchList>(panelWidth(), panelHeight() - close_->height());
        list_->setY(close_->height());
        listen(*list_, ui::VerticalListEvent::SELECT, [this](const std::shared_ptr<ui::ListRenderer>& row) {
            const auto text = row->getData().as<std::string>();
            if (!text) return;
            context::TA::event("gallery", "online " + std::string(galleryWord(gallery_)) + " search predefined", *text);
            report(*text);
        });
        addView(list_);
        list_->setData(std::move(rows));
    } else if (first) {
        list_->setData(std::move(rows));
    } else {
        list_->updateData(std::move(rows));
    }
    list_->load();
}

void SearchOnlineView::report(const std::string& query) {
    // Set before the notification, since a receiver may close the screen at once and the mediator
    // then reads this flag.
    reported_ = true;
    sendNotification(SEARCH_ONLINE_SEARCH, {query, gallery_});
}

void SearchOnlineMediator::onRegister() {
    // Removing the mediator leads to `onRemove`, which closes the view, so the close button and a
    // removal from outside take the same path.
    listen(view(), SearchOnlineView::CLOSE, [this] { facade().removeMediator(NAME); });
}

void SearchOnlineMediator::onRemove() {
    // Read before the view is closed.
    const bool reported = view().reported();
    view().close();
    // A query is run by the gallery, which asks anew; only a screen closed without one leaves a page to ask again.
    if (!reported && onClose_) onClose_();
}

void openOnlineSearch(mvc::Facade& facade, ui::View& parent, int gallery, std::function<void()> onClose) {
    const auto server = facade.retrieveProxy<online::ServerProxy>();
    const auto view = ui::make<SearchOnlineView>(gallery);
    // The connection has to be set before the view is added, because `onDraw` looks for it once to
    // ask for the first suggestions.
    if (server) view->setServerConnection(server->server());
    parent.addView(view);
    facade.registerMediator(std::make_shared<SearchOnlineMediator>(view, std::move(onClose)));
}

}  // namespace varnelt::tools
