#include "platform/host/qt_application.h"

#include <QApplication>
#include <clocale>
#include <memory>

namespace varnelt::inline platform {

void startQt(Display display) {
    if (QApplication::instance()) return;

    // Qt keeps pointers to its arguments.
    static char name[] = "varnelt", option[] = "-platform", offscreen[] = "offscreen";
    static char* arguments[] = {name, option, offscreen, nullptr};
    static int count = display == Display::Offscreen ? 3 : 1;
    // Never destroyed: among the static destructors it would come after things that it needs.
    [[maybe_unused]] static QApplication* application = std::make_unique<QApplication>(count, arguments).release();

    // Qt adopts the user's locale, but numbers in our files always have a decimal point.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace varnelt::inline platform
