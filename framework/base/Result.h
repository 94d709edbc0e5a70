// SPDX-License-Identifier: MIT
#pragma once
// What every operation below the front ends gives back: a value, or the reason it could
// not be had. A reason is data: its cause (what a program does about it), a short stable
// code, the operator's sentence (Portuguese, without accents) and the values the sentence
// quotes. Each front end renders it once: the C entry points in the 200 bytes of a reply,
// vaskor whole, the print service as a problem document.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace vaskor {

enum class Cause {
    DataRefused,     // an argument or the data cannot be used: nothing was sent
    SettingsWrong,   // VASKOR.INI (or an option standing for it) names what cannot be used
    PortUnreachable, // the port could not be opened, or stopped taking data
    PrinterNotReady, // the printer does not take data now (stalled, queue stopped)
    PrinterBusy,     // another program holds the port
};

// The most bytes a value the operator wrote (a device or file path, a host, a queue)
// takes in the 200-byte reply: a reason may name a path twice and still has to end in
// what to do, after the port's label.
constexpr std::size_t kValueInReply = 48;

// A value the sentence quotes as it came from outside (a path, a host, a key's value):
// shown whole where there is room, shortened in its middle in the 200-byte reply, and with
// control bytes shown as escapes wherever it is shown.
struct Quoted {
    std::string value;
    std::size_t mostInReply = kValueInReply;
};

struct Failure {
    Cause cause = Cause::PortUnreachable;
    std::string code; // "codigo-de-barras", "porta.valor", ...
    // The sentence, each quoted value's place in it marked by kQuotedMark and its index.
    std::string reason;
    std::vector<Quoted> quoted;
    std::string port; // the port's label ("COM1 (/dev/ttyUSB0)") when it was the port's

    static constexpr char kQuotedMark = '\x1F';

    // Nothing reached the printer: what was refused was refused before any port.
    bool NothingSent() const {
        return cause == Cause::DataRefused || cause == Cause::SettingsWrong;
    }

    // The sentence with the values shortened as the 200-byte reply shows them, without the
    // port or the note that nothing was sent.
    std::string Reason() const;
    // The reply of Vaskor_RetornoImpressora: the port first, "nada foi enviado" last where
    // nothing was, within 200 bytes and with the reason and its advice whole.
    std::string Reply() const;
    // The same, every value whole: what vaskor and the print service show.
    std::string Text() const;
    // The sentence alone with every value whole.
    std::string WholeReason() const;

    // The sentence goes on with more.
    Failure& Append(std::string_view text);
};

namespace detail {

inline void addPart(Failure& failure, std::string_view text) {
    failure.reason += text;
}

inline void addPart(Failure& failure, const char* text) {
    failure.reason += text;
}

inline void addPart(Failure& failure, const std::string& text) {
    failure.reason += text;
}

inline void addPart(Failure& failure, Quoted value) {
    failure.reason += Failure::kQuotedMark;
    failure.reason += static_cast<char>('0' + failure.quoted.size());
    failure.quoted.push_back(std::move(value));
}

template <typename... Parts> Failure make(Cause cause, std::string code, Parts&&... parts) {
    Failure failure{cause, std::move(code), {}, {}, {}};
    (addPart(failure, std::forward<Parts>(parts)), ...);
    return failure;
}

} // namespace detail

// Each takes the code, then the sentence as text and Quoted values in their order: a
// failure without a sentence does not build.
template <typename... Parts> Failure Refused(std::string code, auto&& sentence, Parts&&... parts) {
    return detail::make(Cause::DataRefused, std::move(code),
                        std::forward<decltype(sentence)>(sentence), std::forward<Parts>(parts)...);
}
template <typename... Parts>
Failure SettingsWrong(std::string code, auto&& sentence, Parts&&... parts) {
    return detail::make(Cause::SettingsWrong, std::move(code),
                        std::forward<decltype(sentence)>(sentence), std::forward<Parts>(parts)...);
}
template <typename... Parts>
Failure Unreachable(std::string code, auto&& sentence, Parts&&... parts) {
    return detail::make(Cause::PortUnreachable, std::move(code),
                        std::forward<decltype(sentence)>(sentence), std::forward<Parts>(parts)...);
}
template <typename... Parts> Failure NotReady(std::string code, auto&& sentence, Parts&&... parts) {
    return detail::make(Cause::PrinterNotReady, std::move(code),
                        std::forward<decltype(sentence)>(sentence), std::forward<Parts>(parts)...);
}
template <typename... Parts> Failure Busy(std::string code, auto&& sentence, Parts&&... parts) {
    return detail::make(Cause::PrinterBusy, std::move(code),
                        std::forward<decltype(sentence)>(sentence), std::forward<Parts>(parts)...);
}

struct Done {}; // the value of an operation that gives nothing but success

template <typename T = Done> class [[nodiscard]] Result {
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
    Failure& Error() { return std::get<1>(state_); }
    std::string Reason() const { return Error().Reason(); }

    // The next step with the value, or this failure as the next step's: a chain of steps
    // that each may fail reads as one line.
    template <typename Step> auto AndThen(Step&& step) const& {
        using Next = std::invoke_result_t<Step, const T&>;
        return Ok() ? step(Value()) : Next(Error());
    }
    template <typename Step> auto AndThen(Step&& step) && {
        using Next = std::invoke_result_t<Step, T&&>;
        return Ok() ? step(std::move(*this).Value()) : Next(std::move(Error()));
    }

  private:
    std::variant<T, Failure> state_;
};

} // namespace vaskor
