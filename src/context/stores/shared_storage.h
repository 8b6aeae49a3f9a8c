#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/scope.h"
#include "platform/storage/key_value_store.h"

namespace varnelt::context {

/// A named store of settings that lasts from run to run.
///
/// A key that was never written reads as the caller's default; one that holds another type reads as "", 0 or false.
/// The texts under "instagramToken" and "accessToken" are kept in the host's keyring, never in the file.
class SharedStorage {
public:
    using Value = KeyValueStore::Value;

    explicit SharedStorage(std::string name) : store_(std::move(name)) {}

    /// On disk before it returns. If the disk refuses, the value holds for this run only.
    void put(std::string_view key, Value value);
    void clear();

    /// Answers once, with why, after the first write of this run that the disk refused: at once if one has been
    /// refused already. For telling the user that the settings will be lost.
    void whenNotKept(Callback<Error> told);

    std::string readString(std::string_view key, std::string defaultValue = {});
    int readInt(std::string_view key, int defaultValue = -1) const;
    double readNumber(std::string_view key, double defaultValue = -1) const;
    bool readBoolean(std::string_view key, bool defaultValue = false) const;

private:
    void noteFailure(const Result<void>& written);

    KeyValueStore store_;
    std::optional<Error> refused_;
    Callback<Error> told_;
};

}  // namespace varnelt::context
