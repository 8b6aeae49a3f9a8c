#pragma once

#include "mvc/actors.h"

namespace varnelt::editor {

enum class SwipeSide { Left, Right };

/// Opens or closes the layers strip by the side that the finger went to, as its class says: towards the middle of the
/// screen from the strip's side opens it.
template <SwipeSide SIDE>
class CanvasBackgroundSwipeCommand : public mvc::Command {
public:
    static constexpr SwipeSide side = SIDE;
    void execute();
};
class CanvasBacgroundSwipeLeftCommand final : public CanvasBackgroundSwipeCommand<SwipeSide::Left> {};
class CanvasBackgroundSwipeRightCommand final : public CanvasBackgroundSwipeCommand<SwipeSide::Right> {};

/// What the editor does with the canvas's gestures: a layer chosen, the selection dropped, the background tapped,
/// long-pressed or swiped. The four holders of the selection (document, canvas, strip, panel) move together.
void registerCanvasGestures(mvc::Facade& facade);

}  // namespace varnelt::editor
