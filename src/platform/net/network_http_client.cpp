/*
 * Sends HTTP requests from a thread of its own and hands each result to the event loop of the
 * caller. NetworkHttpClient::send numbers a request, registers its callback with the loop and
 * posts it to the Exchange, which lives on the network thread and keeps one Transfer for each
 * number. The reply's signals then drive the transfer: sizes are checked as headers and bytes
 * arrive, and finish either sends the request on to a redirect's target or removes the transfer
 * and answers. Cancelling goes through Link, which can outlive the client. Within the Exchange
 * there is no locking, because all its work runs on that one thread.
 */
#include "platform/net/network_http_client.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QThread>
#include <QUrl>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/core/bounds.h"
#include "platform/core/trace.h"
#include "platform/net/web_address.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

constexpr int MAX_REDIRECTS = bounds::HTTP_REDIRECTS;

using Answer = std::function<void(Result<HttpResponse>)>;

/// The authorities that the system trusts, and those of the file that SSL_CERT_FILE names, as OpenSSL's own programs
/// take it; Qt reads only the system's.
QSslConfiguration trustedAuthorities() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) {
        const QList<QSslCertificate> named = QSslCertificate::fromPath(QFile::decodeName(file), QSsl::Pem);
        // The named certificates are added to the default ones, not put in their place; a file
        // without any changes nothing.
        if (!named.isEmpty()) configuration.addCaCertificates(named);
    }
    return configuration;
}

bool isRedirect(int status) {
    // Other statuses of the 300s, such as 304, go to the caller as ordinary answers.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

/// Our own words: Qt's would name the address, and with it whatever its query carries.
std::string describe(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError: return "The server refused the connection";
        case QNetworkReply::RemoteHostClosedError: return "The server closed the connection";
        case QNetworkReply::HostNotFoundError: return "The server's name is unknown";
        case QNetworkReply::TimeoutError:
        // Qt reports an expired transfer timeout as a cancelled operation. Our own aborts set
        // `failure` first, and so are never worded here.
        case QNetworkReply::OperationCanceledError: return "The server did not answer in time";
        default: return "No answer came from the server";
    }
}

/// "https://host:port": where a request went, without anything that it carried.
std::string originText(const std::string& url) {
    const auto origin = originOf(url);
    if (!origin) return "the server";
    const bool bracketed = origin->host.find(':') != std::string::npos;
    const bool usualPort = origin->port == (origin->scheme == "https" ? 443 : 80);
    return origin->scheme + "://" + (bracketed ? "[" + origin->host + "]" : origin->host) +
           (usualPort ? std::string() : ":" + std::to_string(origin->port));
}

/// One request on the wire, seen from the network's thread.
struct Transfer {
    HttpRequest request;
    Answer answer;
    // Null before the first send and while finish is taking the reply apart.
    QNetworkReply* reply = nullptr;
    // Counted over the whole chain of redirects, not for each hop.
    int redirects = 0;
    Bytes body;
    // Must be set before the reply is aborted: abort() emits finished at once, and finish reads
    // this to choose the answer.
    std::optional<Error> failure;  ///< Ours, when we stopped the transfer.
    /// What the verification of the peer's certificate found, when it failed.
    std::string certificateProblems;
};

/// Lives on the network's thread, and is only called there.
class Exchange final : public QObject {
public:
    void start(std::uint64_t id, HttpRequest request, Answer answer) {
        auto transfer =
            std::make_unique<Transfer>(Transfer{.request = std::move(request), .answer = std::move(answer)});
        // Nothing has been stored yet, so this answer is the only trace of the request. Later
        // steps rely on the check and use the URL's origin without asking again.
        if (!address(transfer->request)) {
            return transfer->answer(Error{ErrorCode::Invalid, "Not a web address"});
        }
        // The query is part of the address from now on, so that a redirect can replace it.
        if (transfer->request.method == HttpMethod::Get && !transfer->request.variables.empty()) {
            std::string& url = transfer->request.url;
            // An address that already has a query is extended: "?a=1" with b=2 becomes "?a=1&b=2".
            url += (url.find('?') == std::string::npos ? '?' : '&') + formEncoded(transfer->request.variables);
            transfer->request.variables.clear();
        }
        Transfer& placed = *transfers_.emplace(id, std::move(transfer)).first->second;
        send(id, placed);
    }

    void abort(std::uint64_t id) {
        const auto found = transfers_.find(id);
        // The transfer may have been answered before the cancellation reached this thread.
        if (found == transfers_.end()) return;
        found->second->failure = Error{ErrorCode::Network, "Cancelled"};
        // This can run finish, which removes the transfer, so `found` must not be used afterwards.
        if (found->second->reply) found->second->reply->abort();
    }

    ~Exchange() override {
        for (auto& [id, transfer] : transfers_) {
            transfer->failure = Error{ErrorCode::Network, "Cancelled"};
            // Without this, abort() would call finish, which takes the transfer out of the map
            // that this loop is walking.
            if (transfer->reply) transfer->reply->disconnect(this);
            if (transfer->reply) transfer->reply->abort();
            // Whoever still waits gets an answer, even when the client goes away first.
            transfer->answer(*transfer->failure);
        }
    }

private:
    static std::optional<QUrl> address(const HttpRequest& request) {
        if (!originOf(request.url)) return std::nullopt;
        return QUrl(QString::fromStdString(request.url), QUrl::StrictMode);
    }

    QNetworkAccessManager& manager() {
        // Made at first use, because the Exchange is constructed on the client's thread and the
        // manager must belong to the thread that uses it.
        if (!manager_) {
            manager_ = std::make_unique<QNetworkAccessManager>();
            // Qt then hands redirects to finish as plain replies, and redirect decides whether and
            // how to follow.
            manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        }
        return *manager_;
    }

    // Runs once for each hop, under the same id. The URL must have passed originOf, as start and
    // redirect see to, since the address is used unchecked.
    void send(std::uint64_t id, Transfer& transfer) {
        const HttpRequest& request = transfer.request;
        QNetworkRequest wire(*address(request));
        // Built at the first request and kept for the life of the process, so a later change of
        // the environment has no effect.
        static const QSslConfiguration TRUSTED = trustedAuthorities();
        wire.setSslConfiguration(TRUSTED);
        // Set on each wire request, so every redirect starts with the full time again.
        wire.setTransferTimeout(
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(request.timeout).count()));
        wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        // Bodies come as they are, so that the bound on their size is the bound on what is held: Qt would inflate a
        // compressed one out of sight.
        wire.setRawHeader("Accept-Encoding", "identity");
        for (const auto& [name, value] : request.headers) {
            wire.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        }
        if (request.method == HttpMethod::Post) {
            // Set after the caller's headers, so that the type always matches the form encoded
            // below.
            wire.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            transfer.reply = manager().post(wire, QByteArray::fromStdString(formEncoded(request.variables)));
        } else {
            transfer.reply = manager().get(wire);
        }
        // What came with a redirect must not stand before the next answer's body or count towards
        // its size.
        transfer.body.clear();
        QNetworkReply* reply = transfer.reply;
        // The handlers carry the id and look the transfer up each time, since it may be gone when
        // a signal arrives.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, this, [this, id] { checkDeclaredSize(id); });
        QObject::connect(reply, &QIODevice::readyRead, this, [this, id] { take(id); });
        QObject::connect(reply, &QNetworkReply::finished, this, [this, id] { finish(id); });
        // The connection is refused all the same, since nothing ignores the errors; they are only kept for the trace.
        QObject::connect(reply, &QNetworkReply::sslErrors, this, [this, id](const QList<QSslError>& errors) {
            if (Transfer* transfer = find(id)) {
                for (const QSslError& error : errors) {
                    if (!transfer->certificateProblems.empty()) transfer->certificateProblems += "; ";
                    transfer->certificateProblems += error.errorString().toStdString();
                }
            }
        });
    }

    Transfer* find(std::uint64_t id) {
        const auto found = transfers_.find(id);
        return found == transfers_.end() ? nullptr : found->second.get();
    }

    void refuseAsTooLarge(Transfer& transfer) {
        transfer.failure = Error{ErrorCode::TooLarge, "The answer is larger than allowed"};
        // finish may run inside this call and destroy `transfer`, so callers return without
        // touching it again.
        transfer.reply->abort();
    }

    void checkDeclaredSize(std::uint64_t id) {
        Transfer* transfer = find(id);
        if (!transfer || transfer->failure) return;
        const QVariant declared = transfer->reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses an answer by its header before the body is read. With a bound of 1000, a
        // declared 1000 passes and 1001 does not. Without a declared length, take alone keeps the
        // bound.
        if (declared.isValid() && declared.toULongLong() > transfer->request.maxBodySize) refuseAsTooLarge(*transfer);
    }

    void take(std::uint64_t id) {
        Transfer* transfer = find(id);
        if (!transfer || transfer->failure) return;
        const QByteArray arrived = transfer->reply->readAll();
        // Checked before appending, so the body never grows past the bound: 900 bytes held and 200
        // arriving are refused when 1000 are allowed.
        if (transfer->body.size() + arrived.size() > transfer->request.maxBodySize) return refuseAsTooLarge(*transfer);
        const auto* bytes = reinterpret_cast<const std::byte*>(arrived.constData());
        transfer->body.insert(transfer->body.end(), bytes, bytes + arrived.size());
    }

    void finish(std::uint64_t id) {
        Transfer* transfer = find(id);
        if (!transfer) return;
        QNetworkReply* reply = std::exchange(transfer->reply, nullptr);
        // The reply is emitting the signal that led here, so it cannot be deleted on the spot. It
        // stays usable for the rest of this function.
        reply->deleteLater();
        if (!transfer->failure) {
            // Bytes may still wait unread. take needs the reply in its place to read them, and may
            // set `failure` if they are too many.
            transfer->reply = reply;
            take(id);
            transfer->reply = nullptr;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // When redirect returns false it has set `failure`, which is answered below.
        if (!transfer->failure && isRedirect(status) && redirect(*transfer, *reply)) return send(id, *transfer);

        // Taken out before answering, so that a cancellation or a late signal finds nothing and no
        // second answer is given; `node` keeps the transfer alive until the end.
        const auto node = transfers_.extract(id);
        if (transfer->failure) return transfer->answer(*transfer->failure);
        // The status is 0 when no HTTP answer came. With a status, Qt's error is left aside: a 404
        // reaches the caller as a response, not as a failure.
        if (status <= 0 && reply->error() == QNetworkReply::SslHandshakeFailedError)
            return refuseCertificate(*transfer);
        if (status <= 0) return transfer->answer(Error{ErrorCode::Network, describe(reply->error())});
        transfer->answer(HttpResponse{status, std::move(transfer->body)});
    }

    /// The user is told which address; the trace also says why, which only the origin is named beside.
    static void refuseCertificate(Transfer& transfer) {
        const std::string origin = originText(transfer.request.url);
        const std::string problems =
            transfer.certificateProblems.empty() ? "the handshake failed" : transfer.certificateProblems;
        trace("The certificate of " + origin + " was refused: " + problems);
        transfer.answer(
            Error{ErrorCode::Untrusted, "The secure connection to " + origin + " was refused for its certificate"});
    }

    /// Points the transfer at where the server sent it, or answers why not.
    bool redirect(Transfer& transfer, QNetworkReply& reply) {
        const QUrl target = reply.url().resolved(QUrl(QString::fromUtf8(reply.rawHeader("Location"))));
        const auto from = originOf(transfer.request.url);
        const auto to = originOf(target.toString(QUrl::FullyEncoded).toStdString());
        // As many redirects as the bound are followed and the next is refused. Going from http to
        // https is allowed, the way back is not.
        if (!to || ++transfer.redirects > MAX_REDIRECTS || (from->scheme == "https" && to->scheme != "https")) {
            transfer.failure = Error{ErrorCode::Network, "The server sent the request where it may not go"};
            return false;
        }
        // The Authorization header was meant for the old origin. Header names are compared without
        // regard to case, as HTTP treats them.
        if (*to != *from) {
            std::erase_if(transfer.request.headers, [](const auto& header) {
                return QByteArray::fromStdString(header.first).compare("Authorization", Qt::CaseInsensitive) == 0;
            });
        }
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A POST answered with 301, 302 or 303 goes on as a GET without its form, as browsers do;
        // after 307 or 308 it is posted again with the same fields.
        if (status == 303 || ((status == 301 || status == 302) && transfer.request.method == HttpMethod::Post)) {
            transfer.request.method = HttpMethod::Get;
            transfer.request.variables.clear();
        }
        transfer.request.url = target.toString(QUrl::FullyEncoded).toStdString();
        return true;
    }

    std::unique_ptr<QNetworkAccessManager> manager_;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

/// The client's link to its thread, which an abandoned request may still follow after the client has gone.
struct Link {
    // Held while posting, so that the client's destructor cannot clear the pointer and destroy the
    // Exchange between the check and the post.
    std::mutex mutex;
    Exchange* exchange = nullptr;

    void call(std::function<void(Exchange&)> function) {
        const std::lock_guard lock(mutex);
        if (!exchange) return;
        // The Exchange is also the call's context: Qt drops the queued call if it is destroyed
        // first, so the captured pointer is not used after that.
        QMetaObject::invokeMethod(
            exchange, [exchange = exchange, function = std::move(function)] { function(*exchange); },
            Qt::QueuedConnection);
    }
};

class NetworkHttpClient final : public HttpClient {
public:
    NetworkHttpClient() {
        thread_.setObjectName("varnelt-network");
        thread_.start();
        exchange_ = std::make_unique<Exchange>();
        // From here on, calls queued for the Exchange run on the network thread.
        exchange_->moveToThread(&thread_);
        link_->exchange = exchange_.get();
    }

    ~NetworkHttpClient() override {
        {
            const std::lock_guard lock(link_->mutex);
            // Cancellations that come after this do nothing.
            link_->exchange = nullptr;
        }
        // The Exchange is destroyed on its own thread, where its manager and replies live.
        // Requests queued earlier are started first, and then answered as cancelled. The call
        // blocks until that is done, so the client must not be destroyed on the network thread,
        // which would wait for itself.
        QMetaObject::invokeMethod(
            exchange_.get(), [this] { exchange_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        // A QThread must not be destroyed while it runs.
        thread_.wait();
    }

    void send(HttpRequest request, Callback<Result<HttpResponse>> done) override {
        // The counter has no lock, so calls of send on one client must not overlap.
        const std::uint64_t id = ++lastId_;
        Exchange* exchange = exchange_.get();
        // The cancelling function holds the Link, not the client, so it may be called after the
        // client is gone.
        Answer answer = loop().expect(
            std::move(done), [link = link_, id] { link->call([id](Exchange& exchange) { exchange.abort(id); }); });
        QMetaObject::invokeMethod(
            exchange,
            [exchange, id, request = std::move(request), answer = std::move(answer)]() mutable {
                exchange->start(id, std::move(request), std::move(answer));
            },
            Qt::QueuedConnection);
    }

private:
    QThread thread_;
    std::unique_ptr<Exchange> exchange_;
    std::shared_ptr<Link> link_ = std::make_shared<Link>();
    std::uint64_t lastId_ = 0;
};

bool keptAsIs(char letter) {
    // Written as plain ranges because isalnum would depend on the locale.
    const bool alphanumeric =
        (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9');
    return alphanumeric || letter == '*' || letter == '-' || letter == '.' || letter == '_';
}

}  // namespace

std::shared_ptr<HttpClient> makeNetworkHttpClient() {
    return std::make_shared<NetworkHttpClient>();
}

// Serves both the query of a GET and the body of a POST. The field q with the value "a b&c"
// becomes "q=a+b%26c", and no fields give an empty string.
std::string formEncoded(const HttpFields& fields) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    const auto append = [&](std::string_view text) {
        for (const char letter : text) {
            // Unsigned, since a negative char would index outside HEX; the byte 0xC3 becomes
            // "%C3".
            const auto byte = static_cast<unsigned char>(letter);
            if (keptAsIs(letter)) {
                encoded += letter;
            } else if (letter == ' ') {
                encoded += '+';
            } else {
                encoded += {'%', HEX[byte >> 4], HEX[byte & 15]};
            }
        }
    };
    for (const auto& [name, value] : fields) {
        // After the first field there is at least a "=", so this separates fields correctly even
        // when a name and its value are empty.
        if (!encoded.empty()) encoded += '&';
        append(name);
        encoded += '=';
        append(value);
    }
    return encoded;
}

}  // namespace varnelt::inline platform
