#pragma once

#include <QSize>

class QImage;
class QWidget;

namespace varnelt::inline platform {

/// Asks the window manager to keep `window`'s inside at the shape of `shape` while the user resizes it: the aspect of
/// the size hints that X11 window managers honour. Qt writes those hints anew whenever it moves or sizes the window,
/// so ask again after each of those. Elsewhere, or where the manager ignores it, nothing happens: the stage is then
/// letterboxed. A manager that keeps the aspect by fixing the height from the width grows the window past the screen
/// when it is made wide, so `most`, unless empty, is asked as the largest size: it should itself be of the shape,
/// since such a manager holds the width to it first and only then fixes the height. An empty `most` takes away the
/// largest size asked before. Private to the platform.
void askToKeepAspect(QWidget& window, QSize shape, QSize most);

/// Gives `window` the picture by which the desktop shows it, of any format. Qt's own way converts the picture inside
/// the window's creation and goes on with a null picture where memory is short; this one writes the X11 property from
/// pixels of its own, and leaves the window without a picture where they cannot be made. Elsewhere nothing happens.
void showIcon(QWidget& window, const QImage& icon);

}  // namespace varnelt::inline platform
