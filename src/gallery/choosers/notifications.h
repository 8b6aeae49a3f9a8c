#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/content/memes.h"
#include "mvc/notification.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::gallery {

/// A cell of the template strip was tapped: the picture to use, with the template unless it is the blank canvas.
struct TemplatePick {
    std::string extension;
    /// The chooser's own copy for the one who takes it.
    BitmapData image;
    std::string name;
    /// Of the sample, when the picture is one.
    std::optional<int> id;
    std::shared_ptr<catalog::TemplateMemeModel> templateMeme;
};

inline constexpr mvc::Notification<TemplatePick> SELECT_TEMPLATE_OPEN_BLANK{"SelectTemplateViewOpenBalnk"};
inline constexpr mvc::Notification<TemplatePick> SELECT_TEMPLATE_SELECT{"SelectTemplateViewSelect"};
inline constexpr mvc::Notification<> SELECT_TEMPLATE_BACK{"SelectTemplateViewBack"};

/// The picture's shape in the template, as the layout chooser names it.
enum class Layout { PORTRAIT, LANDSCAPE, SQUARE };

/// The name of a layout, misspelling included.
constexpr std::string_view layoutName(Layout layout) {
    switch (layout) {
        case Layout::PORTRAIT: return "TemplateLayoutViewLayoutPOrtait";
        case Layout::LANDSCAPE: return "TemplateLayoutViewLayoutLandscape";
        case Layout::SQUARE: break;
    }
    return "TemplateLayoutViewLayoutSquare";
}

struct LayoutChoice {
    Layout type = Layout::SQUARE;
    std::shared_ptr<catalog::TemplateMemeModel> templateMeme;
    BitmapData image;
    std::string title;
};

inline constexpr mvc::Notification<LayoutChoice> LAYOUT_SELECT{"TemplateLayoutViewSelect"};
inline constexpr mvc::Notification<> LAYOUT_BACK{"TemplateLayoutViewBack"};

}  // namespace varnelt::gallery
