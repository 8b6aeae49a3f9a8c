#pragma once

#include <memory>
#include <string_view>

#include "mvc/actors.h"
#include "ui/view/view.h"

namespace varnelt::ui {

/// Holds the bottom place of the root layer, and draws nothing.
class BackgroundView : public View {};

/// Its view is the root layer.
class ApplicationMediator : public mvc::ViewMediator<Sprite> {
public:
    static constexpr std::string_view NAME = "ApplicationMediator";
    explicit ApplicationMediator(std::shared_ptr<Sprite> layer) : ViewMediator(NAME, std::move(layer)) {}
};

/// Its view is the context's overlay.
class OverlayMediator : public mvc::ViewMediator<Sprite> {
public:
    static constexpr std::string_view NAME = "OverlayMediator";
    explicit OverlayMediator(std::shared_ptr<Sprite> layer) : ViewMediator(NAME, std::move(layer)) {}
};

class BackgroundMediator : public mvc::ViewMediator<BackgroundView> {
public:
    static constexpr std::string_view NAME = "BackgroundMediator";
    explicit BackgroundMediator(std::shared_ptr<BackgroundView> view) : ViewMediator(NAME, std::move(view)) {}

protected:
    void onRemove() override { view().close(); }
};

/// Builds what everything is shown on, and registers its mediators, which last until the app exits:
///
///     mainRoot
///         root layer      the backdrop, and later the gallery and the editor
///         overlay         the loading box, the dialog, and later whatever covers both screens
void buildRootLayers(Sprite& mainRoot);

/// What the gallery's and the editor's root views are attached to.
Sprite& rootLayer();

}  // namespace varnelt::ui
