// SPDX-License-Identifier: MIT
#pragma once
// Field formats of Brazilian fiscal receipts: exact decimal amounts read from the XML
// text and the ways a receipt writes amounts, documents and the access key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor::fiscal {

// An amount kept exact: "1528.00" is {152800, 2}. Never passes through floating point.
struct Decimal {
    int64_t units = 0; // the value times 10^places
    int places = 0;

    bool Positive() const { return units > 0; }
};

// Reads `\d+\.\d{places}` with one of the allowed decimal counts (minPlaces..maxPlaces);
// when minPlaces is 0, `\d+` alone too. The integer part may hold at most 13 digits so that
// sums of 500 items stay exact, and all the digits at most 18 so that none overflows.
std::optional<Decimal> ParseDecimal(std::string_view text, int minPlaces, int maxPlaces);

// Both with the same number of decimals; used for sums of money.
Decimal Sum(Decimal a, Decimal b);

// "1.528,00": thousands grouped with points, the decimals as written, a decimal comma.
std::string FormatAmount(Decimal amount);
// Quantities drop trailing zeros: 1.0000 -> "1", 0.2500 -> "0,25".
std::string FormatQuantity(Decimal quantity);
// Unit prices keep the cents and drop the trailing zeros beyond them: 9.4900000000 -> "9,49",
// 42.9 -> "42,90", 0.1234500000 -> "0,12345".
std::string FormatUnitPrice(Decimal price);

std::string FormatCpf(std::string_view digits);        // 384.619.275-91
std::string FormatCnpj(std::string_view digits);       // 52.817.364/0001-62, 12.ABC.345/01DE-35
std::string FormatPostalCode(std::string_view digits); // 04362-060

// Zeros on the left up to width characters: a document's number as its key holds it.
std::string ZeroPadded(std::string_view digits, size_t width);

// The text laid into a mask, one character for each '#'.
std::string ApplyMask(std::string_view characters, std::string_view mask);

// The 44 characters of an access key in 11 groups of 4 separated by one space.
std::string KeyInGroups(std::string_view key);

// Modulo 11 with weights 2..9 from the right; remainders 0 and 1 give 0. Each character
// weighs its code minus 48: a digit its value, the upper-case letters an alphanumeric CNPJ
// brings into a key 17 (A) to 42 (Z).
int KeyCheckDigit(std::string_view first43);

} // namespace vaskor::fiscal
