#pragma once

#include <memory>

#include "platform/host/http_client.h"

namespace varnelt::inline platform {

/// HTTP and HTTPS on a thread of its own, with the host's trusted certificates: a peer that fails verification gets no
/// request, and the answer is `ErrorCode::Untrusted`, whose message names the origin; the trace tells why, beside the
/// origin. Redirects are followed a few times, never from HTTPS down to HTTP, and "Authorization" is dropped at one
/// that leads to another origin. Nothing else of a request is traced.
std::shared_ptr<HttpClient> makeNetworkHttpClient();

/// `fields` in the encoding of HTML forms, for a query or a form body.
std::string formEncoded(const HttpFields& fields);

}  // namespace varnelt::inline platform
