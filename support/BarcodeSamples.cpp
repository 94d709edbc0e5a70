// SPDX-License-Identifier: MIT
#include "support/BarcodeSamples.h"

#include <algorithm>
#include <array>

namespace vaskor {

namespace {

// CODABAR carries its start and stop characters; the EAN and UPC samples leave the check
// digit to the printer; CODE128 names its code set, as the library wants it.
constexpr std::array<BarcodeSample, 9> kSamples{{
    {"CODABAR", "A123456789D"},
    {"CODE128", "{BQuelbarn"},
    {"CODE39", "1234567890"},
    {"CODE93", "1234567890"},
    {"EAN13", "789123456789"},
    {"EAN8", "1234567"},
    {"ITF", "1234567890"},
    {"UPCA", "12345678901"},
    {"UPCE", "123456"},
}};

std::string base64(std::string_view bytes) {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        unsigned group = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0U);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            text += i <= count ? kAlphabet[group >> (18 - 6 * i) & 0x3F] : '=';
        }
    }
    return text;
}

// 256 bytes of signature give 344 Base64 characters ending in "==".
std::string signatureBase64() {
    std::string signature(256, '\0');
    for (std::size_t i = 0; i < signature.size(); ++i) {
        signature[i] = static_cast<char>((i * 37 + 11) % 256);
    }
    return base64(signature);
}

} // namespace

std::string_view LinearBarcodeSample(std::string_view name) {
    const auto found = std::ranges::find(kSamples, name, &BarcodeSample::name);
    return found == kSamples.end() ? std::string_view() : found->data;
}

std::string QrCodeSample() {
    const std::string accessKey = "35150811111111111111591234567890001672668828";
    const std::string issuedAt = "20150812101500";
    const std::string amount = "6.05";
    const std::string consumerCpf = "12345678909";
    return accessKey + "|" + issuedAt + "|" + amount + "|" + consumerCpf + "|" + signatureBase64();
}

} // namespace vaskor
