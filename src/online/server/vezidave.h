#pragma once

#include <memory>
#include <string>

#include "context/stores/shared_storage.h"
#include "online/api/offline.h"
#include "online/api/requests.h"
#include "online/api/responses.h"
#include "platform/core/object.h"
#include "platform/host/http_client.h"

namespace varnelt::online {

class GalleryFileLoader;

using ResponsePtr = std::shared_ptr<const QVResponse>;

/// The request engine of the online gallery: one request at a time, with an access token that it fetches when there is
/// none, keeps across runs and renews once when the service rejects it.
///
/// Every request that is not abandoned is answered exactly once, later, with its answer class: a failure as an answer
/// with `error` set. Nothing of a request, its token or the client's secret is logged.
class VEZidave final : public Object {
public:
    using OnResponse = Callback<ResponsePtr>;

    /// Renewals of the token for one request, after which its "invalid_token" answer goes to the caller.
    static constexpr int MAX_RENEWALS = 1;

    /// The developer's switch: while it is on, the meme listing is read from the offline folder (see `offline.h`).
    /// It is a setting, off by default.
    static bool workOffline() { return offlineSwitch(); }

    /// Reads the stored token.
    VEZidave();
    ~VEZidave() override;

    /// Makes `request` the current one. An earlier request is abandoned: its caller never hears again.
    void load(std::shared_ptr<QVRequest> request, OnResponse onResponse, bool forceLoad = false);
    /// Forgets the current request. A token fetch under way goes on, and its token is kept.
    void cancel();

    bool loading() const { return loading_; }
    bool fetchingToken() const { return fetchingToken_; }

private:
    void send();
    void fetchToken();
    void tokenArrived(Result<HttpResponse> answer);
    void loaderComplete();
    void failCurrent(std::string errorMessage = {}, std::string refusal = {});
    void answer(ResponsePtr response);
    /// Whether the answer asks for a new token, and one may still be fetched for this request.
    bool renews(const std::string& errorMessage);

    context::SharedStorage store_{"server"};
    std::string token_;
    std::shared_ptr<QVRequest> request_;
    OnResponse onResponse_;
    bool forceLoad_ = false;
    bool loading_ = false;
    bool fetchingToken_ = false;
    int renewals_ = 0;
    std::shared_ptr<GalleryFileLoader> loader_;
};

}  // namespace varnelt::online
