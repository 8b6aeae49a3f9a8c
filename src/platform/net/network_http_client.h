#pragma once

#include <memory>

#include "platform/host/http_client.h"

namespace varnelt::inline platform {

/// HTTP and HTTPS on a thread of its own, with the host's trusted certificates: a peer that fails verification gets no
/// request. Redirects are followed a few times, never from HTTPS down to HTTP, and "Authorization" is dropped at one
/// that leads to another origin. Nothing of a request is traced.
std::shared_ptr<HttpClient> makeNetworkHttpClient();

/// `fields` in the encoding of HTML forms, for a query or a form body.
std::string formEncoded(const HttpFields& fields);

}  // namespace varnelt::inline platform
