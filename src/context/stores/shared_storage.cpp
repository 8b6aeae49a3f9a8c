/*
 * Puts typed reads with defaults over a key-value store and sends the secret texts down a path of
 * their own. The outcome of each write goes through noteFailure(), which keeps the first refusal
 * and passes it to a single listener.
 */
#include "context/stores/shared_storage.h"

#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/time/event_loop.h"

namespace varnelt::context {
namespace {

// put() and readString() must use the same test, or a text written to one place would be looked up
// in the other.
bool isSecret(std::string_view key) {
    return key == "instagramToken" || key == "accessToken";
}

template <class T>
T valueAs(const SharedStorage::Value& value) {
    const T* held = std::get_if<T>(&value);
    return held ? *held : T{};
}

}  // namespace

void SharedStorage::put(std::string_view key, Value value) {
    if (isSecret(key)) return noteFailure(store_.putSecret(key, valueAs<std::string>(value)));
    noteFailure(store_.put(key, std::move(value)));
}

void SharedStorage::clear() {
    noteFailure(store_.clear());
}

void SharedStorage::whenNotKept(Callback<Error> told) {
    told_ = std::move(told);
    // Posted, so the listener does not run inside this call. The exchange empties `told_`, which
    // keeps a later refusal from reaching it again.
    if (refused_) loop().post(std::exchange(told_, {}), *refused_);
}

void SharedStorage::noteFailure(const Result<void>& written) {
    if (written) return;
    trace("Settings not stored: " + written.error().message);
    // Later refusals are only traced; `refused_` keeps the first.
    if (refused_) return;
    refused_ = written.error();
    // Not inside the write, which may be part of a screen's change.
    if (told_.active()) loop().post(std::exchange(told_, {}), *refused_);
}

std::string SharedStorage::readString(std::string_view key, std::string defaultValue) {
    if (isSecret(key)) return store_.getSecret(key).value_or(std::move(defaultValue));
    return valueAs<std::string>(store_.get(key).value_or(std::move(defaultValue)));
}

int SharedStorage::readInt(std::string_view key, int defaultValue) const {
    const double number = readNumber(key, defaultValue);
    // A number that does not survive the round trip through int reads as 0: for 2.5 no int
    // compares equal, so the answer is 0 and not 2.
    return toInt(number) == number ? toInt(number) : 0;
}

double SharedStorage::readNumber(std::string_view key, double defaultValue) const {
    const Value value = store_.get(key).value_or(defaultValue);
    // Whole numbers may be held as integers, which valueAs<double> would read as 0.
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
    return valueAs<double>(value);
}

bool SharedStorage::readBoolean(std::string_view key, bool defaultValue) const {
    return valueAs<bool>(store_.get(key).value_or(defaultValue));
}

}  // namespace varnelt::context
