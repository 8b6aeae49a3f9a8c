/*
 * Keeps a store's plain settings in memory and mirrors them to one JSON file, which the
 * constructor loads once. `put`, `putSecret` and `clear` change the memory first and then end in
 * `save`, which rewrites the file whole. Secrets take another path, through a map held by the
 * runtime and the host's keyring, while the file lists just their keys.
 */
#include "platform/storage/key_value_store.h"

#include <nlohmann/json.hpp>

#include "platform/runtime.h"

namespace varnelt::inline platform {
namespace {

using Json = nlohmann::json;

/// The secrets that this run has stored or looked up, by their keys in the keyring.
struct KnownSecrets : std::map<std::string, std::string> {};

KnownSecrets& knownSecrets() {
    return runtime().instanceOf<KnownSecrets>();
}

// Null, arrays and objects give nothing, and the constructor then leaves that entry out.
std::optional<KeyValueStore::Value> valueFrom(const Json& json) {
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) return json.get<std::int64_t>();
    if (json.is_number_float()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    return std::nullopt;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string name) : name_(std::move(name)), file_(folders().storage / (name_ + ".json")) {
    const Bytes bytes = files().read(file_).orEmpty();
    Json json = Json::parse(asText(bytes), nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return;
    // On a `Json` object that is not const, `[]` adds a null for a missing key, and looping over
    // null does nothing, so either part may be absent.
    for (const auto& [key, stored] : json["values"].items()) {
        if (auto value = valueFrom(stored)) values_.emplace(key, std::move(*value));
    }
    for (const auto& key : json["inKeyring"]) {
        if (key.is_string()) keysInKeyring_.insert(key.get<std::string>());
    }
}

std::optional<KeyValueStore::Value> KeyValueStore::get(std::string_view key) const {
    const auto entry = values_.find(key);
    if (entry == values_.end()) return std::nullopt;
    return entry->second;
}

Result<void> KeyValueStore::put(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    return save();
}

Result<void> KeyValueStore::clear() {
    Result<void> erased;
    for (const auto& key : std::exchange(keysInKeyring_, {})) {
        if (!host().keyring) break;
        // A failed erasure does not stop the others; the last such error is returned, unless
        // saving fails too.
        if (auto result = host().keyring->erase(keyringKey(key)); !result) erased = result;
    }
    // The prefix ends in the slash, so clearing a store named `a` drops `a/token` but keeps
    // `ab/token`.
    std::erase_if(knownSecrets(), [this](const auto& secret) { return secret.first.starts_with(keyringKey("")); });
    values_.clear();
    const auto saved = save();
    return saved ? erased : saved;
}

std::optional<std::string> KeyValueStore::getSecret(std::string_view key) {
    if (const auto known = knownSecrets().find(keyringKey(key)); known != knownSecrets().end()) return known->second;
    if (!keysInKeyring_.contains(key) || !host().keyring) return std::nullopt;
    auto secret = host().keyring->lookup(keyringKey(key)).orEmpty();
    if (secret) knownSecrets()[keyringKey(key)] = *secret;
    return secret;
}

Result<void> KeyValueStore::putSecret(std::string_view key, const std::string& secret) {
    // Set before the keyring is tried, so that `getSecret` finds it in this run even where storing
    // fails.
    knownSecrets()[keyringKey(key)] = secret;
    if (host().keyring && host().keyring->store(keyringKey(key), secret)) {
        keysInKeyring_.emplace(key);
    } else {
        // The keyring may still hold an older secret, which must not come back in the next run.
        keysInKeyring_.erase(std::string(key));
    }
    return save();
}

Result<void> KeyValueStore::save() const {
    Json values = Json::object();
    for (const auto& [key, value] : values_) {
        values[key] = std::visit([](const auto& held) { return Json(held); }, value);
    }
    const Json json{{"values", values}, {"inKeyring", keysInKeyring_}};
    // Bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw.
    return files().writeAtomically(file_, asBytes(json.dump(2, ' ', false, Json::error_handler_t::replace)));
}

std::string KeyValueStore::keyringKey(std::string_view key) const {
    return name_ + "/" + std::string(key);
}

}  // namespace varnelt::inline platform
