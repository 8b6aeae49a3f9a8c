#include "platform/host/stage_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "platform/core/account.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/display/stage.h"
#include "platform/host/host_panel.h"
#include "platform/host/window_hints.h"
#include "platform/image/qt_images.h"
#include "platform/input/touch_router.h"
#include "platform/runtime.h"
#include "platform/text/text_overlay.h"

namespace varnelt::inline platform {
namespace {

constexpr QRgb BAR_COLOR = 0xFF000000;
/// How much of the screen the window asks for at most; the rest is for its frame.
constexpr double SCREEN_SHARE = 0.92;
constexpr int MIN_WINDOW_SIDE = 160;
/// No touch screen gives a finger this number.
constexpr int MOUSE_FINGER = -1;
constexpr double SCALE_PER_NOTCH = 1.1;
constexpr double DEGREES_PER_NOTCH = 5;
/// How far a line of the wheel scrolls, in the window's pixels.
constexpr double PIXELS_PER_LINE = 20;
/// How long a window given back its own size must stand still before the stage turns in it, in milliseconds.
constexpr int RESTORE_SETTLES = 150;

QSizeF stageSize() {
    return QSizeF(stage().stageWidth(), stage().stageHeight());
}

double scaleToFit(QSizeF room) {
    return std::min(room.width() / stageSize().width(), room.height() / stageSize().height());
}

bool isTyping(const QKeyEvent& event) {
    const bool command = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    return event.matches(QKeySequence::Paste) || (!command && !event.text().isEmpty());
}

}  // namespace

StageWidget::StageWidget() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(MIN_WINDOW_SIDE, MIN_WINDOW_SIDE);
    QApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
    stage().addEventListener(Stage::RESIZE, scope_.pending([this] { takeStageShape(); }));
    restoreSettles_.setSingleShot(true);
    restoreSettles_.setInterval(RESTORE_SETTLES);
    connect(&restoreSettles_, &QTimer::timeout, this, [this] { takeStageShapeWhenRestored(); });
    takeStageShape();
}

StageWidget::~StageWidget() {
    // Qt would delete the text inputs' widgets along with their parent.
    textOverlay().setWindow(nullptr, {});
}

bool StageWidget::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: touchEvent(static_cast<QTouchEvent&>(*event)); return event->isAccepted();
        case QEvent::TouchCancel: tellApp([] { touchRouter().cancel(); }); return true;
        case QEvent::Show:
            // Once Qt has shown the window, with the size hints that it writes at that.
            QTimer::singleShot(0, this, [this] {
                keepShape(shapeKept_);
                showIcon(*this, icon_);
                if (!roomChanges_ && windowHandle()) {
                    connect(windowHandle(), &QWindow::screenChanged, this, &StageWidget::followScreen);
                    followScreen(screen());
                }
            });
            return QWidget::event(event);
        case QEvent::WindowStateChange: {
            const bool handled = QWidget::event(event);
            keepShapeWithinScreen();
            return handled;
        }
        default: return QWidget::event(event);
    }
}

void StageWidget::paintEvent(QPaintEvent*) {
    loop().guard([this] { renderIfStale(); });
    QPainter(this).drawImage(QPointF(), frame_);
}

void StageWidget::resizeEvent(QResizeEvent*) {
    fitStage();
    if (restoredThroughTurn()) restoreSettles_.start();
    keepShapeWithinScreen();
}

void StageWidget::moveEvent(QMoveEvent*) {
    if (restoreSettles_.isActive()) restoreSettles_.start();
    // The frame's extents are known only once the window manager has framed the window, which moves its content.
    keepShapeWithinScreen();
}

bool StageWidget::restoredThroughTurn() const {
    // The window manager may say that the window is no longer maximised before it gives the window its size back.
    return heldThroughTurn_ && !isMaximized() && !isFullScreen() && size() != *heldThroughTurn_;
}

void StageWidget::takeStageShapeWhenRestored() {
    if (!restoredThroughTurn()) return;
    heldThroughTurn_.reset();
    takeStageShape();
}

void StageWidget::closeEvent(QCloseEvent* event) {
    // The app ends when it is ready: a save under way may finish first, and work that would be lost is asked about.
    event->ignore();
    tellApp([] { runtime().requestQuit(QuitReason::WindowClosed); });
}

void StageWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) press({MOUSE_FINGER, onStage(event->position())});
}

void StageWidget::mouseMoveEvent(QMouseEvent* event) {
    tellApp([&] { touchRouter().move({{MOUSE_FINGER, onStage(event->position())}}); });
}

void StageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    tellApp([&] { touchRouter().release({MOUSE_FINGER, onStage(event->position())}); });
}

void StageWidget::wheelEvent(QWheelEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Some hosts report Shift and the wheel as scrolling sideways.
    const int angle = event->angleDelta().y() + (shift ? event->angleDelta().x() : 0);
    const double notches = angle / double{QWheelEvent::DefaultDeltasPerStep};
    const Point drag = wheelDrag(*event);
    tellApp([&] {
        touchRouter().turnWheel(onStage(event->position()), shift ? Point{drag.x + drag.y, 0} : drag,
                                shift ? 1 : std::pow(SCALE_PER_NOTCH, notches),
                                shift ? toRadians(DEGREES_PER_NOTCH * notches) : 0);
    });
}

Point StageWidget::wheelDrag(const QWheelEvent& event) const {
    // A trackpad says how far it scrolled; a wheel, by how many notches, of so many lines each.
    const QPointF pixels = event.pixelDelta().isNull()
                               ? QPointF(event.angleDelta()) / QWheelEvent::DefaultDeltasPerStep *
                                     QApplication::wheelScrollLines() * PIXELS_PER_LINE
                               : QPointF(event.pixelDelta());
    const double scale = scaleToFit(size());
    return {pixels.x() / scale, pixels.y() / scale};
}

void StageWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        if (!event->isAutoRepeat()) tellApp([] { host_panel::pressBackKey(); });
    } else if (isTyping(*event) && !textOverlay().hasFocus()) {
        if (QWidget* input = textOverlay().widgetForKeys()) QCoreApplication::sendEvent(input, event);
    }
}

void StageWidget::touchEvent(QTouchEvent& event) {
    // Refused here, a touch on a text input comes back to it as the mouse.
    const bool onInput = event.type() == QEvent::TouchBegin && childAt(event.points().first().position().toPoint());
    event.setAccepted(!onInput);
    if (onInput) return;

    const QList<QEventPoint>& points = event.points();
    std::vector<TouchPoint> touches;
    for (const QEventPoint& point : points) touches.push_back({point.id(), onStage(point.position())});
    tellApp([&] { touchRouter().move(touches); });
    for (qsizetype i = 0; i < points.size(); ++i) {
        const TouchPoint& touch = touches[std::size_t(i)];
        if (points[i].state() == QEventPoint::Pressed) press(touch);
        if (points[i].state() == QEventPoint::Released) tellApp([&] { touchRouter().release(touch); });
    }
}

void StageWidget::tellApp(const std::function<void()>& news) {
    if (runtime().exitStatus()) return;
    loop().guard(news);
    if (afterInput_) afterInput_();
}

void StageWidget::press(const TouchPoint& touch) {
    textOverlay().focus(nullptr);
    tellApp([&] { touchRouter().press(touch); });
}

void StageWidget::setActive(bool active) {
    if (std::exchange(active_, active) == active) return;
    if (!active) tellApp([] { touchRouter().cancel(); });
    tellApp([active] { stage().dispatch(active ? Stage::ACTIVATE : Stage::DEACTIVATE); });
}

void StageWidget::takeStageShape() {
    const QRect room = screen()->availableGeometry();
    if (!isVisible()) {
        shapeTaken_ = stageSize();
        const QSizeF most = stageSize() * std::min(1.0, scaleToFit(QSizeF(room.size()) * SCREEN_SHARE));
        const Size size = wholeStepsOf({stageSize().width(), stageSize().height()}, {most.width(), most.height()});
        resize(toInt(size.width), toInt(size.height));
    } else if (isMaximized() || isFullScreen()) {
        // It stays so. Should the stage stand turned when the window gets its own size back, it turns then.
        heldThroughTurn_ = shapeTaken_ != stageSize() ? std::optional<QSize>(size()) : std::nullopt;
    } else if (const QSizeF shown = std::exchange(shapeTaken_, stageSize()); shown != stageSize()) {
        heldThroughTurn_.reset();
        const QRect content = geometry();
        const QRect frame = frameGeometry();
        const Rect turned = turns_.turn(
            Rect{double(content.x()), double(content.y()), double(content.width()), double(content.height())},
            {.left = double(content.left() - frame.left()),
             .top = double(content.top() - frame.top()),
             .right = double(frame.right() - content.right()),
             .bottom = double(frame.bottom() - content.bottom())},
            Rect{double(room.x()), double(room.y()), double(room.width()), double(room.height())},
            Size{shown.width(), shown.height()}, Size{stageSize().width(), stageSize().height()});
        setGeometry(toInt(turned.x), toInt(turned.y), toInt(turned.width), toInt(turned.height));
    }
    // A maximised window keeps the shape that it had for when it is restored, and takes the turned one only then.
    if (!heldThroughTurn_) keepShape(stageSize().toSize());
    fitStage();
}

void StageWidget::keepShape(QSize shape) {
    shapeKept_ = shape;
    mostKept_ = largestOf(shape);
    askToKeepAspect(*this, shape, mostKept_);
}

void StageWidget::keepShapeWithinScreen() {
    if (!isVisible() || shapeKept_.isEmpty() || largestOf(shapeKept_) == mostKept_) return;
    keepShape(shapeKept_);
}

void StageWidget::followScreen(QScreen* screen) {
    disconnect(roomChanges_);
    if (screen)
        roomChanges_ = connect(screen, &QScreen::availableGeometryChanged, this, [this] { keepShapeWithinScreen(); });
    keepShapeWithinScreen();
}

QSize StageWidget::largestOf(QSize shape) const {
    if (isMaximized() || isFullScreen()) return {};
    const QRect room = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const Size most = wholeStepsOf(
        {double(shape.width()), double(shape.height())},
        {std::max(1.0, double(room.width() - frame.width())), std::max(1.0, double(room.height() - frame.height()))});
    // Never below the least size, which would leave the window manager no size to give.
    return QSize(toInt(most.width), toInt(most.height)).expandedTo(minimumSize());
}

void StageWidget::fitStage() {
    const double scale = scaleToFit(size());
    const QSizeF spare = QSizeF(size()) - stageSize() * scale;
    stageToWindow_ = Matrix{}.scale(scale).translate(halve(spare.width()), halve(spare.height()));
    textOverlay().setWindow(this, stageToWindow_);
    frame_ = {};
    update();
}

Point StageWidget::onStage(QPointF position) const {
    return stageToWindow_.inverted().map(Point{position.x(), position.y()});
}

void StageWidget::renderIfStale() {
    const double density = devicePixelRatioF();
    const QSize pixels(toInt(std::ceil(width() * density)), toInt(std::ceil(height() * density)));
    try {
        if (frame_.size() != pixels) {
            frame_ = {};
            frame_ = newImage(pixels, QImage::Format_RGB32);
            frame_.setDevicePixelRatio(density);
            frame_.fill(BAR_COLOR);
            frameRevision_.reset();
        }
        if (frameRevision_ == stage().revision()) return;
        // What painting makes for the screen (mip levels, the rasters of artwork and text) is the picture's.
        const ChargedTurn turn(loop().paintingAccount());
        renderer_.paint(stage(), frame_, Matrix(stageToWindow_).scale(density));
        frameRevision_ = stage().revision();
        shown_ = true;
    } catch (const std::bad_alloc&) {
        // The next paint tries again. A window that never showed anything would stay black: the run ends instead.
        frameRevision_.reset();
        trace("Window: memory is short for the frame");
        if (shown_) return;
        std::fprintf(stderr, "varnelt: Varnelt could not start: memory is short for the window's picture\n");
        runtime().exit(EXIT_FAILURE);
    }
}

}  // namespace varnelt::inline platform
