#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gallery/root/gallery_root.h"
#include "platform/time/event_loop.h"
#include "ui/tabs/swipe_pager.h"
#include "ui/view/zooming_panel.h"

namespace varnelt::ui {
class SimpleImageButton;
}

namespace varnelt::gallery {

/// A row of dots, one for each page, of which the one in view stands out.
class PageDots : public Sprite {
public:
    struct Look {
        double radius;
        double pitch;
        Color off;
        Color on;
        double offAlpha = 1;
    };

    PageDots(int count, const Look& look);
    void select(int index);
    /// From the first dot's left edge to the last one's right edge.
    double rowWidth() const;

private:
    Look look_;
    std::vector<std::shared_ptr<Shape>> dots_;
};

/// What the help pages and the news have in common: full-screen pictures to swipe through over a colour of their
/// own, dots below, and a close button. They raise `CLOSE` for the one who opened them to call `hide`.
class PicturePages : public ui::ZoomingPanel {
public:
    static constexpr Event<> CLOSE{"close"};

    struct Page {
        std::string picture;
        Color color;
    };

    /// Leaves with a picture of itself, and records how long the pages were up.
    void hide();
    int currentIndex() const { return pager_ ? pager_->currentIndex() : 0; }

protected:
    PicturePages(std::vector<Page> pages, double bottomRoom, PageDots::Look dots, double dotsFromBottom);

    void onDraw(bool propagate) override;
    void onAdded() override;
    /// Puts the pages' own controls on top, at the draw.
    virtual void addControls() {}
    /// After the page in view has changed.
    virtual void onPage(int /*previous*/) {}
    /// Whether each picture sits in the middle of its page rather than at its top.
    virtual bool centresPictures() const { return false; }
    /// How `hide` leaves. The base closes the pages, which destroys them.
    virtual void leave() { zoomOutAndClose(); }

    ui::SwipePager& pager() const { return *pager_; }
    PageDots& dots() const { return *dots_; }
    int pageCount() const { return int(pages_.size()); }

private:
    std::vector<Page> pages_;
    double bottomRoom_;
    PageDots::Look dotsLook_;
    double dotsFromBottom_;
    std::shared_ptr<ui::SwipePager> pager_;
    std::shared_ptr<PageDots> dots_;
    std::shared_ptr<ui::SimpleImageButton> close_;
    int shown_ = 0;
    Duration drawnAt_{};
};

/// The eleven help pages, laid over the whole gallery.
class HelpView : public PicturePages {
public:
    HelpView();
};

/// It removes itself when the pages close, and its removal closes them.
class HelpMediator : public ScreenMediator<HelpView> {
public:
    static constexpr std::string_view NAME = "HelpMediator";
    explicit HelpMediator(std::shared_ptr<HelpView> view) : ScreenMediator(NAME, std::move(view)) {}

protected:
    void onRegister() override;
    void onRemove() override;
};

/// The template chooser's help: one picture, which closes itself.
class SelectTemplateHelpView : public ui::ZoomingPanel {
public:
    SelectTemplateHelpView();

protected:
    void onDraw(bool propagate) override;
};

void openHelp(mvc::Facade& facade);

/// Lays the template chooser's help picture over `host`, which it closes itself. Returns it.
std::shared_ptr<ui::View> showTemplateHelp(ui::View& host);

}  // namespace varnelt::gallery
