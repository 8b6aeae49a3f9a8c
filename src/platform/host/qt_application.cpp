#include "platform/host/qt_application.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/trace.h"

namespace varnelt::inline platform {
namespace {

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

}  // namespace

void startQt(Display display, std::string_view complaint) {
    if (QApplication::instance()) return;
    startComplaint = complaint;
    qInstallMessageHandler(onQtMessage);

    // Qt keeps pointers to its arguments.
    static char name[] = "varnelt", option[] = "-platform", offscreen[] = "offscreen";
    static char* arguments[] = {name, option, offscreen, nullptr};
    static int count = display == Display::Offscreen ? 3 : 1;
    // Never destroyed: among the static destructors it would come after things that it needs.
    [[maybe_unused]] static QApplication* application = std::make_unique<QApplication>(count, arguments).release();
    startComplaint = {};

    // Qt adopts the user's locale, but numbers in our files always have a decimal point.
    std::setlocale(LC_NUMERIC, "C");
}

void processHostEvents(int milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
}

}  // namespace varnelt::inline platform
