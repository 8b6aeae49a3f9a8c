/*
 * Full-screen pickers list Facebook albums, Facebook photos or Instagram photos and send the
 * user's choice as a notification. The base view builds the backdrop, list, title and close
 * button, while each subclass supplies its list and decides what a pick sends. Photo cells load
 * their pictures on demand and release them when unloaded. Leaving takes two steps: `hide` records
 * how to go and raises `COMPLETE`, on which the mediator has itself removed, and `leave` then
 * plays the recorded exit.
 */
#include "tools/social/social_pickers.h"

#include <cctype>
#include <cmath>

#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/display/stage.h"
#include "platform/text/text_field.h"
#include "platform/time/tween.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::tools {
namespace {

// Lengths and text sizes here are in dp and must pass through `dp()` where they are used; the
// column count and `CLOSE_HIT` are plain factors.
constexpr double ROW_HEIGHT = 70;
constexpr double CELL_SPARE = 10;
constexpr int LANDSCAPE_COLUMNS = 5;
constexpr double LIST_SIDE = 30;
constexpr double LIST_TOP = 100;
constexpr double LIST_SPARE_HEIGHT = 130;
constexpr double TITLE_SIZE = 32;
constexpr Color TITLE_GREY = 0x999999;
constexpr double CLOSE_RIGHT = 30;
constexpr double CLOSE_HIT = 2.5;
constexpr double ALBUM_TEXT_SIZE = 30;
constexpr auto SLIDE_TIME = std::chrono::milliseconds(400);

std::string upperCase(std::string text) {
    // `std::toupper` is undefined for negative values, which a plain `char` can hold, hence the
    // cast to unsigned first.
    for (char& letter : text) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return text;
}

template <class T>
ui::ListModel itemsOf(const std::vector<T>& values) {
    ui::ListModel items;
    for (const T& value : values) {
        // Albums arrive as plain values, so each is copied into a shared object that `item.as` can
        // hand out; other values go in as they are.
        if constexpr (std::is_same_v<T, online::FacebookAlbum>) {
            items.emplace_back(std::make_shared<online::FacebookAlbum>(value));
        } else {
            items.emplace_back(value);
        }
    }
    return items;
}

std::shared_ptr<online::SocialPhoto> photoOf(const ui::ListItem& item) {
    // Lets one cell class and one `select` serve both networks. The result is null when the item
    // holds neither kind of photo.
    if (auto photo = item.as<online::FacebookPhoto>()) return photo;
    return item.as<online::InstagramPhoto>();
}

}  // namespace

FacebookAlbumRenderer::FacebookAlbumRenderer(ui::ListItem item, int index, int width, int height)
    : ListRenderer(index, width, height), item_(std::move(item)) {}

void FacebookAlbumRenderer::onLoad() {
    const auto album = item_.as<online::FacebookAlbum>();
    // A cell already drawn is not drawn twice, and an item without an album still reaches
    // `finishLoad`, so the load ends in each case.
    if (!drawn_ && album) {
        drawn_ = true;
        const auto backdrop = displayObject()->addChild(
            std::make_shared<Bitmap>(context::Resources::instance().getBitmapData("gallery/album-background"), true));
        backdrop->setSize(width(), backdrop->height());
        const auto label = std::make_shared<TextField>(
            TextFormat{.font = "Roboto", .size = dp(ALBUM_TEXT_SIZE), .color = 0xFFFFFF, .bold = true},
            upperCase(album->name) + " (" + std::to_string(album->count) + ")");
        label->setAutoSize(true);
        label->setY(halve(backdrop->height() - label->height()));
        displayObject()->addChild(label);
        displayObject()->setLabel(label->text());
    }
    finishLoad();
}

void FacebookAlbumRenderer::onUnload() {
    // Clears the flag together with the children, so the next `onLoad` draws the cell afresh.
    if (std::exchange(drawn_, false)) displayObject()->removeChildren();
}

SocialPhotoRenderer::SocialPhotoRenderer(ui::ListItem item, int index, int width, int height)
    : ListRenderer(index, width, height), item_(std::move(item)), photo_(photoOf(item_)) {
    if (!photo_) return;
    displayObject()->setLabel("photo " + photo_->id());
    listen(*photo_, COMPLETE, [this] {
        // The photo can report completion when this cell is no longer waiting for it; such a
        // report must not draw or finish anything.
        if (loadingState() != STATE_LOADING) return;
        draw();
        finishLoad();
    });
}

void SocialPhotoRenderer::onLoad() {
    if (!photo_) return finishLoad();
    // With the drawing still in place there is nothing to fetch. Otherwise the load ends later, in
    // the `COMPLETE` listener of the constructor.
    if (drawn_) return finishLoad();
    photo_->load();
}

void SocialPhotoRenderer::onStopLoading() {
    if (photo_) photo_->stopLoading();
}

void SocialPhotoRenderer::onUnload() {
    if (photo_) photo_->stopLoading();
    // Drops the drawing as well as the photo's picture, so scrolling back starts a new load.
    dispose();
}

void SocialPhotoRenderer::draw() {
    if (drawn_) return;
    drawn_ = true;
    // The whole cell takes the touch, also without a picture.
    displayObject()->addChild(context::DrawSprite::drawRect({0, 0, width(), width()}, 0x000000, 0));
    // A photo that completed without a picture leaves just the clear square, and the cell still
    // counts as loaded.
    if (const BitmapData& picture = photo_->pictureBitmap()) {
        const auto shown = displayObject()->addChild(std::make_shared<Bitmap>(picture, true));
        shown->setSize(width(), width());
    }
}

void SocialPhotoRenderer::dispose() {
    // Runs on unloading and again on destruction; the exchanged flag keeps the second run from
    // removing children once more.
    if (photo_) photo_->dispose();
    if (std::exchange(drawn_, false)) displayObject()->removeChildren();
}

void SocialPhotoRenderer::destroy() {
    ListRenderer::destroy();
    dispose();
    // The photo is shared with the list's data and can outlive the cell, while its listener holds
    // `this`.
    if (photo_) unlisten(*photo_);
}

FacebookAlbumsList::FacebookAlbumsList(double width, double height)
    : VerticalList(renderer<FacebookAlbumRenderer>(), width, height) {
    // One column as wide as the list, with rows of 70 dp and no gap.
    setCells(1, toInt(width), toInt(dp(ROW_HEIGHT)), 0);
}

VerticalPicturesList::VerticalPicturesList(Renderer renderer, double width, double height, int columns)
    : VerticalList(std::move(renderer), width, height) {
    // The turned screen overrides whatever count the caller passed.
    if (context::Context::instance().isLandscape()) columns = LANDSCAPE_COLUMNS;
    // Square cells, rounded down, with the leftover shared among the gaps. For a width of 640,
    // five columns and one pixel to the dp, the side is 128 - 10 = 118 and the gap is (640 - 590)
    // / 4 = 12.5, cut to 12. The division needs at least two columns.
    const int side = toInt(std::floor(width / columns - dp(CELL_SPARE)));
    const int gap = toInt(std::floor((width - columns * side) / (columns - 1)));
    setCells(columns, side, side, gap);
}

void VerticalPicturesList::select(const std::string& id) {
    selectWhere([&id](const ui::ListItem& item) {
        const auto photo = photoOf(item);
        return photo && photo->id() == id;
    });
}

SocialPickerView::SocialPickerView(std::string title, ui::ListModel items)
    : ZoomingPanel(stage().stageWidth(), stage().stageHeight(), previewZoom()),
      title_(std::move(title)),
      items_(std::move(items)) {}

void SocialPickerView::onDraw(bool propagate) {
    const auto backdrop = addView(ui::make<ui::ImageView>("background"));
    backdrop->setFillWidth(true);
    backdrop->setFillHeight(true);
    backdrop->setBounds(panelWidth(), panelHeight());

    // The spare height covers the 100 dp above the list and 30 dp below it: a panel of 1000 gets a
    // list of 870, from 100 to 970.
    list_ = makeList(panelWidth() - dp(2 * LIST_SIDE), panelHeight() - dp(LIST_SPARE_HEIGHT));
    list_->setPosition(dp(LIST_SIDE), dp(LIST_TOP));
    addView(list_);
    list_->setData(items_);
    listen(*list_, ui::VerticalListEvent::SELECT,
           [this](const std::shared_ptr<ui::ListRenderer>& cell) { picked(cell->getData()); });

    const auto title = addView(
        ui::make<ui::TextView>(title_, ui::TextStyle{.size = dp(TITLE_SIZE), .color = TITLE_GREY, .bold = true}));
    const auto close =
        addView(ui::make<ui::SimpleImageButton>("gallery/large-close-button", "gallery/large-close-button"));
    listen(*close, ui::InteractiveViewEvent::CLICK, [this] { closeTapped(); });
    ZoomingPanel::onDraw(propagate);

    // Placed after `ZoomingPanel::onDraw`, since the sums need the sizes of the title and the
    // button. The title is centred in the strip above the list, and the button is then aligned
    // with the title's middle.
    title->setPosition(halve(panelWidth() - title->width()), halve(dp(LIST_TOP) - title->height()));
    close->setPosition(toInt(panelWidth() - dp(CLOSE_RIGHT) - close->width()),
                       toInt(title->y() + halve(title->height() - close->height())));
    close->extendHitArea(CLOSE_HIT, CLOSE_HIT);
}

void SocialPickerView::onAdded() {
    ZoomingPanel::onAdded();
    if (context().isLandscape()) {
        setRotation(90);
        // A quarter turn about the top left corner swings the panel to the left of x = 0; moving
        // it by its height brings it back onto the screen.
        setX(stage().stageHeight());
    }
    list_->load();
    zoomIn();
}

void SocialPickerView::hide() {
    // Must be recorded before `COMPLETE`, because the mediator's listener acts on that event and
    // `leave` reads the value.
    leaving_ = hiding();
    dispatch(COMPLETE);
}

void SocialPickerView::leave() {
    if (leaving_ == Leaving::Shrinking) return zoomOutAndClose();
    if (leaving_ == Leaving::AtOnce) return close();
    // The picture is taken while the view still stands, then the view closes and the picture alone
    // slides out to the right. Without a picture the view is simply gone.
    const std::shared_ptr<Bitmap> picture = cloneInSnapshot();
    close();
    if (!picture) return;
    Tween::to(*picture, SLIDE_TIME, {.x = picture->x() + stage().stageWidth()},
              {.ease = Ease::QuintOut, .onComplete = picture->pending([picture] {
                   picture->removeFromParent();
                   picture->bitmapData().dispose();
               })});
}

FacebookAlbumsView::FacebookAlbumsView(const std::vector<online::FacebookAlbum>& albums)
    : SocialPickerView("SELECT FACEBOOK ALBUM", itemsOf(albums)) {}

std::shared_ptr<ui::VerticalList> FacebookAlbumsView::makeList(double width, double height) {
    return ui::make<FacebookAlbumsList>(width, height);
}

void FacebookAlbumsView::picked(const ui::ListItem& item) {
    // Sends the album itself, unlike the photo pickers, which send the shared pointer.
    if (const auto album = item.as<online::FacebookAlbum>()) sendNotification(FACEBOOK_ALBUMS_SELECT, *album);
}

void FacebookAlbumsView::goLeft() {
    const std::shared_ptr<Bitmap> picture = cloneInSnapshot();
    // The picture moves one stage width to the left, making way for the next view, and is not
    // removed at the end, so that `goRight` can bring it back.
    if (picture) Tween::to(*picture, SLIDE_TIME, {.x = x() - stage().stageWidth()}, {.ease = Ease::QuintOut});
}

void FacebookAlbumsView::goRight() {
    const std::shared_ptr<Bitmap> picture = snapshot();
    // Without a picture to slide, the view returns at once; otherwise it returns when the picture
    // reaches the view's own x.
    if (!picture) return restoreFromSnapshot();
    Tween::to(*picture, SLIDE_TIME, {.x = x()},
              {.ease = Ease::QuintOut, .onComplete = pending([this] { restoreFromSnapshot(); })});
}

FacebookPhotosView::FacebookPhotosView(const online::FacebookPhotos& photos)
    : SocialPickerView("SELECT PHOTO", itemsOf(photos)) {}

std::shared_ptr<ui::VerticalList> FacebookPhotosView::makeList(double width, double height) {
    return ui::make<VerticalPicturesList>(ui::VerticalList::renderer<FacebookPhotoRenderer>(), width, height);
}

void FacebookPhotosView::picked(const ui::ListItem& item) {
    if (const auto photo = item.as<online::FacebookPhoto>()) sendNotification(FACEBOOK_PHOTOS_SELECT, photo);
}

void FacebookPhotosView::closeTapped() {
    // The back key sends the same notification through the mediator, so both ways of closing the
    // photos take one path.
    sendNotification(FACEBOOK_PHOTOS_CLOSE);
}

InstagramPhotosView::InstagramPhotosView(const online::InstagramPhotos& photos)
    : SocialPickerView("SELECT PHOTO", itemsOf(photos)) {}

std::shared_ptr<ui::VerticalList> InstagramPhotosView::makeList(double width, double height) {
    return ui::make<VerticalPicturesList>(ui::VerticalList::renderer<InstagramPhotoRenderer>(), width, height);
}

void InstagramPhotosView::picked(const ui::ListItem& item) {
    if (const auto photo = item.as<online::InstagramPhoto>()) sendNotification(INSTAGRAM_PHOTOS_SELECT, photo);
}

template <class V>
void SocialPickerMediator<V>::onRegister() {
    // Any `hide` ends here: the view raises `COMPLETE`, and the mediator is removed by its name.
    this->listen(this->view(), COMPLETE, [this] { this->facade().removeMediator(this->name()); });
}

template <class V>
void SocialPickerMediator<V>::onBackKey() {
    // Decided at compile time for each view: photos ask to be closed by notification, while the
    // other pickers hide directly.
    if constexpr (std::is_same_v<V, FacebookPhotosView>) {
        this->facade().sendNotification(FACEBOOK_PHOTOS_CLOSE);
    } else {
        this->view().hide();
    }
}

// The member templates are defined in this source, so each view type used elsewhere needs its
// instantiation here.
template class SocialPickerMediator<FacebookAlbumsView>;
template class SocialPickerMediator<FacebookPhotosView>;
template class SocialPickerMediator<InstagramPhotosView>;

}  // namespace varnelt::tools
