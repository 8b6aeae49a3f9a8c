#pragma once

#include <QSize>

class QWidget;

namespace varnelt::inline platform {

/// Asks the window manager to keep `window`'s inside at the shape of `shape` while the user resizes it: the aspect of
/// the size hints that X11 window managers honour. Qt writes those hints anew whenever it moves or sizes the window,
/// so ask again after each of those. Elsewhere, or where the manager ignores it, nothing happens: the stage is then
/// letterboxed. Private to the platform.
void askToKeepAspect(QWidget& window, QSize shape);

}  // namespace varnelt::inline platform
