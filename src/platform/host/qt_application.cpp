#include "platform/host/qt_application.h"

#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/core/trace.h"

namespace varnelt::inline platform {
namespace {

/// Heaps of their own for the threads: each takes 64 MB of address space, so that one for each of twenty threads
/// would take a gigabyte of an address limit.
constexpr int HEAPS = 4;
/// Under an address limit all threads share the one heap, which grows only as far as it is used: three heaps of
/// their own would keep 192 MB of a limit of 300 MB from the pictures.
constexpr int HEAPS_UNDER_A_LIMIT = 1;
/// The pool's threads fill and blend bands of pictures, which needs little stack; the host's default of 8 MB for each
/// would take a tenth of a small address limit for the pool alone.
constexpr unsigned POOL_STACK = 2 << 20;

bool addressSpaceIsLimited() {
    rlimit limit{};
    return ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

/// Empty once Qt has started.
std::string_view startComplaint;

void onQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    const bool fatal = type == QtFatalMsg;
    if (fatal && startComplaint.empty()) {
        std::fprintf(stderr, "varnelt: %s\n", qUtf8Printable(text));
        return;  // Qt aborts.
    }
    trace(text.toStdString());
    if (fatal) {
        std::fprintf(stderr, "%s\n", std::string(startComplaint).c_str());
        std::_Exit(EXIT_FAILURE);
    }
}

/// Qt's global pool hands a task to a new thread before it knows that the thread has started. Where the host gives it
/// none (an address limit too small for another stack) the task is lost, and whoever waits for it, a picture's
/// conversion or a painter's fill among them, waits for ever. So its threads are started here, once, and kept, and
/// the pool never makes another. A thread that does not start stays counted as busy, and the pool's size is left as
/// it is: made smaller than that count, the pool would end its live threads as too many, and start new ones for the
/// next tasks, which is where they are lost. Answers how many run.
int startPoolThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setStackSize(POOL_STACK);
    struct Roll {
        std::mutex mutex;
        std::condition_variable changed;
        int started = 0;
        bool release = false;
    };
    const auto roll = std::make_shared<Roll>();
    const int wanted = std::max(1, pool->maxThreadCount());
    for (int i = 0; i < wanted; ++i) {
        // Each waits until all have started, so that each has a thread of its own.
        pool->start([roll] {
            std::unique_lock lock(roll->mutex);
            ++roll->started;
            roll->changed.notify_all();
            roll->changed.wait(lock, [&] { return roll->release; });
        });
    }
    std::unique_lock lock(roll->mutex);
    roll->changed.wait_for(lock, std::chrono::seconds(2), [&] { return roll->started == wanted; });
    const int started = roll->started;
    roll->release = true;
    roll->changed.notify_all();
    return started;
}

}  // namespace

void startQt(Display display, std::string_view complaint) {
    if (QApplication::instance()) return;
    startComplaint = complaint;
    mallopt(M_ARENA_MAX, addressSpaceIsLimited() ? HEAPS_UNDER_A_LIMIT : HEAPS);
    qInstallMessageHandler(onQtMessage);

    // Qt keeps pointers to its arguments.
    static char name[] = "varnelt", option[] = "-platform", offscreen[] = "offscreen";
    static char* arguments[] = {name, option, offscreen, nullptr};
    static int count = display == Display::Offscreen ? 3 : 1;
    // Never destroyed: among the static destructors it would come after things that it needs.
    [[maybe_unused]] static QApplication* application = std::make_unique<QApplication>(count, arguments).release();
    startComplaint = {};
    if (startPoolThreads() == 0) {
        std::fprintf(stderr,
                     "varnelt: Varnelt could not start: memory is short, or threads are: no thread could be started to "
                     "draw on\n");
        std::_Exit(EXIT_FAILURE);
    }

    // Qt adopts the user's locale, but numbers in our files always have a decimal point.
    std::setlocale(LC_NUMERIC, "C");
}

void processHostEvents(int milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
}

}  // namespace varnelt::inline platform
