// SPDX-License-Identifier: MIT
// The support routines that read and shape operator text, against their documented
// rules: StrToIntDef against a reference built on std::from_chars, the width helpers
// against what their names promise, and the extract's line fitting.

#include "framework/receipt/TextFitting.h"
#include "fuzz/FuzzSupport.h"
#include "support/GlobalTools.h"
#include "support/IntegerText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;

// Leading blanks, a sign, then decimal digits, or hexadecimal digits after "$", "x",
// "X", "0x" or "0X" taken as a 32-bit pattern; anything else gives the default.
int32_t ReferenceStrToIntDef(std::string_view text, int32_t fallback) {
    // With no character but blanks the search gives npos, so the clamp to the size keeps
    // remove_prefix in range and leaves an empty text, which ends as the default.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    int base = 10;
    // Only one prefix is taken off: "xx1" leaves "x1", whose "x" then fails the digit test.
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            base = 16;
            break;
        }
    }
    // from_chars stops at the first character it cannot use and still reports success, so without
    // this test "12a" would read as 12. The cast matters because isxdigit takes no negative char.
    const bool digitsOnly = !text.empty() && std::ranges::all_of(text, [base](char c) {
        return base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                          : c >= '0' && c <= '9';
    });
    uint64_t magnitude = 0;
    // A number too long for 64 bits fails in from_chars itself and gives the default.
    if (!digitsOnly ||
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base).ec !=
            std::errc{}) {
        return fallback;
    }
    if (base == 16) {
        if (magnitude > UINT32_MAX) {
            return fallback;
        }
        const auto pattern = static_cast<uint32_t>(magnitude);
        // The subtraction is unsigned, so it wraps instead of overflowing: "$FFFFFFFF" gives -1,
        // "-$1" gives -1 too, and "-$FFFFFFFF" gives 1.
        return static_cast<int32_t>(negative ? 0u - pattern : pattern);
    }
    const int64_t value = negative ? -static_cast<int64_t>(magnitude) : int64_t(magnitude);
    // The magnitude may reach 2147483648 because "-2147483648" is valid; without the minus the
    // same digits are refused by the INT32_MAX test.
    if (magnitude > uint64_t(INT32_MAX) + 1 || value > INT32_MAX || value < INT32_MIN) {
        return fallback;
    }
    return static_cast<int32_t>(value);
}

// The fallback comes from the fuzz input too, so a refused text must hand back the very argument
// it was given, not some fixed number.
void CheckStrToIntDef(std::string_view text, int32_t fallback) {
    const int32_t expected = ReferenceStrToIntDef(text, fallback);
    Check(StrToIntDef(text, fallback) == expected, "StrToIntDef reads numbers as documented",
          [&] { return Escaped(text) + " should give " + std::to_string(expected); });
}

// True for an empty text as well, which the width checks rely on when there is nothing to fill.
bool AllAre(std::string_view text, char c) {
    return text.find_first_not_of(c) == std::string_view::npos;
}

// Widths as callers pass them: any sign, and never more than a few lines of paper.
int32_t SmallWidth(vaskor::fuzz::Input& input) {
    // The byte is read as signed, giving -128 to 127: 200 becomes -56.
    return static_cast<int8_t>(input.Byte());
}

void CheckWidthHelpers(std::string_view text, char fill, int32_t width) {
    // A negative width counts as zero here, before the conversion to an unsigned size could make
    // it huge.
    const std::size_t wanted = std::max(width, 0);
    const std::string filled = CompletaCaracter(text, fill, width);
    const std::size_t kept = std::min(wanted, text.size());
    // The size is compared first: once it holds, kept cannot lie beyond the end and substr cannot
    // throw. "abcde" at 3 must give "abc", and at 8 all five characters and three fills.
    Check(filled.size() == wanted && filled.substr(0, kept) == text.substr(0, kept) &&
              AllAre(std::string_view(filled).substr(kept), fill),
          "CompletaCaracter cuts or fills the text to the width");
    Check(CompletaEspacos(text, width) == CompletaCaracter(text, ' ', width),
          "CompletaEspacos fills with spaces");

    const std::string right = Direita(text, width);
    // Direita never pads: "abcde" at 3 gives "cde", at 8 the whole text, and at a negative width
    // nothing.
    Check(right.size() == std::min(wanted, text.size()) && text.ends_with(right),
          "Direita gives the text's last characters");

    const std::string centred = CentralizaCaracter(text, fill, width);
    // The size is made signed so that a negative width stays below it and takes this branch, where
    // the text must come back whole rather than cut to nothing.
    if (width <= static_cast<int64_t>(text.size())) {
        Check(centred == text, "a text as wide as the width is never cut");
    } else {
        // The width exceeds the text here, so the subtraction cannot wrap. "abc" at 8 has five
        // fills: two on the left and, as the division rounds down, three on the right.
        const std::size_t left = (wanted - text.size()) / 2;
        Check(centred.size() == wanted && AllAre(centred.substr(0, left), fill) &&
                  centred.substr(left, text.size()) == text &&
                  AllAre(centred.substr(left + text.size()), fill),
              "CentralizaCaracter centres the text, the odd fill on the right");
    }
    Check(Centraliza(text, width) == CentralizaCaracter(text, ' ', width),
          "Centraliza centres with spaces");
}

// Only the space character is dropped; tabs and line breaks stay and so must survive wrapping.
std::string WithoutSpaces(std::string_view text) {
    std::string kept;
    std::ranges::copy_if(text, std::back_inserter(kept), [](char c) { return c != ' '; });
    return kept;
}

// The extract's texts are UTF-8; every code point is one column.
void CheckLineFitting(std::string_view text, std::size_t width) {
    const std::vector<std::string> lines = vaskor::receipt::Wrap(text, width);
    Check(!lines.empty(), "wrapping gives at least one line");
    std::string joined;
    for (const std::string& line : lines) {
        Check(vaskor::receipt::Width(line) <= width, "a wrapped line fits the width",
              [&] { return line; });
        joined += line;
    }
    // Wrapping may drop spaces at a break, so both sides are compared without them: "ab cd"
    // wrapped as "ab" and "cd" joins to "abcd", which matches.
    Check(WithoutSpaces(joined) == WithoutSpaces(text),
          "wrapping keeps every character but the spaces where it breaks",
          [&] { return Escaped(text); });

    for (const std::string& line : vaskor::receipt::AlignRight(text, width)) {
        Check(vaskor::receipt::Width(line) == width, "a right-aligned line reaches the edge",
              [&] { return line; });
    }
    const std::size_t half = text.find(' ');
    // The value keeps its leading space: "Total 6.05" splits into "Total" and " 6.05". With no
    // space at all, the label is the whole text and the value is empty.
    const std::string_view label = text.substr(0, half), value = text.substr(label.size());
    for (const std::string& line : vaskor::receipt::LabelAndValue(label, value, width)) {
        Check(vaskor::receipt::Width(line) <= width, "a label and value fit the width",
              [&] { return line; });
    }
    std::vector<std::string> parts;
    // Splits at "|", keeping empty parts in the middle: "a||b" gives "a", "" and "b". A final "|"
    // adds no part, and an empty text gives none.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('|', at), text.size());
        parts.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    for (const std::string& line : vaskor::receipt::PackParts(parts, "  ", width)) {
        Check(vaskor::receipt::Width(line) <= width, "packed parts fit the width",
              [&] { return line; });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vaskor::fuzz::Input input(data, size);
    // The settings are read in the same order whichever check runs, so the text begins after the
    // same fields for all three. Changing the order gives saved inputs another meaning.
    const uint8_t which = input.Byte();
    const int32_t width = SmallWidth(input);
    const char fill = static_cast<char>(input.Byte());
    // Read in a statement of its own, since the operands of "|" have no fixed order of evaluation
    // and the two words could otherwise change places.
    const uint32_t high = input.Word();
    const auto fallback = static_cast<int32_t>(high << 16 | input.Word());
    const std::string_view text = input.Rest();
    switch (which % 3) {
    case 0:
        CheckStrToIntDef(text, fallback);
        break;
    case 1:
        CheckWidthHelpers(text, fill, width);
        break;
    default:
        // Fitting needs a column to put a character in, and UTF-8 text.
        if (width > 0 && vaskor::fuzz::IsUtf8(text)) {
            CheckLineFitting(text, static_cast<std::size_t>(width));
        }
        break;
    }
    // libFuzzer expects 0 from an input that ran normally.
    return 0;
}
