#pragma once

#include <memory>
#include <string>

#include "online/api/responses.h"
#include "online/cache/gallery_file_type.h"
#include "ui/list/online_vertical_list.h"
#include "ui/list/thumbnail_renderer.h"

namespace varnelt::online {
class GalleryFileLoader;
}

namespace varnelt::tools {

/// The grid of both online galleries: square cells, one gap between columns and rows alike, one server page to a page.
class VerticalOnlineMemeList : public ui::OnlineVerticalList {
public:
    VerticalOnlineMemeList(Renderer renderer, double width, double height, int perPage, int cellSize = 150,
                           int columns = 3);

    /// Marks every cell whose entry has the id.
    void select(const std::string& id);
};

/// A thumbnail of the online gallery, from the download cache or the service. One that cannot be had leaves the cell
/// blank, so that it takes no taps; it is asked for again when its page comes back.
class OnlineThumbnailRenderer : public ui::ThumbnailRenderer {
public:
    OnlineThumbnailRenderer(ui::ListItem item, const online::OnlineMemeEntry& entry, online::GalleryFileType kind,
                            int index, int width, int height);
    ~OnlineThumbnailRenderer() override;

    const std::string& entryId() const { return entry_.id; }

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override;
    void stopPicture() override;
    void releasePicture() override;

private:
    const online::OnlineMemeEntry& entry_;
    online::GalleryFileType kind_;
    std::shared_ptr<online::GalleryFileLoader> loader_;
    Scope waiting_{scope()};
};

class OnlineMemeRenderer final : public OnlineThumbnailRenderer {
public:
    OnlineMemeRenderer(const ui::ListItem& item, int index, int width, int height);

    const std::shared_ptr<online::OnlineMemeEntry>& entry() const { return entry_; }

private:
    std::shared_ptr<online::OnlineMemeEntry> entry_;
};

/// Carries a badge over the thumbnail once the user has the cutout.
class OnlineCutoutRenderer final : public OnlineThumbnailRenderer {
public:
    OnlineCutoutRenderer(const ui::ListItem& item, int index, int width, int height);

    const std::shared_ptr<online::OnlineCutoutEntry>& entry() const { return entry_; }
    /// Shows the badge now when the thumbnail shows, or else once it does.
    void markDownloaded();
    bool hasBadge() const { return badge_ != nullptr; }

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override;
    void releasePicture() override;

private:
    void showBadge();

    std::shared_ptr<online::OnlineCutoutEntry> entry_;
    std::shared_ptr<Bitmap> badge_;
};

}  // namespace varnelt::tools
