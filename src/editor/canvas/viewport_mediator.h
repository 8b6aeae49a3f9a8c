#pragma once

#include <functional>
#include <memory>

#include "canvas/viewport/viewport.h"
#include "mvc/actors.h"

namespace varnelt::editor {

/// The only door between the editor's commands and the canvas. It turns the canvas's events into notifications, and
/// the canvas notifications into calls of the canvas: those that act on the canvas itself, and the rest for the
/// selected layer view, which acts only on the names that it lists.
///
/// Registering it draws the canvas, which starts loading the background; removing it destroys the canvas.
class ViewportMediator : public mvc::ViewMediator<canvas::Viewport> {
public:
    static constexpr std::string_view NAME = "ViewportMediator";
    explicit ViewportMediator(std::shared_ptr<canvas::Viewport> viewport) : ViewMediator(NAME, std::move(viewport)) {}

    canvas::Viewport& viewport() const { return view(); }

private:
    void onRegister() override;
    void onRemove() override;
    void forwardEvents();
    void handleCanvasCalls();
    void handleLayerNotifications();
    /// Runs a change of the canvas under the picture's account. A change that passes its allowance leaves no view
    /// half made, and a layer that it added leaves the picture again: while the picture opens, the opening is refused
    /// (the failure goes on to the build); in the editor the user reads that the picture is full, and nothing else
    /// changes.
    void charged(const std::shared_ptr<document::LayerModel>& added, const std::function<void()>& change);
};

}  // namespace varnelt::editor
