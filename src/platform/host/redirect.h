#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/result.h"
#include "platform/host/http_client.h"

namespace varnelt::inline platform {

/// Where a login sent the browser back to.
struct Redirect {
    /// The whole address, fragment included. It may hold a secret.
    std::string location;
    /// The query's parameters and then the fragment's, decoded.
    HttpFields parameters;

    /// The first parameter of that name.
    std::optional<std::string> parameter(std::string_view name) const;
};

/// `location` as a redirect to `expected`: scheme, host, port and path must be the same, exactly; the query and the
/// fragment are read as parameters. None for any other address.
std::optional<Redirect> matchRedirect(std::string_view expected, std::string_view location);

/// Whether a catcher can listen at `url`: "http://127.0.0.1:PORT/PATH" or "http://localhost:PORT/PATH", with nothing
/// more.
bool isLoopbackRedirect(std::string_view url);

/// A fresh value for a login's `state`, which nobody can guess: 32 hexadecimal digits.
std::string randomState();

/// Waits on this machine's loopback address for the browser that a login sends back, and hands over the address that
/// it arrived at, fragment included, as desktop programs do. A browser never sends the fragment to a server, so the
/// page served at the redirect posts its own address back. Nothing but the exact path is answered.
class RedirectCatcher final : public Object {
public:
    /// `redirectUrl` is "http://127.0.0.1:PORT/PATH" or "http://localhost:PORT/PATH"; port 0 takes a free one.
    static Result<std::shared_ptr<RedirectCatcher>> listen(const std::string& redirectUrl);
    /// Stops listening and closes what is open.
    ~RedirectCatcher() override;

    /// The address to redirect to, with the port that was taken.
    std::string redirectUrl() const;
    /// Each arrival at the redirect, later, for as long as the catcher lives.
    void onArrival(Callback<Redirect> arrived);

    struct State;

private:
    RedirectCatcher();

    std::unique_ptr<State> state_;
};

}  // namespace varnelt::inline platform
