// SPDX-License-Identifier: MIT
#include "tools/service/Secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace vaskor::service {

namespace {

// Makes random tokens, identifiers and digit codes, and hashes text, with OpenSSL. The random
// values all draw on randomBytes, which throws rather than return bytes the generator did not
// fill, so a caller gets a full value or an exception.
std::vector<unsigned char> randomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        // The system's generator failing is no request's fault; nothing may go on without it.
        throw std::runtime_error("OpenSSL RAND_bytes failed");
    }
    return bytes;
}

std::string hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace

std::string NewToken() {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const std::vector<unsigned char> bytes = randomBytes(33); // 264 bits: 44 characters
    std::string token = "vsk_";
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // 33 divides by three, so i + 2 stays in range and no padding is needed. The 24 bits are
        // cut into four sixes, highest first: 0x4D 0x61 0x6E gives 19, 22, 5, 46, so "TWFu".
        const unsigned value = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) {
            token += kAlphabet[(value >> shift) & 0x3F];
        }
    }
    return token;
}

std::string RandomHex(std::size_t count) {
    const std::vector<unsigned char> bytes = randomBytes(count);
    return hex(bytes.data(), bytes.size());
}

std::string RandomDigits(std::size_t count) {
    std::string digits;
    while (digits.size() < count) {
        // 250 of the 256 values split evenly into ten digits; the rest are drawn again.
        for (unsigned char byte : randomBytes(count)) {
            // Using all 256 values would give the digits 0 to 5 26 bytes each but 6 to 9 only 25.
            // Byte 137 gives 7; byte 252 is skipped, and the outer loop draws again while digits
            // are short.
            if (byte < 250 && digits.size() < count) {
                digits += static_cast<char>('0' + byte % 10);
            }
        }
    }
    return digits;
}

std::string Sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("OpenSSL EVP_Digest failed");
    }
    // Just the length EVP_Digest reports is written, 32 bytes as 64 characters; the buffer is
    // sized for the largest digest.
    return hex(digest.data(), length);
}

} // namespace vaskor::service
