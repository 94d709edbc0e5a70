// SPDX-License-Identifier: MIT
#pragma once
// What every operation below the C entry points gives back: a value, or the reason it
// could not be had. The reason is the operator's text (a short Portuguese sentence
// without accents); the kind says how the entry point reports it.

#include <string>
#include <utility>
#include <variant>

namespace vaskor {

struct Failure {
    enum class Kind {
        Refused,     // an argument or the data cannot be used: nothing was sent (-1)
        Unreachable, // the printer could not be reached or stopped taking data (0)
    };
    Kind kind = Kind::Unreachable;
    std::string reason;
};

inline Failure Refused(std::string reason) {
    return {Failure::Kind::Refused, std::move(reason)};
}

inline Failure Unreachable(std::string reason) {
    return {Failure::Kind::Unreachable, std::move(reason)};
}

struct Done {}; // the value of an operation that gives nothing but success

template <typename T = Done> class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    const T& Value() const& { return std::get<0>(state_); }
    T& Value() & { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    const T* operator->() const { return &Value(); }
    T* operator->() { return &Value(); }

    const Failure& Error() const { return std::get<1>(state_); }
    const std::string& Reason() const { return Error().reason; }

  private:
    std::variant<T, Failure> state_;
};

} // namespace vaskor
