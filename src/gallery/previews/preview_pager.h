#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "catalog/content/content_model.h"
#include "platform/time/timer.h"
#include "ui/tabs/swipe_pager.h"

namespace varnelt::ui {
class ImageView;
}

namespace varnelt::gallery {

/// Plays an animated picture from its tile sheet: five frames to a row, two rows, read like text.
class TilemapPlayer : public ui::View {
public:
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 2;

    /// The count is held within what a sheet holds, 1 to 10.
    TilemapPlayer(BitmapData sheet, int frames, double frameRate);

    int frames() const { return frames_; }
    int currentFrame() const { return current_; }
    void centerPivot();

protected:
    void onDraw(bool propagate) override;
    void onDestroy() override;

private:
    void showFrame();

    BitmapData sheet_;
    int frames_;
    Timer timer_;
    BitmapData frame_;
    std::shared_ptr<Bitmap> shown_;
    int current_ = 0;
    bool centerPivot_ = false;
};

/// One page of a preview pager: its item's larger picture, fitted whole into the page and centred, whenever the item
/// reports it. A picture that comes again replaces the one shown.
class PreviewPage : public ui::View {
public:
    PreviewPage(std::shared_ptr<catalog::ContentModel> item, double width, double height)
        : item_(std::move(item)), width_(width), height_(height) {}

    const std::shared_ptr<catalog::ContentModel>& data() const { return item_; }
    bool showsPicture() const { return shown_ != nullptr; }
    double pageWidth() const { return width_; }
    double pageHeight() const { return height_; }
    /// Frees the page's picture and the item's.
    void unload();

protected:
    void onBuild() override;
    void onDestroy() override;
    /// Makes what shows the item's picture. The base fits a copy into the page.
    virtual std::shared_ptr<ui::View> makeShown();

private:
    void show();
    void drop();

    std::shared_ptr<catalog::ContentModel> item_;
    double width_;
    double height_;
    std::shared_ptr<ui::View> shown_;
};

/// Which pictures a pager loads, and which it lets go, around the page in view.
struct PreviewWindow {
    double gap = 0;
    /// Places from the first page, loaded on opening besides the current one; or, when empty, places around it.
    std::vector<int> openingFromStart;
    std::vector<int> openingAround;
    /// Places around the new page, after a change, for those not loaded yet.
    std::vector<int> afterChange;
    /// Pages this far from the new page let go of their pictures.
    int unloadDistance = 2;
    /// Loads under way for pictures that fell out of the window are abandoned.
    bool abandonDropped = false;
};

/// Pages of items' pictures to swipe through, which load one at a time, the page in view first. A picture that
/// cannot be read leaves its page empty and holds up none behind it.
class PreviewSlider : public ui::SwipePager {
public:
    using Page =
        std::function<std::shared_ptr<PreviewPage>(const std::shared_ptr<catalog::ContentModel>&, double, double)>;

    PreviewSlider(std::vector<std::shared_ptr<catalog::ContentModel>> items,
                  std::shared_ptr<catalog::ContentModel> selected, double width, double height, PreviewWindow window,
                  Page page);

    /// Null when there are none.
    std::shared_ptr<catalog::ContentModel> currentItem() const;
    /// Takes the item's page out; the next one shows, or the last.
    void removePreview(const std::shared_ptr<catalog::ContentModel>& item);
    /// Frees every page's picture.
    void dispose();
    /// Loads the pictures around the current page again, as on opening.
    void restore();

protected:
    void onDraw(bool propagate) override;
    void onReleased(int previous, ui::Swipe swipe) override;

private:
    PreviewPage& page(int index) const;
    bool exists(int index) const { return index >= 0 && index < pageCount(); }
    void restartChain(const std::vector<int>& around, bool skipLoaded);
    void loadNext();

    std::vector<std::shared_ptr<catalog::ContentModel>> items_;
    std::shared_ptr<catalog::ContentModel> selected_;
    PreviewWindow window_;
    Page page_;
    std::deque<std::shared_ptr<catalog::ContentModel>> queue_;
    Scope loading_{scope()};
};

}  // namespace varnelt::gallery
