#pragma once

#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {

/// Shows a service's login page. Releasing it closes it.
class WebView : public Object {
public:
    /// A page has loaded; `location()` says which.
    static constexpr Event<> PAGE_LOADED{"pageLoaded"};
    static constexpr Event<Error> LOAD_FAILED{"loadFailed"};

    /// In stage coordinates. Touches inside do not reach what lies under it.
    virtual void setViewport(const Rect& viewport) = 0;
    /// The address that a login must redirect to for this view to see the outcome.
    virtual std::string redirectUrl() const = 0;
    /// Web addresses only. One of the two events follows later.
    virtual void load(const std::string& url) = 0;
    /// The current address, with its fragment. It may hold a secret.
    virtual std::string location() const = 0;
};

class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    virtual Result<std::shared_ptr<WebView>> open() = 0;
};

}  // namespace varnelt::inline platform
