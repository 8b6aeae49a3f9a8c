/*
 * Keeps secrets in the desktop's keyring through libsecret's synchronous calls, which block the
 * calling thread; `ask` turns their GError into a `Result`.
 */
#include <libsecret/secret.h>

#include "platform/host/services.h"

namespace varnelt::inline platform {
namespace {

constexpr const char* KEY_ATTRIBUTE = "key";
// Store, lookup and erase must share this schema and attribute, since items are found by matching
// them.
constexpr SecretSchema SCHEMA{"varnelt.Secret", SECRET_SCHEMA_NONE, {{KEY_ATTRIBUTE, SECRET_SCHEMA_ATTRIBUTE_STRING}}};

/// Runs a call that reports a failure through its argument.
template <class Call>
Result<void> ask(Call call) {
    GError* reported = nullptr;
    call(&reported);
    // Owns the error from here, so it is freed after its message has been copied.
    const std::unique_ptr<GError, decltype(&g_error_free)> error(reported, &g_error_free);
    if (error) return Error{ErrorCode::Unavailable, std::string("keyring: ") + error->message};
    return {};
}

class DesktopKeyring final : public Keyring {
public:
    Result<std::optional<std::string>> lookup(const std::string& key) override {
        std::unique_ptr<gchar, decltype(&secret_password_free)> secret(nullptr, &secret_password_free);
        const auto asked = ask([&](GError** error) {
            secret.reset(secret_password_lookup_sync(&SCHEMA, nullptr, error, KEY_ATTRIBUTE, key.c_str(), nullptr));
        });
        // A null secret means either a failure or no such key, so the error is checked first; no
        // such key gives an empty optional.
        if (!asked) return asked.error();
        return secret ? std::optional<std::string>(secret.get()) : std::nullopt;
    }

    Result<void> store(const std::string& key, const std::string& secret) override {
        const std::string label = "Varnelt: " + key;
        return ask([&](GError** error) {
            secret_password_store_sync(&SCHEMA, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                       error, KEY_ATTRIBUTE, key.c_str(), nullptr);
        });
    }

    Result<void> erase(const std::string& key) override {
        // Clearing a key that is not there sets no error, so it counts as success.
        return ask([&](GError** error) {
            secret_password_clear_sync(&SCHEMA, nullptr, error, KEY_ATTRIBUTE, key.c_str(), nullptr);
        });
    }
};

}  // namespace

std::shared_ptr<Keyring> makeDesktopKeyring() {
    return std::make_shared<DesktopKeyring>();
}

}  // namespace varnelt::inline platform
