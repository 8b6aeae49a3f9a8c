#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "context/back_key_handler.h"
#include "online/social/social_photos.h"
#include "ui/list/list_renderer.h"
#include "ui/list/vertical_list.h"
#include "ui/view/zooming_panel.h"

namespace varnelt::tools {

inline constexpr mvc::Notification<online::FacebookAlbum> FACEBOOK_ALBUMS_SELECT{"FacebookAlbumsViewSelect"};
inline constexpr mvc::Notification<std::shared_ptr<online::FacebookPhoto>> FACEBOOK_PHOTOS_SELECT{
    "FacebookPhotosViewSelect"};
inline constexpr mvc::Notification<> FACEBOOK_PHOTOS_CLOSE{"FacebookPhotosViewClose"};
inline constexpr mvc::Notification<std::shared_ptr<online::InstagramPhoto>> INSTAGRAM_PHOTOS_SELECT{
    "InstagramPhotosViewSelect"};

/// One album: its name in capitals and its count of photos.
class FacebookAlbumRenderer final : public ui::ListRenderer {
public:
    FacebookAlbumRenderer(ui::ListItem item, int index, int width, int height);
    ui::ListItem getData() const override { return item_; }

protected:
    void onLoad() override;
    void onUnload() override;

private:
    ui::ListItem item_;
    bool drawn_ = false;
};

/// A photo's thumbnail, stretched to the square cell. A cell whose thumbnail failed is empty, and can still be picked.
class SocialPhotoRenderer : public ui::ListRenderer {
public:
    SocialPhotoRenderer(ui::ListItem item, int index, int width, int height);
    ui::ListItem getData() const override { return item_; }
    const std::shared_ptr<online::SocialPhoto>& photo() const { return photo_; }
    void dispose() override;
    void destroy() override;

protected:
    void onLoad() override;
    void onStopLoading() override;
    void onUnload() override;

private:
    void draw();

    ui::ListItem item_;
    std::shared_ptr<online::SocialPhoto> photo_;
    bool drawn_ = false;
};

class FacebookPhotoRenderer final : public SocialPhotoRenderer {
public:
    using SocialPhotoRenderer::SocialPhotoRenderer;
};

class InstagramPhotoRenderer final : public SocialPhotoRenderer {
public:
    using SocialPhotoRenderer::SocialPhotoRenderer;
};

class FacebookAlbumsList final : public ui::VerticalList {
public:
    FacebookAlbumsList(double width, double height);
};

/// Square cells of `renderer`: `columns` to a row upright, 5 in landscape.
class VerticalPicturesList final : public ui::VerticalList {
public:
    VerticalPicturesList(Renderer renderer, double width, double height, int columns = 4);
    /// Selects from code every cell of the photo with this id.
    void select(const std::string& id);
};

/// The frame of the three pickers: backdrop, title, close button and list, over the whole screen, opening with a
/// picture of itself. `hide` animates it away and then raises `COMPLETE`, on which its mediator removes it.
class SocialPickerView : public ui::ZoomingPanel {
public:
    enum class Leaving { AtOnce, Shrinking, SlidingRight };

    SocialPickerView(std::string title, ui::ListModel items);

    void hide();
    Leaving leaving() const { return leaving_; }
    /// Closes the picker as `leaving` says.
    void leave();
    const std::shared_ptr<ui::VerticalList>& list() const { return list_; }

protected:
    virtual std::shared_ptr<ui::VerticalList> makeList(double width, double height) = 0;
    /// The tapped cell's model, sent on.
    virtual void picked(const ui::ListItem& item) = 0;
    virtual void closeTapped() { hide(); }
    virtual Leaving hiding() const { return Leaving::Shrinking; }

    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    std::string title_;
    ui::ListModel items_;
    std::shared_ptr<ui::VerticalList> list_;
    Leaving leaving_ = Leaving::AtOnce;
};

class FacebookAlbumsView final : public SocialPickerView {
public:
    explicit FacebookAlbumsView(const std::vector<online::FacebookAlbum>& albums);
    /// Slides out to the left, and back.
    void goLeft();
    void goRight();

protected:
    std::shared_ptr<ui::VerticalList> makeList(double width, double height) override;
    void picked(const ui::ListItem& item) override;
};

class FacebookPhotosView final : public SocialPickerView {
public:
    explicit FacebookPhotosView(const online::FacebookPhotos& photos);

protected:
    std::shared_ptr<ui::VerticalList> makeList(double width, double height) override;
    void picked(const ui::ListItem& item) override;
    void closeTapped() override;
    Leaving hiding() const override { return Leaving::SlidingRight; }
};

class InstagramPhotosView final : public SocialPickerView {
public:
    explicit InstagramPhotosView(const online::InstagramPhotos& photos);

protected:
    std::shared_ptr<ui::VerticalList> makeList(double width, double height) override;
    void picked(const ui::ListItem& item) override;
};

/// The three pickers' mediators, alike: the picker goes with them, and the back key closes it as its close button
/// does.
template <class V>
class SocialPickerMediator : public mvc::ViewMediator<V>, public context::BackKeyHandler {
public:
    SocialPickerMediator(std::string_view name, std::shared_ptr<V> view)
        : mvc::ViewMediator<V>(name, std::move(view)) {}

    void onBackKey() override;

protected:
    void onRegister() override;
    void onRemove() override { this->view().leave(); }
};

struct FacebookAlbumsMediator final : SocialPickerMediator<FacebookAlbumsView> {
    static constexpr std::string_view NAME = "FacebookAlbumsMediator";
    explicit FacebookAlbumsMediator(std::shared_ptr<FacebookAlbumsView> view)
        : SocialPickerMediator(NAME, std::move(view)) {}
};
struct FacebookPhotosMediator final : SocialPickerMediator<FacebookPhotosView> {
    static constexpr std::string_view NAME = "FacebookPhotosMediator";
    explicit FacebookPhotosMediator(std::shared_ptr<FacebookPhotosView> view)
        : SocialPickerMediator(NAME, std::move(view)) {}
};
struct InstagramPhotosMediator final : SocialPickerMediator<InstagramPhotosView> {
    static constexpr std::string_view NAME = "InstagramPhotosMediator";
    explicit InstagramPhotosMediator(std::shared_ptr<InstagramPhotosView> view)
        : SocialPickerMediator(NAME, std::move(view)) {}
};

}  // namespace varnelt::tools
