// SPDX-License-Identifier: MIT
// Text into the printer's code tables, against glibc's iconv as an independent reference:
// each character of the text gives one byte, the table's own byte for it or '?', and no
// control byte appears that the text did not hold.

#include "framework/printer/CodeTables.h"
#include "fuzz/FuzzSupport.h"

#include <iconv.h>

#include <array>
#include <map>
#include <optional>
#include <string>

namespace {

using vaskor::CodeTable;
using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;

using vaskor::kCodeTables;

// glibc's name for the code page: "IBM437" for PC437.
std::string IconvName(CodeTable table) {
    return "IBM" + std::string(vaskor::CodeTableName(table)).substr(2);
}

// One conversion of a whole buffer; nothing when iconv cannot convert all of it.
std::optional<std::string> Convert(const char* to, const char* from, std::string in) {
    const iconv_t converter = iconv_open(to, from);
    Check(converter != reinterpret_cast<iconv_t>(-1), "glibc has the code table",
          [&] { return to; });
    std::string out(8, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t done = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

// The character iconv reads from one byte, or U+FFFD.
char32_t Decoded(const char* table, unsigned char byte) {
    const std::optional<std::string> utf32 =
        Convert("UTF-32LE", table, std::string(1, static_cast<char>(byte)));
    char32_t character = 0xFFFD;
    if (utf32 && utf32->size() == sizeof character) {
        std::copy(utf32->begin(), utf32->end(), reinterpret_cast<char*>(&character));
    }
    return character;
}

// The table's byte for the character, as iconv reads the table's 128 upper bytes, or '?'
// when the table lacks it. These code pages give each character one byte at most.
char ExpectedByte(char32_t character, CodeTable table) {
    static const auto bytesOf = [] {
        std::map<CodeTable, std::map<char32_t, char>> tables;
        for (const CodeTable t : kCodeTables) {
            for (int byte = 0x80; byte < 0x100; ++byte) {
                tables[t].emplace(Decoded(IconvName(t).c_str(), static_cast<unsigned char>(byte)),
                                  static_cast<char>(byte));
            }
        }
        return tables;
    }();
    const auto& bytes = bytesOf.at(table);
    const auto found = bytes.find(character);
    return found != bytes.end() && character != 0xFFFD ? found->second : '?';
}

// A byte that starts no UTF-8 character is read as Windows-1252, as Windows programs wrote.
char32_t Windows1252(unsigned char byte) {
    static const std::array<char32_t, 256> characters = [] {
        std::array<char32_t, 256> table{};
        for (std::size_t b = 0; b < table.size(); ++b) {
            table[b] = Decoded("CP1252", static_cast<unsigned char>(b));
        }
        return table;
    }();
    return characters[byte];
}

std::string ControlBytes(std::string_view text) {
    std::string controls;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            controls += c;
        }
    }
    return controls;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vaskor::fuzz::Input input(data, size);
    const CodeTable table = kCodeTables[input.Byte() % kCodeTables.size()];
    const std::string_view text = input.Rest();
    const std::string out = vaskor::TranscodeToTable(text, table);

    Check(ControlBytes(out) == ControlBytes(text),
          "control bytes pass as they are and no other appears", [&] { return Escaped(out); });
    std::size_t at = 0;
    for (std::string_view rest = text; !rest.empty(); ++at) {
        const vaskor::fuzz::Utf8Character character = vaskor::fuzz::FirstUtf8Character(rest);
        const char32_t codePoint = character.length > 0
                                       ? character.codePoint
                                       : Windows1252(static_cast<unsigned char>(rest[0]));
        rest.remove_prefix(std::max<std::size_t>(character.length, 1));
        const char expected = codePoint < 0x80 ? char(codePoint) : ExpectedByte(codePoint, table);
        Check(at < out.size() && out[at] == expected,
              "each character becomes the table's byte for it, or '?'",
              [&] { return Escaped(text) + " gives " + Escaped(out); });
    }
    Check(at == out.size(), "one byte per character", [&] { return Escaped(out); });
    return 0;
}
