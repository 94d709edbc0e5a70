// SPDX-License-Identifier: MIT
#include "tools/cli/Arguments.h"

#include <algorithm>
#include <charconv>

namespace vaskor::cli {

namespace {

// Splits a command line into options and operands against a list of rules, and turns text into
// bounded numbers. ParseArguments walks the arguments once, expands short forms, looks each name
// up in the rules and stops at the first refusal.
const OptionRule* findRule(std::span<const OptionRule> rules, std::string_view name) {
    const auto found =
        std::ranges::find_if(rules, [&](const OptionRule& rule) { return rule.name == name; });
    return found == rules.end() ? nullptr : &*found;
}

// The short forms every terminal user knows; each stands for its long option.
std::string_view longForm(std::string_view argument) {
    if (argument == "-h") {
        return "--help";
    }
    return argument == "-q" ? "--quiet" : argument;
}

Failure unknownOption(std::string_view text) {
    // "-5" gets the hint, since its second character is a digit; "--5" does not.
    const bool looksLikeNumber = text.size() > 1 && text[1] >= '0' && text[1] <= '9';
    return Refused("vaskor.uso",
                   "unknown option " + std::string(text) +
                       (looksLikeNumber ? " (put -- before operands that start with -)" : ""));
}

} // namespace

std::optional<std::string> ParsedArguments::Value(std::string_view name) const {
    const auto found = options.find(name);
    return found == options.end() ? std::nullopt : std::optional<std::string>(found->second);
}

Result<ParsedArguments> ParseArguments(std::span<const std::string> arguments,
                                       std::span<const OptionRule> rules, bool stopAtOperand) {
    ParsedArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument are too short to be options and so count as operands.
        const bool isOption = argument.size() > 1 && argument[0] == '-';
        if (argument == "--" || (!isOption && stopAtOperand)) {
            // "--" itself is dropped, while an operand that stops the parsing is kept as the first
            // one.
            const std::size_t first = argument == "--" ? i + 1 : i;
            parsed.operands.insert(parsed.operands.end(), arguments.begin() + first,
                                   arguments.end());
            break;
        }
        if (!isOption) {
            parsed.operands.push_back(argument);
            continue;
        }
        const std::string_view text = longForm(argument);
        if (!text.starts_with("--")) {
            return unknownOption(text);
        }
        const auto equals = text.find('=');
        // For "--width=3" equals is 7, so five characters are taken from position 2: "width".
        const std::string_view name = text.substr(2, equals == text.npos ? text.npos : equals - 2);
        const OptionRule* rule = findRule(rules, name);
        if (rule == nullptr) {
            return unknownOption(text.substr(0, equals));
        }
        std::string value;
        if (rule->valueName.empty()) {
            if (equals != text.npos) {
                return Refused("vaskor.uso", "option --" + std::string(name) + " takes no value");
            }
        } else if (equals != text.npos) {
            value = text.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, even with a leading dash, and ++i
            // keeps the loop from reading it again.
            value = arguments[++i];
        } else {
            return Refused("vaskor.uso", "option --" + std::string(name) + " needs " +
                                             std::string(rule->valueName));
        }
        // A repeated option keeps its last value.
        parsed.options.insert_or_assign(std::string(name), std::move(value));
    }
    return parsed;
}

std::optional<int> ParseNumber(std::string_view text, int least, int most) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12x" stops at x and is refused, as are "+5", which
    // from_chars does not accept, and a number too large for int.
    if (text.empty() || error != std::errc() || stop != end || value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

} // namespace vaskor::cli
