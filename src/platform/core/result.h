#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace varnelt::inline platform {

enum class ErrorCode {
    NotFound,     ///< No such file, entry or row.
    NoSpace,      ///< The disk or the user's quota is full.
    Io,           ///< Any other failure of the file system.
    Invalid,      ///< Damaged, refused or meaningless input.
    TooLarge,     ///< Input beyond one of our bounds, or no memory for it.
    Sql,          ///< The database refused a statement.
    Network,      ///< No answer came.
    Untrusted,    ///< A secure connection was refused for the peer's certificate; the message names the address.
    Unavailable,  ///< The host has no such service.
};

struct Error {
    ErrorCode code = ErrorCode::Invalid;
    std::string message;  ///< One line that names what failed and why.
};

/// A value, or the reason why there is none. Reading the side that is not there throws.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return state_.index() == 0; }
    const Error& error() const { return std::get<1>(state_); }

    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    /// For callers to whom an empty value is as good as a reason.
    T orEmpty() && { return *this ? std::get<0>(std::move(state_)) : T{}; }

private:
    std::variant<T, Error> state_;
};

/// Success (`return {};`) or the reason for a failure.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    explicit operator bool() const { return !error_; }
    const Error& error() const { return error_.value(); }

private:
    std::optional<Error> error_;
};

}  // namespace varnelt::inline platform
