/*
 * Holds numbers, texts and nested stores side by side in one map. A write replaces whatever the
 * key held, its type included, and the typed reads all end in one template that decides when the
 * default applies.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/arithmetic.h"

namespace varnelt::context {

/// Values that last until the app exits, such as where each list was scrolled to.
/// What is absent, of another type, empty or zero reads as the caller's default.
class SessionStorage {
public:
    void put(std::string_view key, double value) { values_[std::string(key)] = value; }
    void put(std::string_view key, std::string value) { values_[std::string(key)] = std::move(value); }
    void put(std::string_view key, std::shared_ptr<SessionStorage> value) {
        values_[std::string(key)] = std::move(value);
    }
    void remove(std::string_view key) { values_.erase(std::string(key)); }

    int readInt(std::string_view key, int defaultValue = 0) const { return toInt(readNumber(key, defaultValue)); }
    double readNumber(std::string_view key, double defaultValue = 0) const { return read(key, defaultValue); }
    std::string readString(std::string_view key, std::string defaultValue = {}) const {
        return read(key, std::move(defaultValue));
    }
    // Hands out the stored object itself, so changes made through the pointer show to its other
    // holders. A default that is returned is not put into the map.
    std::shared_ptr<SessionStorage> readSession(std::string_view key,
                                                std::shared_ptr<SessionStorage> defaultValue = {}) const {
        return read(key, std::move(defaultValue));
    }

private:
    template <class T>
    T read(std::string_view key, T defaultValue) const {
        const auto found = values_.find(key);
        const T* value = found == values_.end() ? nullptr : std::get_if<T>(&found->second);
        // T{} is 0, "" or a null pointer. After put("x", 0.0), readNumber("x", 5) gives 5, so a
        // caller that must tell a stored zero from an absent value cannot do so here.
        return value && *value != T{} ? *value : defaultValue;
    }

    std::map<std::string, std::variant<double, std::string, std::shared_ptr<SessionStorage>>, std::less<>> values_;
};

}  // namespace varnelt::context
