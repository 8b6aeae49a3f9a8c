#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalog/db/rows.h"
#include "mvc/actors.h"
#include "platform/core/bytes.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::catalog {
class ZeVevuzModel;
}

namespace varnelt::document {

/// What the editor is opened with: a package, or else a picture.
struct EditorInputs {
    /// A template or a saved picture.
    std::optional<Bytes> templateBytes;
    /// The package was not shipped with the app, and may not be one that the app wrote: it is tried in a process of its
    /// own before it opens, unless its verdict is known already.
    bool fromOutside = false;
    /// The photo for the template's masks.
    BitmapData userImage;
    /// The picture to open without a package: decoded, or else the bytes of its file, which win.
    BitmapData background;
    std::optional<Bytes> backgroundBytes;
    /// Of the background's file, without the dot.
    std::string extension;
    /// The saved picture that is edited again. Its title takes the place of `title`.
    std::shared_ptr<catalog::ZeVevuzModel> model;
    catalog::ZeVevuzType type = catalog::ZeVevuzType::PHOTO;
    std::string title;
};

inline constexpr mvc::Notification<EditorInputs> INIT_EDITOR{"ApplicationFacadeInitEditor"};

/// Holds the editor's inputs from its opening to its closing.
class EditorProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "EditorProxy";
    /// It clones the pictures, so the sender may dispose its own.
    explicit EditorProxy(const EditorInputs& inputs = {});

    std::optional<Bytes> templateBytes;
    bool fromOutside = false;
    BitmapData userBitmap;
    /// The picture's file, and else the picture; both empty when there is a package.
    std::optional<Bytes> background;
    BitmapData backgroundBD;
    std::shared_ptr<catalog::ZeVevuzModel> zeVevuz;
    catalog::ZeVevuzType zumboType;
    std::string extension;
    std::string title;

private:
    void onRemove() override;
};

}  // namespace varnelt::document
