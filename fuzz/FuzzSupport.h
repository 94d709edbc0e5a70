// SPDX-License-Identifier: MIT
#pragma once
// What every fuzz target shares: reading the fuzzer's bytes as small values and data, and
// stopping loudly when a property does not hold, so that libFuzzer keeps the input that
// broke it (and the replay in the test suite fails on it).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vaskor::fuzz {

// Prints the property and what was seen, then aborts.
[[noreturn]] void Fail(std::string_view property, std::string_view seen = {});

inline void Check(bool holds, std::string_view property) {
    if (!holds) {
        Fail(property);
    }
}

// seen() tells what broke the property; it is made only then, as it may cost more than the
// check.
template <std::invocable Seen> void Check(bool holds, std::string_view property, Seen&& seen) {
    if (!holds) {
        Fail(property, std::string(seen()));
    }
}

// Bytes as C-style escapes where they are not printable ASCII, for failure reports.
std::string Escaped(std::string_view bytes);

// UTF-8 as its standard (RFC 3629) writes it, byte range by byte range: a reference
// written apart from the library's own decoder.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0; // 0 when the text (not empty) does not start with a character
};
Utf8Character FirstUtf8Character(std::string_view text);
bool IsUtf8(std::string_view text);

// The fuzzer's bytes, taken from the front: small values first, then data.
class Input {
  public:
    Input(const uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // 0 once the bytes run out, so that every input is a valid one.
    uint8_t Byte();
    uint16_t Word();
    std::string_view Take(std::size_t count);
    std::string_view Rest();

  private:
    std::string_view rest_;
};

} // namespace vaskor::fuzz
