#include "platform/host/window.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <atomic>

#include "platform/display/stage.h"
#include "platform/host/qt_application.h"
#include "platform/host/stage_widget.h"
#include "platform/runtime.h"

namespace varnelt::inline platform {
namespace {

/// Turns the loop from Qt's. It sleeps until the next timer or frame, and for good while neither is wanted.
class LoopTurner final : public QObject {
public:
    explicit LoopTurner(StageWidget& widget) : widget_(widget) {
        alarm_.setSingleShot(true);
        alarm_.setTimerType(Qt::PreciseTimer);
        connect(&alarm_, &QTimer::timeout, this, &LoopTurner::turn);
        loop().setWakeHandler([this] { wake(); });
        widget_.setAfterInput([this] { wake(); });
        wake();
    }

    ~LoopTurner() override {
        loop().setWakeHandler(nullptr);
        widget_.setAfterInput(nullptr);
    }

private:
    /// For any thread.
    void wake() {
        if (!woken_.exchange(true)) QMetaObject::invokeMethod(this, &LoopTurner::turn, Qt::QueuedConnection);
    }

    void turn() {
        woken_ = false;
        loop().runReady();
        if (wantsFrame() && loop().now() >= nextFrame_) runFrame();
        if (runtime().exitStatus()) return QCoreApplication::exit(*runtime().exitStatus());
        setAlarm();
    }

    bool wantsFrame() const { return loop().wantsFrame() || stage().revision() != shownRevision_; }

    void runFrame() {
        // The beat is kept, unless a whole frame was missed.
        const Duration now = loop().now();
        nextFrame_ = (now - nextFrame_ < FRAME_PERIOD ? nextFrame_ : now) + FRAME_PERIOD;
        loop().runFrame();
        if (std::exchange(shownRevision_, stage().revision()) != stage().revision()) widget_.update();
    }

    void setAlarm() {
        std::optional<Duration> due = loop().nextTimer();
        if (wantsFrame()) due = std::min(due.value_or(nextFrame_), nextFrame_);
        if (!due) return alarm_.stop();
        const Duration delay = std::clamp<Duration>(*due - loop().now(), 0ms, 24h);
        // A turn that is due already is posted rather than timed: a timer of no time is served ahead of the window's
        // other sources, so that a loop that stays busy would keep input, closing and signals waiting for a second.
        if (delay <= 0ms) {
            alarm_.stop();
            return wake();
        }
        alarm_.start(std::chrono::ceil<std::chrono::milliseconds>(delay));
    }

    StageWidget& widget_;
    QTimer alarm_;
    std::atomic<bool> woken_ = false;
    Duration nextFrame_{};
    std::uint64_t shownRevision_ = 0;
};

}  // namespace

void connectToDisplay(std::string_view complaint) {
    startQt(Display::Screen, complaint);
}

struct Window::State {
    StageWidget widget;
    LoopTurner turner{widget};
};

Window::Window(const std::string& title, const Path& icon) : state_(std::make_unique<State>()) {
    state_->widget.setWindowTitle(QString::fromStdString(title));
    state_->widget.setIcon(QImage(QString::fromStdString(icon), "PNG"));
}

Window::~Window() = default;

int Window::run() {
    state_->widget.show();
    return QApplication::exec();
}

}  // namespace varnelt::inline platform
