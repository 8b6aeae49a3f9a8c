#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/result.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// Named settings in the storage folder. A store whose file is missing or damaged starts empty.
/// It reads its file once, so keep one store for each name.
class KeyValueStore {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    explicit KeyValueStore(std::string name);

    std::optional<Value> get(std::string_view key) const;
    /// On disk before it returns. After a failure the value holds for this run, and the file is as it was.
    Result<void> put(std::string_view key, Value value);
    /// Secrets included.
    Result<void> clear();

    /// Secrets go to the host's keyring and never to the file, which only records that there is one: the keyring is
    /// not touched until a secret has been stored. Without a keyring they last for this run.
    std::optional<std::string> getSecret(std::string_view key);
    /// Fails where the file, which records where the secret went, cannot be written; the secret holds for this run.
    Result<void> putSecret(std::string_view key, const std::string& secret);

private:
    Result<void> save() const;
    std::string keyringKey(std::string_view key) const;

    std::string name_;
    Path file_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> keysInKeyring_;
};

}  // namespace varnelt::inline platform
