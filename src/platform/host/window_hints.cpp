#include "platform/host/window_hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace varnelt::inline platform {
namespace {

/// The fields of WM_SIZE_HINTS, 32 bits each, in the order of the property.
enum SizeHint : std::size_t { FLAGS = 0, MIN_ASPECT_X = 11, MIN_ASPECT_Y, MAX_ASPECT_X, MAX_ASPECT_Y, FIELDS = 18 };
constexpr std::uint32_t ASPECT_GIVEN = 1U << 7;

xcb_connection_t* x11Connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

void askToKeepAspect(QWidget& window, QSize shape) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || shape.isEmpty() || !window.windowHandle()) return;
    const auto id = static_cast<xcb_window_t>(window.winId());

    // What Qt wrote (the least size among it) stays; only the aspect is added.
    std::array<std::uint32_t, FIELDS> hints{};
    const xcb_get_property_cookie_t asked =
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, FIELDS);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> written(
        xcb_get_property_reply(connection, asked, nullptr), &std::free);
    if (written && written->format == 32) {
        const auto fields = std::min<std::size_t>(xcb_get_property_value_length(written.get()) / 4, FIELDS);
        std::memcpy(hints.data(), xcb_get_property_value(written.get()), fields * 4);
    }
    hints[FLAGS] |= ASPECT_GIVEN;
    hints[MIN_ASPECT_X] = hints[MAX_ASPECT_X] = static_cast<std::uint32_t>(shape.width());
    hints[MIN_ASPECT_Y] = hints[MAX_ASPECT_Y] = static_cast<std::uint32_t>(shape.height());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        FIELDS, hints.data());
    xcb_flush(connection);
}

}  // namespace varnelt::inline platform
