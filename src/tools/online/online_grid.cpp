/*
 * Lays out the grid of online thumbnails and loads the picture of each cell. The base renderer
 * asks a file loader for the thumbnail and hands the picture or the error to `done`; the cutout
 * renderer wraps that callback to put a badge on top. Each renderer refers to the entry held by
 * its list item, so the entry has to live as long as the cell.
 */
#include "tools/online/online_grid.h"

#include <cmath>

#include "context/resources/resources.h"
#include "online/cache/gallery_file_loader.h"
#include "platform/core/arithmetic.h"

namespace varnelt::tools {
namespace {

/// Cells of a removed entry still need one to show.
const online::OnlineMemeEntry& orBlank(const online::OnlineMemeEntry* entry) {
    // Static because the renderer keeps a reference to what is returned here.
    static const online::OnlineMemeEntry blank;
    return entry ? *entry : blank;
}

}  // namespace

VerticalOnlineMemeList::VerticalOnlineMemeList(Renderer renderer, double width, double height, int perPage,
                                               int cellSize, int columns)
    : OnlineVerticalList(std::move(renderer), width, height, perPage) {
    // The spare width is shared among the gaps between columns, with none at the outer edges: 640
    // wide with 3 cells of 150 leaves 190, so 95 for each of 2 gaps. A single column has no gap,
    // and the test keeps the division from being by zero.
    const int gap = columns > 1 ? toInt(std::floor((width - columns * cellSize) / (columns - 1))) : 0;
    setCells(columns, cellSize, cellSize, gap);
}

void VerticalOnlineMemeList::select(const std::string& id) {
    for (const auto& page : pages()) {
        for (const auto& cell : page->items()) {
            if (const auto* online = dynamic_cast<OnlineThumbnailRenderer*>(cell.get()); online) {
                // Cells that do not match are left as they are, so an earlier selection is not
                // cleared here.
                if (online->entryId() == id) cell->select(true);
            }
        }
    }
}

OnlineThumbnailRenderer::OnlineThumbnailRenderer(ui::ListItem item, const online::OnlineMemeEntry& entry,
                                                 online::GalleryFileType kind, int index, int width, int height)
    : ThumbnailRenderer(std::move(item), index, width, height, {.stretch = true}), entry_(entry), kind_(kind) {
    displayObject()->setLabel(entry_.name);
}

OnlineThumbnailRenderer::~OnlineThumbnailRenderer() {
    if (loader_) loader_->destroy();
}

void OnlineThumbnailRenderer::loadPicture(Callback<Result<BitmapData>> done) {
    // Drops the callbacks of an earlier load, since the loader is reused and would otherwise
    // report to both.
    waiting_.cancel();
    if (!loader_) loader_ = std::make_shared<online::GalleryFileLoader>();
    loader_->addEventListener(COMPLETE, waiting_.pending([this, done] {
        // Success and failure share `waiting_`, so whichever comes first drops the other and
        // `done` runs once.
        waiting_.cancel();
        done(loader_->content());
    }));
    loader_->addEventListener(online::GalleryFileLoader::IO_ERROR, waiting_.pending([this, done](const Error& error) {
        waiting_.cancel();
        done(error);
    }));
    loader_->load(kind_, entry_.thumbUrl, entry_.fileName);
}

void OnlineThumbnailRenderer::stopPicture() {
    waiting_.cancel();
    if (loader_) loader_->stop();
}

void OnlineThumbnailRenderer::releasePicture() {
    // The loader is kept for the next load; the destructor destroys it.
    stopPicture();
}

OnlineMemeRenderer::OnlineMemeRenderer(const ui::ListItem& item, int index, int width, int height)
    : OnlineThumbnailRenderer(item, orBlank(item.as<online::OnlineMemeEntry>().get()),
                              online::GalleryFileType::ONLINE_MEME_THUMB, index, width, height),
      entry_(item.as<online::OnlineMemeEntry>()) {}

OnlineCutoutRenderer::OnlineCutoutRenderer(const ui::ListItem& item, int index, int width, int height)
    : OnlineThumbnailRenderer(item, orBlank(item.as<online::OnlineCutoutEntry>().get()),
                              online::GalleryFileType::ONLINE_CUTOUT_THUMB, index, width, height),
      entry_(item.as<online::OnlineCutoutEntry>()) {}

void OnlineCutoutRenderer::markDownloaded() {
    // Does not set `downloaded` itself. Without a picture nothing happens now, and the badge comes
    // with the next load only if the entry's flag is set by then.
    if (hasPicture()) showBadge();
}

void OnlineCutoutRenderer::loadPicture(Callback<Result<BitmapData>> done) {
    OnlineThumbnailRenderer::loadPicture(Callback<Result<BitmapData>>(pending([this, done](Result<BitmapData> picture) {
        // Read before the move below, after which `picture` can no longer be relied on. The badge
        // follows `done`, and a failed or empty picture gets none.
        const bool shows = picture && *picture;
        done(std::move(picture));
        if (shows && entry_ && entry_->downloaded) showBadge();
    })));
}

void OnlineCutoutRenderer::releasePicture() {
    OnlineThumbnailRenderer::releasePicture();
    // Clearing `badge_` lets `showBadge` make a new one when the picture is loaded again.
    if (badge_) std::exchange(badge_, nullptr)->removeFromParent();
}

void OnlineCutoutRenderer::showBadge() {
    if (badge_) return;
    badge_ = std::make_shared<Bitmap>(context::Resources::instance().getBitmapData("editor/downloaded"), true);
    badge_->setSize(width(), height());
    badge_->setLabel("downloaded");
    overlay().addChild(badge_);
}

}  // namespace varnelt::tools
