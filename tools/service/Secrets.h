// SPDX-License-Identifier: MIT
#pragma once
// Tokens and codes nobody can guess, and the hash a token is kept as: OpenSSL's random
// generator and SHA-256, never our own.

#include <string>
#include <string_view>

namespace vaskor::service {

// 32 random bytes in base64url, behind "vsk_" so that a token is recognised in a leak.
std::string NewToken();
// bytes random bytes, in hexadecimal: identifiers of jobs and pairings.
std::string RandomHex(std::size_t bytes);
// A code of six decimal digits, each as likely as any other.
std::string RandomDigits(std::size_t count);
// SHA-256 of the text, in hexadecimal: how a token is stored and compared.
std::string Sha256Hex(std::string_view text);

} // namespace vaskor::service
