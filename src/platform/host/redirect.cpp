/*
 * Catches the address to which a browser is sent at the end of a login, by serving it on this
 * machine. RedirectCatcher::listen opens the port, State::accept gathers one request per
 * connection, and State::answer checks it. A GET receives the relay page, whose script posts the
 * full address back, because a browser never sends the fragment to a server. The posted address
 * goes through matchRedirect, and the resulting Redirect reaches the callback through the event
 * loop.
 */
#include "platform/host/redirect.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <random>

#include "platform/core/bounds.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

constexpr qsizetype MAX_HEAD = bounds::REDIRECT_HEAD_BYTES;
constexpr qsizetype MAX_BODY = bounds::REDIRECT_BODY_BYTES;
constexpr int MAX_CONNECTIONS = bounds::REDIRECT_CONNECTIONS;
constexpr int SILENCE_MS = 10'000;

/// Posts the address that the browser shows back to the path that served it, then takes the secret out of the
/// browser's history.
constexpr const char* RELAY_PAGE = R"(<!doctype html>
<html><head><meta charset="utf-8"><meta name="referrer" content="no-referrer"><title>Varnelt</title></head>
<body style="font-family: sans-serif; text-align: center; margin-top: 20vh">
<p id="message">Returning to Varnelt&hellip;</p>
<script>
fetch(location.pathname, {method: "POST", headers: {"Content-Type": "text/plain"}, body: location.href,
                          cache: "no-store", referrerPolicy: "same-origin"})
  .then(answer => answer.ok ? "You can close this page and go back to Varnelt." : "Varnelt did not expect this page.")
  .catch(() => "Varnelt is no longer waiting for this page.")
  .then(text => {
    document.getElementById("message").textContent = text;
    history.replaceState(null, "", location.pathname);
  });
</script>
<noscript>Varnelt needs JavaScript on this page to finish the login.</noscript>
</body></html>
)";

int effectivePort(const QUrl& url) {
    return url.port(url.scheme() == "https" ? 443 : url.scheme() == "http" ? 80 : -1);
}

/// "a=1&b=x%20y" read as a form: "+" is a space.
void readParameters(const QString& encoded, HttpFields& into) {
    for (const QString& pair : encoded.split('&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf('=');
        const auto decoded = [](QString text) {
            // "+" is replaced before the percent signs are decoded, so that an encoded plus
            // survives: "a%2Bb+c" becomes "a+b c".
            return QUrl::fromPercentEncoding(text.replace('+', ' ').toUtf8()).toStdString();
        };
        // Only the first "=" divides: "a=b=c" gives "a" and "b=c", while "flag" alone gives the
        // name with an empty value.
        into.emplace_back(decoded(pair.left(equals < 0 ? pair.size() : equals)),
                          equals < 0 ? std::string() : decoded(pair.mid(equals + 1)));
    }
}

QString originOf(const QUrl& url) {
    return url.scheme() + "://" + url.host(QUrl::FullyEncoded) + ':' + QString::number(effectivePort(url));
}

// The expected address must be bare, since whatever stands in the query or fragment of an arrival
// is taken as its parameters.
bool isLoopback(const QUrl& url) {
    return url.scheme() == "http" && (url.host() == "127.0.0.1" || url.host() == "localhost") &&
           url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

}  // namespace

// With a repeated name the first one counts. matchRedirect reads the query before the fragment, so
// the query wins.
std::optional<std::string> Redirect::parameter(std::string_view name) const {
    for (const auto& [key, value] : parameters) {
        if (key == name) return value;
    }
    return std::nullopt;
}

std::optional<Redirect> matchRedirect(std::string_view expected, std::string_view location) {
    const QUrl want(QString::fromUtf8(expected.data(), static_cast<qsizetype>(expected.size())), QUrl::StrictMode);
    const QUrl came(QString::fromUtf8(location.data(), static_cast<qsizetype>(location.size())), QUrl::StrictMode);
    if (!want.isValid() || !came.isValid() || want.host().isEmpty()) return std::nullopt;
    const bool same = came.scheme() == want.scheme() && came.host() == want.host() &&
                      effectivePort(came) == effectivePort(want) && came.userInfo() == want.userInfo() &&
                      came.path(QUrl::FullyEncoded) == want.path(QUrl::FullyEncoded);
    if (!same) return std::nullopt;
    Redirect redirect{std::string(location), {}};
    // Passed on still encoded, so that a "%26" inside a value is not mistaken for the "&" between
    // pairs.
    readParameters(came.query(QUrl::FullyEncoded), redirect.parameters);
    readParameters(came.fragment(QUrl::FullyEncoded), redirect.parameters);
    return redirect;
}

bool isLoopbackRedirect(std::string_view url) {
    const QUrl address(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    return address.isValid() && isLoopback(address);
}

// Gives 32 hex digits of four bits each, 128 bits in all.
std::string randomState() {
    std::random_device entropy;
    std::string state;
    for (int i = 0; i < 32; ++i) state += "0123456789abcdef"[entropy() % 16];
    return state;
}

struct RedirectCatcher::State {
    QTcpServer server;
    // Set by listen once the port is known, and from then on with an explicit port and a path that
    // is not empty.
    QUrl redirect;
    Callback<Redirect> arrived;
    // Connections accepted and not yet disconnected; the ones turned away are not counted.
    int open = 0;

    void accept(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& head, const QByteArray& body);
};

namespace {

/// The value of the first header of that name, given in lower case.
std::optional<QByteArray> header(const QList<QByteArray>& lines, const QByteArray& name) {
    // The first line is the request itself and is skipped. Lines were split at "\n" only, so
    // trimming also removes the "\r" left at their ends.
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name) return line.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}

void reply(QTcpSocket* socket, int status, const char* reason, const char* type, const QByteArray& body) {
    QByteArray message = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    message += QByteArray("Content-Type: ") + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n" + body;
    socket->write(message);
    // Closes only after the written bytes have gone out. Each connection therefore carries a
    // single answer, as its "Connection: close" announces.
    socket->disconnectFromHost();
}

}  // namespace

void RedirectCatcher::State::accept(QTcpSocket* socket) {
    // Turned away before the count goes up and before any handler is connected, so nothing has to
    // be undone.
    if (open >= MAX_CONNECTIONS) {
        socket->abort();
        return socket->deleteLater();
    }
    ++open;
    // A child of the socket, so it ends with it. Arriving bytes do not restart it: the ten seconds
    // cover the whole connection.
    auto* silence = new QTimer(socket);
    silence->setSingleShot(true);
    QObject::connect(silence, &QTimer::timeout, socket, [socket] { socket->abort(); });
    silence->start(SILENCE_MS);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
        --open;
        socket->deleteLater();
    });
    // A request may come in several pieces, so the bytes are kept across calls. The handler shares
    // the buffer, which goes when the handler does.
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
        *received += socket->readAll();
        const qsizetype end = received->indexOf("\r\n\r\n");
        if (end < 0) {
            if (received->size() > MAX_HEAD) reply(socket, 431, "Request Header Fields Too Large", "text/plain", {});
            return;
        }
        const QByteArray head = received->left(end);
        qsizetype length = 0;
        if (const auto declared = header(head.split('\n'), "content-length")) {
            bool number = false;
            length = declared->toLongLong(&number);
            // A length that is no number, or is negative, is made one too large so that the next
            // check refuses it.
            if (!number || length < 0) length = MAX_BODY + 1;
        }
        if (length > MAX_BODY) return reply(socket, 413, "Content Too Large", "text/plain", {});
        // The 4 is the blank line's "\r\n\r\n". With the head ending at 100, 120 bytes received
        // and a length of 20, only 16 bytes of the body are here, so it waits.
        if (received->size() - end - 4 < length) return;
        // From here the request is complete. Bytes that come later must not have it answered a
        // second time.
        socket->disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        answer(socket, head, received->mid(end + 4, length));
    });
}

// The checks run from the request's shape to its content, and each failure replies and returns, so
// one request gets one answer.
void RedirectCatcher::State::answer(QTcpSocket* socket, const QByteArray& head, const QByteArray& body) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = lines.first().trimmed().split(' ');
    if (request.size() != 3) return reply(socket, 400, "Bad Request", "text/plain", {});
    const QByteArray& method = request[0];
    const qsizetype query = request[1].indexOf('?');
    const QByteArray path = query < 0 ? request[1] : request[1].left(query);
    // Both sides are compared in their encoded form. A browser's own extra requests, such as one
    // for /favicon.ico, end here.
    if (path != redirect.path(QUrl::FullyEncoded).toUtf8()) return reply(socket, 404, "Not Found", "text/plain", {});
    // A site whose name was made to point here cannot read or post as if it were us.
    const QByteArray host = redirect.authority(QUrl::FullyEncoded).toUtf8();
    if (const auto named = header(lines, "host"); named && *named != host) {
        return reply(socket, 421, "Misdirected Request", "text/plain", {});
    }
    // The query is not looked at yet: the page posts the whole address, which brings query and
    // fragment together.
    if (method == "GET") return reply(socket, 200, "OK", "text/html; charset=utf-8", RELAY_PAGE);
    if (method != "POST") return reply(socket, 405, "Method Not Allowed", "text/plain", {});

    // Pages of other sites may post here too; their browser says so, unless it hides the origin ("null"). The state
    // that the caller checks is what keeps those out.
    if (const auto origin = header(lines, "origin");
        origin && *origin != "null" && *origin != originOf(redirect).toUtf8()) {
        return reply(socket, 403, "Forbidden", "text/plain", {});
    }
    // The body is whatever was posted, so it has to match the expected address like any other
    // location.
    auto caught = matchRedirect(redirect.toString(QUrl::FullyEncoded).toStdString(), body.toStdString());
    if (!caught) return reply(socket, 400, "Bad Request", "text/plain", {});
    reply(socket, 200, "OK", "text/plain", "caught");
    // Posted rather than called, since the receiver may drop the catcher, and with it the socket
    // that is still being handled here.
    if (arrived.active()) loop().post(arrived, std::move(*caught));
}

RedirectCatcher::RedirectCatcher() : state_(std::make_unique<State>()) {}

RedirectCatcher::~RedirectCatcher() {
    // Connected sockets are children of the server. Their handlers are cut off first, so that
    // aborting them does not run code that changes this state while it is being torn down.
    for (QTcpSocket* socket : state_->server.findChildren<QTcpSocket*>()) {
        socket->disconnect();
        // An answer that is still on its way, such as the one to the arrival that ends a login, goes out first.
        socket->flush();
        socket->abort();
    }
    state_->server.close();
}

Result<std::shared_ptr<RedirectCatcher>> RedirectCatcher::listen(const std::string& redirectUrl) {
    QUrl redirect(QString::fromStdString(redirectUrl), QUrl::StrictMode);
    if (!redirect.isValid() || !isLoopback(redirect)) {
        return Error{ErrorCode::Invalid, "The login's redirect must be a plain address on this machine"};
    }
    const int port = redirect.port(80);
    if (port < 0 || port > 65535) return Error{ErrorCode::Invalid, "The login's redirect has no usable port"};
    std::shared_ptr<RedirectCatcher> catcher(new RedirectCatcher());
    State& state = *catcher->state_;
    // Bound to the IPv4 loopback address only, so other machines cannot connect.
    if (!state.server.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
        return Error{ErrorCode::Unavailable, "Port " + std::to_string(port) + " of this machine is taken"};
    }
    // A browser asks for "/" when the address has no path, and answer compares the two literally.
    if (redirect.path().isEmpty()) redirect.setPath("/");
    // Must follow the listening, which is when a port chosen by the system becomes known.
    redirect.setPort(state.server.serverPort());
    state.redirect = redirect;
    QObject::connect(&state.server, &QTcpServer::newConnection, &state.server, [&state] {
        while (QTcpSocket* socket = state.server.nextPendingConnection()) state.accept(socket);
    });
    return catcher;
}

// The address to give to the login service, rather than the one passed to listen, whose port and
// path may have been filled in.
std::string RedirectCatcher::redirectUrl() const {
    return state_->redirect.toString(QUrl::FullyEncoded).toStdString();
}

// Replaces any earlier callback, so only the latest is told of an arrival.
void RedirectCatcher::onArrival(Callback<Redirect> arrived) {
    state_->arrived = std::move(arrived);
}

}  // namespace varnelt::inline platform
