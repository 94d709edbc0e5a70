// SPDX-License-Identifier: MIT
#pragma once
// The NF-e's access key: 44 characters that repeat the document's identification, the last
// one a check digit. Since the alphanumeric CNPJ (from July 2026) the issuer's part may hold
// capital letters, and the check digit counts every character as its ASCII code minus 48.

#include <string_view>

namespace vaskor::nfce {

// The key's parts, as views into the key.
struct AccessKeyParts {
    std::string_view state;        // cUF, 2 digits
    std::string_view yearMonth;    // AAMM of the emission
    std::string_view issuer;       // CNPJ, or CPF left-padded with zeros to 14
    std::string_view model;        // mod
    std::string_view series;       // serie, padded to 3
    std::string_view number;       // nNF, padded to 9
    std::string_view emissionType; // tpEmis
    std::string_view code;         // cNF
    std::string_view checkDigit;   // cDV
};

// [0-9]{6}[0-9A-Z]{12}[0-9]{26}
bool IsAccessKeyShape(std::string_view key);

// Of the first 43 characters: weights 2 to 9 from the right, remainder by 11; 0 and 1 give 0.
char AccessKeyCheckDigit(std::string_view first43);

// The parts of a key of the right shape.
AccessKeyParts SplitAccessKey(std::string_view key);

} // namespace vaskor::nfce
