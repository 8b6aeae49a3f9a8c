#pragma once

#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {

/// Shows a service's login page, and sees where the login sends the user back to. Releasing it closes it.
class WebView : public Object {
public:
    /// A page has loaded; `location()` says which.
    static constexpr Event<> PAGE_LOADED{"pageLoaded"};
    static constexpr Event<Error> LOAD_FAILED{"loadFailed"};

    /// In stage coordinates. Touches inside do not reach what lies under it.
    virtual void setViewport(const Rect& viewport) = 0;
    /// The address that a login must redirect to for this view to see the outcome: the one that it was opened with,
    /// with the port that it took.
    virtual std::string redirectUrl() const = 0;
    /// Web addresses only. One of the two events follows later.
    virtual void load(const std::string& url) = 0;
    /// The current address, with its fragment. It may hold a secret.
    virtual std::string location() const = 0;
};

class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    /// A view that sees arrivals at `redirectUrl`. On this host that is a loopback address,
    /// "http://127.0.0.1:PORT/PATH", where port 0 takes a free one; any other fails with `ErrorCode::Invalid`.
    virtual Result<std::shared_ptr<WebView>> open(const std::string& redirectUrl) = 0;
};

}  // namespace varnelt::inline platform
