#pragma once

#include <functional>
#include <memory>

#include "mvc/actors.h"

namespace varnelt::canvas {
class Viewport;
}
namespace varnelt::document {
class LayerModel;
class TemplateProxy;
struct PictureCost;
}  // namespace varnelt::document

namespace varnelt::tools {

/// Whether the document has room for `added` in place of `removed`, so that what it saves opens again. When it has
/// not, the user is told why, and nothing should change.
bool hasRoomFor(const document::TemplateProxy& store, const document::PictureCost& added,
                const document::PictureCost& removed);
bool hasRoomFor(const document::TemplateProxy& store, const document::LayerModel& added);

/// A tool's command that changes the editor's frame around the canvas: the canvas, its selection outline and the
/// layers strip. Each helper does nothing while the editor's part is not there.
class EditorCommand : public mvc::Command {
protected:
    std::shared_ptr<document::TemplateProxy> store() const;
    /// Null when no document is open; otherwise the command now ends with the document.
    std::shared_ptr<document::TemplateProxy> openDocument();
    canvas::Viewport* canvas() const;
    void showCanvas(bool shown) const;
    void setButtonsVisible(bool visible) const;
    static void showStrip(bool shown);
    /// Slides the strip away and hides it at once.
    void hideStrip() const;
    /// Puts the layer on its own on the zoomed canvas, under menu type `menuType` and over panel `panel`. The caller
    /// has kept the layer's state for BACK.
    void isolate(const std::shared_ptr<document::LayerModel>& layer, int menuType, int panel);
    /// Has the selection drawn again by `redraw` after a change of its model. When the picture's account refuses
    /// that drawing (the user has read why), `undo` puts the model back and it is drawn as it was. Answers whether
    /// the change stays.
    bool redrawOrUndo(const mvc::Notification<>& redraw, const std::function<void()>& undo);
};

}  // namespace varnelt::tools
