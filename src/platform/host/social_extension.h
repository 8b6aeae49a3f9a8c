#pragma once

#include <optional>
#include <string>

#include "platform/core/object.h"
#include "platform/host/http_client.h"

namespace varnelt::inline platform {

enum class LoginOutcome { LoggedIn, LoggedOut, Cancelled, Failed };

/// Where the service is. They are settings of the build; nothing of them is built in.
struct SocialSettings {
    std::string applicationId;
    /// The service's login dialog, an HTTPS address.
    std::string loginPage;
    /// What Graph paths are relative to, an HTTPS address.
    std::string graphBase;
    /// Where the login sends the browser back to: a loopback address, as `WebViewFactory::open` takes.
    std::string redirectUrl;
};

/// What kept a login from starting, when it was the settings; the login then fails at once.
struct LoginRefusal {
    enum class Cause {
        NotSetUp,           ///< A setting is missing.
        InsecureLoginPage,  ///< The login page is not an HTTPS address.
        InsecureGraph,      ///< The Graph is not at an HTTPS address.
    };
    Cause cause = Cause::NotSetUp;
    /// The address that was refused; empty for `NotSetUp`.
    std::string address;
};

/// Facebook's login and Graph requests. It keeps the user's token to itself.
class SocialExtension : public Object {
public:
    /// Answers `login`, and also comes unasked when the service ends the user's login.
    static constexpr Event<LoginOutcome> LOGIN_CHANGED{"loginChanged"};

    /// Before it, nobody is logged in and every login and request fails.
    virtual void initialise(const SocialSettings& settings) = 0;
    virtual bool loggedIn() const = 0;
    /// `readPermissions` are separated by commas. `LOGIN_CHANGED` follows later, once. A login that is still open gives
    /// way to a new one.
    virtual void login(const std::string& readPermissions) = 0;
    /// Why the last login failed at once, when its settings were the reason; none after any other outcome.
    virtual std::optional<LoginRefusal> loginRefusal() const { return std::nullopt; }
    /// Gives up a login that is still open: no `LOGIN_CHANGED` follows for it, and an answer that comes later is not
    /// heard. Without one open, it does nothing.
    virtual void cancelLogin() = 0;
    /// Answers later, with the JSON text of the reply to this very request. `path` is relative to the Graph's address.
    virtual void graphRequest(const std::string& path, HttpMethod method, HttpFields parameters,
                              Callback<Result<std::string>> done) = 0;
};

}  // namespace varnelt::inline platform
