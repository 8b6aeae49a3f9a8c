#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/bytes.h"
#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/time/duration.h"

namespace varnelt::inline platform {

enum class HttpMethod { Get, Post };

/// Names and values in their order, not yet encoded.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    /// A web address; any other kind fails.
    std::string url;
    /// The query of a GET, added to what the address has; the form of a POST.
    HttpFields variables;
    /// "Authorization" never follows a redirect to another origin.
    HttpFields headers;
    /// How long the server may stay silent.
    Duration timeout = 30s;
    /// A longer body fails with `ErrorCode::TooLarge`.
    std::size_t maxBodySize = bounds::HTTP_BODY_BYTES;
};

struct HttpResponse {
    int status = 0;
    Bytes body;

    bool successful() const { return status >= 200 && status < 300; }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    /// Answers later. Any whole answer is a response, whatever its status; an error means that none came.
    /// Cancelling `done` drops the transfer.
    virtual void send(HttpRequest request, Callback<Result<HttpResponse>> done) = 0;
};

}  // namespace varnelt::inline platform
