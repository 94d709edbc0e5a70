// SPDX-License-Identifier: MIT
#pragma once
// What a refused request is answered with (RFC 9457 problem details): a stable type a
// program branches on, a title, the HTTP status and a detail in Portuguese for the operator.

#include <string>
#include <string_view>
#include <variant>

namespace vaskor::service {

struct Problem {
    int status = 500;
    std::string code; // the end of the type: "urn:vaskor:problema:CODE"
    std::string detail;
    int retryAfter = 0; // seconds, for 429 and 503; 0 for none

    std::string Type() const { return "urn:vaskor:problema:" + code; }
    std::string Title() const;
    // {"type", "title", "status", "detail"}
    std::string Json() const;
};

// A value, or the problem that stopped it.
template <typename T> using Checked = std::variant<T, Problem>;

template <typename T> const Problem* ProblemOf(const Checked<T>& checked) {
    return std::get_if<Problem>(&checked);
}

} // namespace vaskor::service
