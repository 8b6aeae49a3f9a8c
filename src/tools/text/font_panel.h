#pragma once

#include <memory>

#include "mvc/notification.h"
#include "tools/common/upright_panel.h"
#include "ui/list/simple_list.h"
#include "ui/view/view.h"

namespace varnelt::catalog {
class FontModel;
}
namespace varnelt::mvc {
class Facade;
}

namespace varnelt::tools {

/// One row of the font picker: the font's sample picture on a dark strip, under a highlight that fades in while the
/// row is selected. The default font has no sample and shows its name instead. It answers each `load()` with one
/// `COMPLETE`, or with `ERROR` when the sample cannot be read.
class FontRenderer : public ui::SimpleListRenderer {
public:
    static constexpr double ROW_HEIGHT = 60;   ///< dp
    static constexpr double SAMPLE_LEFT = 10;  ///< dp
    static constexpr Duration FADE_TIME = std::chrono::milliseconds(200);

    FontRenderer(const ui::ListItem& item, int index, double width);

    const std::shared_ptr<catalog::FontModel>& font() const { return font_; }

    void draw() override;
    void load() override;
    void stopLoading() override;
    void setSelect(bool selected) override;
    void destroy() override;

    bool showsSample() const { return sample_ != nullptr; }
    /// The highlight's opacity, for whoever checks the row.
    double activeAlpha() const;

private:
    void showSample();
    void stopWaiting();

    std::shared_ptr<catalog::FontModel> font_;
    std::shared_ptr<DisplayObject> sample_;
    std::shared_ptr<DisplayObject> active_;
    bool waiting_ = false;
};

/// The font picker: every font on offer, one row each, the selected text's font marked. A tap on another row sends
/// `SELECT` with its font.
class FontsPanel : public UprightPanel {
public:
    static constexpr mvc::Notification<std::shared_ptr<catalog::FontModel>> SELECT{"FontsPanelString"};

    using UprightPanel::UprightPanel;

    const std::shared_ptr<ui::VerticalSimpleList2>& list() const { return list_; }

protected:
    void onDraw(bool propagate) override;

private:
    std::shared_ptr<ui::VerticalSimpleList2> list_;
};

/// Sets the picked font on the text that was selected when it was picked, once the font has loaded: its name, id and
/// metrics change together, so that a saved text never names a font that it was not drawn in. Of several picks for
/// one text the latest wins, whichever load ends last, and the text's own view is redrawn wherever the selection has
/// gone meanwhile. A font that fails to load changes nothing.
void registerFontPanel(mvc::Facade& facade);

}  // namespace varnelt::tools
