#pragma once

#include <functional>
#include <memory>

#include "platform/host/http_client.h"
#include "platform/host/services.h"
#include "platform/host/social_extension.h"

namespace varnelt::inline platform {

/// The social service as a desktop program reaches it: the login in the user's browser (an implicit grant whose
/// redirect is caught on the loopback address, with a `state` of its own that the answer must carry back), and Graph
/// requests over HTTPS with the token that the login gave. The token lasts for the run.
/// `http` is asked for the client at each request, so that one may come later.
std::shared_ptr<SocialExtension> makeBrowserSocial(std::shared_ptr<Launcher> browser,
                                                   std::function<std::shared_ptr<HttpClient>()> http);

}  // namespace varnelt::inline platform
