#pragma once

#include <functional>
#include <memory>
#include <string>

#include "mvc/actors.h"
#include "online/server/server_connection.h"
#include "ui/list/list_renderer.h"
#include "ui/list/vertical_list.h"
#include "ui/view/view.h"

namespace varnelt::inline platform {
class TextInput;
}

namespace varnelt::ui {
class SimpleImageButton;
}

namespace varnelt::tools {

struct OnlineSearch {
    std::string query;
    int gallery = 0;
};

/// A query chosen on the search screen; the gallery whose number it carries runs it.
inline constexpr mvc::Notification<OnlineSearch> SEARCH_ONLINE_SEARCH{"SearchOnlineViewSearch"};
inline constexpr mvc::Notification<> CUTOUT_ONLINE_SEARCH_TAP{"CutoutOnlineViewSearchTap"};

/// One suggestion: rows alternate two greys, the first the lighter.
class SearchListRenderer final : public ui::ListRenderer {
public:
    SearchListRenderer(ui::ListItem item, int index, int width, int height);

    ui::ListItem getData() const override { return item_; }
    const std::string& text() const;
    void dispose() override;
    void destroy() override;

protected:
    void onLoad() override;
    void onUnload() override { dispose(); }

private:
    ui::ListItem item_;
    bool drawn_ = false;
};

/// The suggestions: one column of rows 72 dp high.
class SearchList final : public ui::VerticalList {
public:
    SearchList(double width, double height);
};

/// The full-screen search of an online gallery: a text field, a close and a search button, and the suggestions,
/// first the gallery's own and then the service's for what is typed. It runs no search: it reports the query.
class SearchOnlineView final : public ui::PanelView {
public:
    static constexpr int MEMES_TYPE = 2;
    static constexpr int CUTOUTS_TYPE = 3;
    static constexpr Event<> CLOSE{"SearchOnlineViewClose"};
    static constexpr Event<std::string> INPUT_CHANGE{"SearchOnlineViewInputChange"};
    static constexpr std::string_view PLACEHOLDER = "search this gallery...";

    explicit SearchOnlineView(int gallery);

    void setServerConnection(std::shared_ptr<online::ServerConnection> connection) {
        connection_ = std::move(connection);
    }
    int gallery() const { return gallery_; }
    /// What the field holds. Its hint is never part of it.
    std::string query() const;
    const std::shared_ptr<SearchList>& list() const { return list_; }
    /// A query has been sent.
    bool reported() const { return reported_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onDestroy() override;

private:
    void answered(const online::ServerConnectionEvent& event, bool first);
    void dropPlaceholder();
    void changed();
    void askForSuggestions();
    void report(const std::string& query);
    void placeField();

    int gallery_;
    std::shared_ptr<online::ServerConnection> connection_;
    std::shared_ptr<ui::SimpleImageButton> close_;
    std::shared_ptr<ui::SimpleImageButton> search_;
    std::shared_ptr<TextInput> field_;
    std::shared_ptr<SearchList> list_;
    /// The field shows its hint until it first has the focus or a change.
    bool placeholder_ = true;
    bool reported_ = false;
    /// A suggestions request of this screen is under way.
    bool asking_ = false;
};

/// Registered as "MemesSearchMediator" for both galleries. `onClose` runs when it goes, whoever removes it, so that
/// the gallery under it can ask again for a page that the suggestions abandoned.
class SearchOnlineMediator final : public mvc::ViewMediator<SearchOnlineView> {
public:
    static constexpr std::string_view NAME = "MemesSearchMediator";
    SearchOnlineMediator(std::shared_ptr<SearchOnlineView> view, std::function<void()> onClose)
        : ViewMediator(NAME, std::move(view)), onClose_(std::move(onClose)) {}

protected:
    void onRegister() override;
    void onRemove() override;

private:
    std::function<void()> onClose_;
};

/// Builds the search screen for `gallery` on `parent` and registers its mediator.
void openOnlineSearch(mvc::Facade& facade, ui::View& parent, int gallery, std::function<void()> onClose);

}  // namespace varnelt::tools
