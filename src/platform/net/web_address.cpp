/*
 * Each question about an address goes through one strict parse, which settles whether it is a web
 * address at all before its parts are looked at.
 */
#include "platform/net/web_address.h"

#include <QUrl>

namespace varnelt::inline platform {
namespace {

std::optional<QUrl> webAddress(std::string_view url) {
    const QUrl address(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    const bool web = address.scheme() == "http" || address.scheme() == "https";
    if (!address.isValid() || !web || address.host().isEmpty() || !address.userInfo().isEmpty()) return std::nullopt;
    return address;
}

}  // namespace

std::optional<Origin> originOf(std::string_view url) {
    const auto address = webAddress(url);
    if (!address) return std::nullopt;
    const int port = address->port(address->scheme() == "https" ? 443 : 80);
    return Origin{address->scheme().toStdString(), address->host().toLower().toStdString(), port};
}

bool isOriginOnly(std::string_view url) {
    const auto address = webAddress(url);
    return address && address->path().isEmpty() && !address->hasQuery() && !address->hasFragment();
}

}  // namespace varnelt::inline platform
