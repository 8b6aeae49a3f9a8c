#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/scope.h"
#include "platform/host/window_turns.h"
#include "platform/input/finger.h"
#include "platform/render/renderer.h"

class QScreen;
class QTouchEvent;
class QWheelEvent;

namespace varnelt::inline platform {

/// The window's Qt side: it paints the stage at the screen's own resolution, and translates input.
/// Private to the platform.
class StageWidget final : public QWidget {
public:
    StageWidget();
    ~StageWidget() override;

    /// `afterInput` runs whenever the app has been told of something, and so may have changed the stage.
    void setAfterInput(std::function<void()> afterInput) { afterInput_ = std::move(afterInput); }
    /// The picture by which the desktop shows the window, once it is shown; none when it is null.
    void setIcon(QImage icon) { icon_ = std::move(icon); }

private:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    /// How far the wheel would drag the stage.
    Point wheelDrag(const QWheelEvent& event) const;
    void keyPressEvent(QKeyEvent* event) override;
    void touchEvent(QTouchEvent& event);

    void tellApp(const std::function<void()>& news);
    void press(const TouchPoint& touch);
    void setActive(bool active);

    /// Asks for the stage's shape: at first as large as the screen has room for, and after a turn as `WindowTurns`
    /// says. The window is never moved or resized otherwise, and a maximised or full-screen one stays so.
    void takeStageShape();
    /// Takes the stage's shape once a window that stood maximised or full screen through a turn has its own size back
    /// and has stood still for a moment: a window manager may give the size before the place, and the turn keeps the
    /// centre of the place that the window came back to.
    void takeStageShapeWhenRestored();
    bool restoredThroughTurn() const;
    /// Asks the window manager to keep `shape`, at most as large as the screen's room for windows holds with the
    /// window's frame: an aspect alone lets a manager grow the window past the screen as the user widens it.
    void keepShape(QSize shape);
    /// Asks again for the shape last asked where the frame, the room or the window's state has changed the largest
    /// size that fits.
    void keepShapeWithinScreen();
    /// Follows the room for windows of the screen that the window is on.
    void followScreen(QScreen* screen);
    /// The largest size of exactly `shape` that the screen's room holds with the window's frame. None while the window
    /// is maximised or full screen, which a largest size would hold to it.
    QSize largestOf(QSize shape) const;
    /// Centres the stage in whatever size the window has: between bars where the window manager did not keep the
    /// stage's shape, as the size hints ask.
    void fitStage();
    Point onStage(QPointF position) const;
    void renderIfStale();

    Renderer renderer_;
    QImage frame_;
    QImage icon_;
    std::optional<std::uint64_t> frameRevision_;
    /// Whether a whole frame was ever painted.
    bool shown_ = false;
    Matrix stageToWindow_;
    WindowTurns turns_;
    /// The stage's size when the window last took its shape.
    QSizeF shapeTaken_;
    /// The size of a maximised or full-screen window while the stage stands turned from `shapeTaken_`.
    std::optional<QSize> heldThroughTurn_;
    QTimer restoreSettles_;
    /// The shape that the window manager was last asked to keep, and the largest size of it that was asked.
    QSize shapeKept_;
    QSize mostKept_;
    QMetaObject::Connection roomChanges_;
    bool active_ = true;
    std::function<void()> afterInput_;
    Scope scope_;
};

}  // namespace varnelt::inline platform
