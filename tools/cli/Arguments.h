// SPDX-License-Identifier: MIT
#pragma once
// The command line as a terminal user writes it: long options anywhere among the operands,
// "--name value" or "--name=value", "-h" for help and "-q" for quiet, "--" before operands
// that start with a dash, and "-" as an operand (standard input).

#include "framework/base/Result.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor::cli {

struct OptionRule {
    std::string_view name;      // without the dashes
    std::string_view valueName; // empty for a flag
};

struct ParsedArguments {
    std::map<std::string, std::string, std::less<>> options; // a flag's value is empty
    std::vector<std::string> operands;

    bool Has(std::string_view name) const { return options.contains(name); }
    std::optional<std::string> Value(std::string_view name) const;
};

// Options not in rules are refused, as are a flag given a value and an option without its
// value. With stopAtOperand, the first operand and everything after it are left unparsed,
// as operands (the command and its own arguments).
Result<ParsedArguments> ParseArguments(std::span<const std::string> arguments,
                                       std::span<const OptionRule> rules,
                                       bool stopAtOperand = false);

// A whole decimal number within [least, most]; nothing for anything else.
std::optional<int> ParseNumber(std::string_view text, int least, int most);

} // namespace vaskor::cli
