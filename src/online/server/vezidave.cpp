/*
 * Takes one request from `load` to its callback, fetching an access token on the way when the
 * request needs one and none is held. `send` gives the built request to the file loader, whose
 * events come back through `loaderComplete` or `failCurrent`, and both end in `answer`. A rejected
 * token sends the same request round again through `fetchToken` and `tokenArrived`. `request_` is
 * the pivot: it is null once the request is answered or cancelled, and late arrivals check it.
 */
#include "online/server/vezidave.h"

#include "online/cache/gallery_file_loader.h"
#include "platform/host/services.h"
#include "platform/time/event_loop.h"

namespace varnelt::online {
namespace {

constexpr std::string_view TOKEN_KEY = "accessToken";
constexpr std::string_view INVALID_TOKEN = "invalid_token";

}  // namespace

VEZidave::VEZidave() : token_(store_.readString(TOKEN_KEY)), loader_(std::make_shared<GalleryFileLoader>()) {
    listen(*loader_, COMPLETE, [this] { loaderComplete(); });
    listen(*loader_, GalleryFileLoader::IO_ERROR, [this](const Error& error) { failCurrent({}, refusalOf(error)); });
}

VEZidave::~VEZidave() {
    loader_->destroy();
}

void VEZidave::load(std::shared_ptr<QVRequest> request, OnResponse onResponse, bool forceLoad) {
    if (loading_) loader_->stop();
    loading_ = false;
    request_ = std::move(request);
    onResponse_ = std::move(onResponse);
    forceLoad_ = forceLoad;
    renewals_ = 0;
    if (!request_->requiresAccessToken()) return send();
    // If a token is already on its way, `fetchToken` returns at once, and `tokenArrived` sends
    // whichever request is current by then.
    if (token_.empty()) return fetchToken();
    request_->setAccessToken(token_);
    send();
}

void VEZidave::cancel() {
    request_ = nullptr;
    onResponse_ = {};
    if (std::exchange(loading_, false)) loader_->stop();
}

void VEZidave::send() {
    loading_ = true;
    Result<HttpRequest> built = request_->build();
    if (!built) {
        // Later, as every answer comes.
        return loop().post(Callback<>(pending([this, request = request_] {
            // The captured pointer keeps the old request alive, so its address cannot be reused,
            // and a request that replaced it meanwhile does not get this failure.
            if (request == request_) failCurrent();
        })));
    }
    if (request_->requiresCaching) {
        loader_->load(request_->cacheFileType, std::move(*built), request_->cacheFilename, forceLoad_);
    } else {
        loader_->loadRequest(std::move(*built));
    }
}

void VEZidave::fetchToken() {
    if (fetchingToken_) return;
    fetchingToken_ = true;
    Result<HttpRequest> built = ClientTokentRequest().build();
    const Callback<Result<HttpResponse>> arrived =
        pending([this](Result<HttpResponse> answer) { tokenArrived(std::move(answer)); });
    if (!built) return loop().post(arrived, Result<HttpResponse>(built.error()));
    if (!host().http) return loop().post(arrived, Result<HttpResponse>(Error{ErrorCode::Unavailable, "No network"}));
    host().http->send(std::move(*built), arrived);
}

void VEZidave::tokenArrived(Result<HttpResponse> answer) {
    // Cleared first, since the failure answer below may lead its receiver to load again, which
    // needs a new token fetch.
    fetchingToken_ = false;
    std::shared_ptr<QVResponse> read;
    if (answer && answer->successful()) read = readResponse(ResponseClass::ClientToken, answer->body, {});
    const auto* response = dynamic_cast<const ClientTokenResponse*>(read.get());
    // A token answer without a token is a failure too: storing it would only make every request fail.
    if (!response || response->error || response->token.empty()) {
        if (request_) failCurrent({}, answer ? std::string() : refusalOf(answer.error()));
        return;
    }
    token_ = response->token;
    store_.put(TOKEN_KEY, token_);
    // The token is kept even if the request was cancelled. A request that needs no token was
    // already sent by `load` and must not go twice.
    if (!request_ || !request_->requiresAccessToken()) return;
    request_->setAccessToken(token_);
    send();
}

void VEZidave::loaderComplete() {
    if (!request_) return;
    const ResponseClass kind = request_->responseClass();
    const Bytes& body = loader_->data();
    const int status = loader_->status();
    if (!readsJson(kind) && (status == 400 || status == 401)) {
        // The service's error, not a picture.
        const std::string error = serviceError(body);
        if (renews(error)) return;
        return failCurrent(error);
    }
    auto response = readResponse(kind, body, serverRoot());
    if (!response) return failCurrent();
    if (response->error && renews(response->errorMessage)) return;
    answer(std::move(response));
}

bool VEZidave::renews(const std::string& errorMessage) {
    // With one renewal allowed, the first "invalid_token" finds 0 and raises it to 1; a second
    // finds 1 and is passed on. `request_` stays set, so `tokenArrived` can send it again.
    if (errorMessage != INVALID_TOKEN || renewals_ >= MAX_RENEWALS) return false;
    ++renewals_;
    token_.clear();
    fetchToken();
    return true;
}

void VEZidave::failCurrent(std::string errorMessage, std::string refusal) {
    if (!request_) return;
    answer(failedResponse(request_->responseClass(), std::move(errorMessage), std::move(refusal)));
}

void VEZidave::answer(ResponsePtr response) {
    // The state is emptied before the callback, which may load the next request at once; the local
    // pointer keeps the old one for `clear`. `request_` must not be null here, which both callers
    // check.
    const auto request = std::exchange(request_, nullptr);
    const OnResponse done = std::exchange(onResponse_, {});
    loading_ = false;
    done(std::move(response));
    request->clear();
}

}  // namespace varnelt::online
