#pragma once

#include <memory>

#include "platform/host/services.h"
#include "platform/host/web_view.h"

namespace varnelt::inline platform {

/// Login pages in the user's own browser. The view's rectangle on the stage takes the touches and says to go on in
/// the browser; the redirect is caught on this machine's loopback address (see `RedirectCatcher`).
std::shared_ptr<WebViewFactory> makeBrowserWebViews(std::shared_ptr<Launcher> browser);

}  // namespace varnelt::inline platform
