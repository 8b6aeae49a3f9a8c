/*
 * Writes two X11 window properties straight through xcb: the size hints that hold a window to an
 * aspect and a largest size, and the icon. Both public functions borrow Qt's own connection and
 * return quietly where there is none or where the window has no native handle yet. Neither keeps
 * any state or waits for the outcome of its write, so a refused request is not reported to the
 * caller.
 */
#include "platform/host/window_hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/trace.h"
#include "platform/image/qt_images.h"

namespace varnelt::inline platform {
namespace {

/// The fields of WM_SIZE_HINTS, 32 bits each, in the order of the property.
enum SizeHint : std::size_t {
    // Each value is an index into the array of hints. The places left unnamed are carried over as
    // they were read.
    FLAGS = 0,
    MAX_WIDTH = 7,
    MAX_HEIGHT,
    MIN_ASPECT_X = 11,
    MIN_ASPECT_Y,
    MAX_ASPECT_X,
    MAX_ASPECT_Y,
    FIELDS = 18
};
// A window manager heeds a field only where its bit in `FLAGS` is set.
constexpr std::uint32_t MAX_SIZE_GIVEN = 1U << 5;
constexpr std::uint32_t ASPECT_GIVEN = 1U << 7;
/// The desktop's panels show icons far smaller; a property of 256 × 256 pixels is more than a request may carry.
constexpr int ICON_SIDE = 128;

// Null without an application or on a platform other than X11. The connection belongs to Qt and
// must not be closed here.
xcb_connection_t* x11Connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, std::string_view name) {
    // The 0 has the server create the atom if it does not exist, so none comes back only when the
    // request itself fails. Waiting for the reply costs a round trip.
    const xcb_intern_atom_cookie_t asked = xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.data());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, asked, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

void askToKeepAspect(QWidget& window, QSize shape, QSize most) {
    xcb_connection_t* connection = x11Connection();
    // The handle is tested before `winId()` is called, since that call would itself create the
    // native window.
    if (!connection || shape.isEmpty() || !window.windowHandle()) return;
    const auto id = static_cast<xcb_window_t>(window.winId());

    // What Qt wrote (the least size among it) stays; only the aspect and the largest size are added.
    std::array<std::uint32_t, FIELDS> hints{};
    // The property can only be replaced as a whole here, so the present fields are read first. The
    // length is counted in units of 32 bits.
    const xcb_get_property_cookie_t asked =
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, FIELDS);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> written(
        xcb_get_property_reply(connection, asked, nullptr), &std::free);
    // A property not yet set has format 0 and leaves the hints all zero. A shorter one fills only
    // its part: 60 bytes give 15 fields, and the last three stay zero.
    if (written && written->format == 32) {
        const auto fields = std::min<std::size_t>(xcb_get_property_value_length(written.get()) / 4, FIELDS);
        std::memcpy(hints.data(), xcb_get_property_value(written.get()), fields * 4);
    }
    hints[FLAGS] |= ASPECT_GIVEN;
    // Equal least and greatest aspects leave a single ratio: a shape of 540 × 960 gives 540/960
    // for both.
    hints[MIN_ASPECT_X] = hints[MAX_ASPECT_X] = static_cast<std::uint32_t>(shape.width());
    hints[MIN_ASPECT_Y] = hints[MAX_ASPECT_Y] = static_cast<std::uint32_t>(shape.height());
    if (most.isEmpty()) {
        // Clearing the bit is enough to withdraw an earlier limit; the old numbers may stay in
        // their fields.
        hints[FLAGS] &= ~MAX_SIZE_GIVEN;
    } else {
        hints[FLAGS] |= MAX_SIZE_GIVEN;
        hints[MAX_WIDTH] = static_cast<std::uint32_t>(most.width());
        hints[MAX_HEIGHT] = static_cast<std::uint32_t>(most.height());
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        FIELDS, hints.data());
    // xcb buffers requests, so without this the change could wait until something else flushes the
    // connection.
    xcb_flush(connection);
}

void showIcon(QWidget& window, const QImage& icon) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || icon.isNull() || !window.windowHandle()) return;
    const xcb_atom_t property = atomNamed(connection, "_NET_WM_ICON");
    if (property == XCB_ATOM_NONE) return;
    // All allocation comes before the property is written, so running out of memory leaves the
    // property as it was. A 200 × 100 icon is scaled to 128 × 64 and becomes 2 + 8192 values; a
    // smaller icon is not enlarged.
    try {
        // Its width, its height, and its pixels row by row, not premultiplied; small enough for one plain request.
        const QImage fitted =
            std::max(icon.width(), icon.height()) <= ICON_SIDE
                ? icon
                : checked(icon.scaled(ICON_SIDE, ICON_SIDE, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        const QImage pixels = converted(fitted, QImage::Format_ARGB32);
        std::vector<std::uint32_t> value{std::uint32_t(pixels.width()), std::uint32_t(pixels.height())};
        value.reserve(2 + std::size_t(pixels.width()) * pixels.height());
        for (int y = 0; y < pixels.height(); ++y) {
            // The format has 32 bits to a pixel, so a row can be read as whole words.
            const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
            value.insert(value.end(), row, row + pixels.width());
        }
        const auto id = static_cast<xcb_window_t>(window.winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_CARDINAL, 32,
                            std::uint32_t(value.size()), value.data());
        xcb_flush(connection);
    } catch (const std::bad_alloc&) {
        trace("Window: memory is short for the window's icon, which it goes without");
    }
}

}  // namespace varnelt::inline platform
