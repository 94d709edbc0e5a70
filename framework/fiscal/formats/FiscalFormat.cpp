// SPDX-License-Identifier: MIT
#include "framework/fiscal/formats/FiscalFormat.h"

#include "framework/base/Digits.h"

#include <algorithm>

namespace vaskor::fiscal {

namespace {

// With two decimals, 13 integer digits keep each amount under 10^15 units, so 500 of them add up
// to less than 5 x 10^17, well inside int64_t.
constexpr size_t kMaxIntegerDigits = 13;
// All the digits a Decimal holds: 10^18 still fits its int64_t.
constexpr size_t kMaxDigits = 18;

// Exact for exponents 0 to 18; 10^19 would overflow int64_t.
int64_t powerOf10(int exponent) {
    int64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

std::string groupThousands(std::string_view integerDigits) {
    std::string result;
    for (size_t i = 0; i < integerDigits.size(); ++i) {
        // A point goes in where the digits still to write are a multiple of three: in "1528" that
        // is before the 5, giving "1.528". The i > 0 test keeps "528" from starting with one.
        if (i > 0 && (integerDigits.size() - i) % 3 == 0) {
            result += '.';
        }
        result += integerDigits[i];
    }
    return result;
}

// Splits a non-negative scaled value into its integer and decimal digit strings.
std::pair<std::string, std::string> splitDigits(Decimal value) {
    const int64_t scale = powerOf10(value.places);
    // Zero places must give an empty string: units % 1 would print "0", and the padding count
    // below, 0 - 1, would wrap round as a size_t.
    std::string decimals = value.places == 0 ? "" : std::to_string(value.units % scale);
    // The remainder loses its leading zeros: {1005, 2} leaves 5, padded back to "05".
    decimals.insert(0, static_cast<size_t>(value.places) - decimals.size(), '0');
    return {std::to_string(value.units / scale), decimals};
}

std::string withDecimalComma(std::string_view integerDigits, std::string_view decimals) {
    return groupThousands(integerDigits) + (decimals.empty() ? "" : "," + std::string(decimals));
}

} // namespace

std::optional<Decimal> ParseDecimal(std::string_view text, int minPlaces, int maxPlaces) {
    const size_t point = text.find('.');
    const bool whole = point == std::string_view::npos;
    if (whole && minPlaces > 0) {
        return std::nullopt;
    }
    const std::string_view integerDigits = text.substr(0, point);
    const std::string_view decimals = whole ? std::string_view{} : text.substr(point + 1);
    const int places = static_cast<int>(decimals.size());
    // Everything is checked before the digits are accumulated, so the loop below can neither
    // overflow nor meet another character. A second point, as in "1.2.3", falls in the decimals
    // and fails there.
    if (!AllDigits(integerDigits) || integerDigits.size() > kMaxIntegerDigits ||
        (!whole && !AllDigits(decimals)) || places < minPlaces || places > maxPlaces ||
        integerDigits.size() + decimals.size() > kMaxDigits) {
        return std::nullopt;
    }
    int64_t units = 0;
    // Both parts run into one number: "15.28" becomes 1528 with 2 places.
    for (std::string_view part : {integerDigits, decimals}) {
        for (char c : part) {
            units = units * 10 + (c - '0');
        }
    }
    return Decimal{units, places};
}

// Units are added without aligning the scales, and the result takes the places of a.
Decimal Sum(Decimal a, Decimal b) {
    return {a.units + b.units, a.places};
}

std::string FormatAmount(Decimal amount) {
    const auto [integerDigits, decimals] = splitDigits(amount);
    return withDecimalComma(integerDigits, decimals);
}

std::string FormatQuantity(Decimal quantity) {
    auto [integerDigits, decimals] = splitDigits(quantity);
    // When all the decimals are zeros, or there are none, npos + 1 wraps to 0 and the whole string
    // goes, the comma with it.
    decimals.erase(decimals.find_last_not_of('0') + 1);
    return withDecimalComma(integerDigits, decimals);
}

std::string FormatUnitPrice(Decimal price) {
    constexpr size_t kCents = 2;
    auto [integerDigits, decimals] = splitDigits(price);
    const size_t significant = decimals.find_last_not_of('0') + 1; // 0 when all are zeros
    // One resize both cuts and pads: "4900000000" becomes "49", "9" becomes "90", "00000" becomes
    // "00".
    decimals.resize(std::max(significant, kCents), '0');
    return withDecimalComma(integerDigits, decimals);
}

std::string ZeroPadded(std::string_view digits, size_t width) {
    // The min keeps the unsigned subtraction from wrapping; digits longer than width come back
    // uncut.
    return std::string(width - std::min(width, digits.size()), '0') + std::string(digits);
}

std::string ApplyMask(std::string_view characters, std::string_view mask) {
    std::string result;
    size_t next = 0;
    for (char c : mask) {
        // Too few characters leave the remaining '#' in the result ("0436" as a postal code gives
        // "0436#-###"); extra ones are dropped.
        result += (c == '#' && next < characters.size()) ? characters[next++] : c;
    }
    return result;
}

std::string FormatCpf(std::string_view digits) {
    return ApplyMask(digits, "###.###.###-##");
}
std::string FormatCnpj(std::string_view digits) {
    return ApplyMask(digits, "##.###.###/####-##");
}
std::string FormatPostalCode(std::string_view digits) {
    return ApplyMask(digits, "#####-###");
}

std::string KeyInGroups(std::string_view key) {
    std::string result;
    for (size_t i = 0; i < key.size(); i += 4) {
        result += (i > 0 ? " " : "") + std::string(key.substr(i, 4));
    }
    return result;
}

int KeyCheckDigit(std::string_view first43) {
    int sum = 0;
    int weight = 2;
    for (auto c = first43.rbegin(); c != first43.rend(); ++c) {
        sum += (*c - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    // For "12" the sum is 2 x 2 + 1 x 3 = 7, so the digit is 4. Remainders 0 and 1 give 11 and 10,
    // which one digit cannot hold.
    const int digit = 11 - sum % 11;
    return digit >= 10 ? 0 : digit;
}

} // namespace vaskor::fiscal
