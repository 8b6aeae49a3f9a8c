#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/host/http_client.h"

namespace varnelt::inline platform {

enum class LoginOutcome { LoggedIn, LoggedOut, Cancelled, Failed };

/// Facebook's login and Graph requests. It keeps the user's token to itself.
class SocialExtension : public Object {
public:
    /// Answers `login`, and also comes unasked when the service ends the user's login.
    static constexpr Event<LoginOutcome> LOGIN_CHANGED{"loginChanged"};

    /// Before it, nobody is logged in and every login and request fails.
    virtual void initialise(const std::string& applicationId) = 0;
    virtual bool loggedIn() const = 0;
    /// `readPermissions` are separated by commas.
    virtual void login(const std::string& readPermissions) = 0;
    /// Answers later, with the JSON text of the reply to this very request.
    virtual void graphRequest(const std::string& path, HttpMethod method, HttpFields parameters,
                              Callback<Result<std::string>> done) = 0;
};

}  // namespace varnelt::inline platform
