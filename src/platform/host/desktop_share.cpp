/*
 * Puts pictures and text on the desktop's clipboard and sends notices over the session bus. Both
 * picture functions go by a file's first bytes, through formatOf, and not by its name. Each
 * function that acts on the desktop first checks that there is something to act on, a clipboard
 * shared with other programs or a notification service, and answers with an `Unavailable` error
 * when there is none. Nothing is kept between calls.
 */
#include "platform/host/desktop_share.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include "platform/host/device.h"

namespace varnelt::inline platform::desktop_share {
namespace {

const QString NOTIFICATIONS = "org.freedesktop.Notifications";
/// How long a notice stays up, in milliseconds.
constexpr int NOTICE_TIME = 4000;

// Eight bytes are enough, since the PNG signature, the longest of the three, has eight. A shorter
// or empty file matches nothing and so gives an empty format.
QByteArray formatOf(const QByteArray& start) {
    if (start.startsWith("\xFF\xD8\xFF")) return "jpeg";
    if (start.startsWith("\x89PNG\r\n\x1A\n")) return "png";
    if (start.startsWith("GIF8")) return "gif";
    return {};
}

QImage readPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Peeking leaves the file at its start, where the reader below must begin. A plain read would
    // cost it the signature.
    const QByteArray format = formatOf(file.peek(8));
    if (format.isEmpty()) return {};
    // Told the format, so that it never guesses one from the content.
    QImageReader reader(&file, format);
    // A photo's turn may be stored beside its pixels. It is applied here, because the bare image
    // that goes to the clipboard carries no such note.
    reader.setAutoTransform(true);
    return reader.read();
}

/// Whether a clipboard that other programs read is there at all.
bool hasSharedClipboard() {
    // These two Qt platforms have no desktop behind them, so a copy would appear to work yet reach
    // no other program.
    return QGuiApplication::platformName() != "offscreen" && QGuiApplication::platformName() != "minimal";
}

}  // namespace

std::string pictureFormat(const Path& file) {
    QFile opened(QFile::decodeName(file.c_str()));
    if (!opened.open(QIODevice::ReadOnly)) return {};
    return formatOf(opened.read(8)).toStdString();
}

Result<void> copyPicture(const Path& file) {
    if (!hasSharedClipboard()) return Error{ErrorCode::Unavailable, "there is no clipboard"};
    // The path also goes out as a file address, which another program with another working folder
    // must be able to open.
    const QString path = QFile::decodeName(std::filesystem::absolute(file).c_str());
    const QImage picture = readPicture(path);
    if (picture.isNull()) return Error{ErrorCode::Invalid, file.filename().string() + " cannot be read"};

    auto data = std::make_unique<QMimeData>();
    data->setImageData(picture);
    const QUrl address = QUrl::fromLocalFile(path);
    data->setUrls({address});
    // File managers paste a file from this form.
    data->setData("x-special/gnome-copied-files", "copy\n" + address.toEncoded());
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard takes ownership of the data, hence the release. `data` is null from here on.
    clipboard->setMimeData(data.release(), QClipboard::Clipboard);
    // Setting the data reports no failure of its own; owning the clipboard afterwards is the sign
    // that it worked.
    if (!clipboard->ownsClipboard()) return Error{ErrorCode::Unavailable, "the clipboard could not be taken"};
    return {};
}

Result<void> copyText(const std::string& text) {
    if (!hasSharedClipboard()) return Error{ErrorCode::Unavailable, "there is no clipboard"};
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
    if (!clipboard->ownsClipboard()) return Error{ErrorCode::Unavailable, "the clipboard could not be taken"};
    return {};
}

Result<void> notify(const std::string& summary) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names) return Error{ErrorCode::Unavailable, "there is no session bus"};
    // A notification service may start only when it is first called.
    const bool running = names->isServiceRegistered(NOTIFICATIONS).value();
    if (!running && !names->activatableServiceNames().value().contains(NOTIFICATIONS))
        return Error{ErrorCode::Unavailable, "no notification service runs"};

    QDBusMessage notice =
        QDBusMessage::createMethodCall(NOTIFICATIONS, "/org/freedesktop/Notifications", NOTIFICATIONS, "Notify");
    const QString icon = QFile::decodeName((folders().app / "icon.png").c_str());
    // The order and types of these arguments are the service's call signature. The `0u` must stay
    // unsigned, and means that no earlier notice is replaced.
    notice << QString("Varnelt") << 0u << icon << QString::fromStdString(summary) << QString() << QStringList()
           << QVariantMap() << NOTICE_TIME;
    // Nobody waits for the answer: the notice is the whole of it.
    if (!bus.send(notice)) return Error{ErrorCode::Unavailable, "the notification could not be sent"};
    // Success means that the message was handed to the bus, not that the notice was shown.
    return {};
}

}  // namespace varnelt::inline platform::desktop_share
