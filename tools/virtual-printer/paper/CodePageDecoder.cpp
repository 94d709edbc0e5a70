// SPDX-License-Identifier: MIT
#include "CodePageDecoder.h"

#include <iconv.h>

#include <map>

namespace vaskor::vp {
namespace {

// ESC t numbers and their names in glibc iconv.
const std::map<int, const char*> kTableNames{
    {0, "IBM437"}, {2, "IBM850"}, {3, "IBM860"}, {4, "IBM863"}, {5, "IBM865"}, {16, "CP1252"},
};

char32_t DecodeByte(iconv_t converter, unsigned char byte) {
    char in = static_cast<char>(byte);
    char32_t out = 0xFFFD;
    char* inPointer = &in;
    char* outPointer = reinterpret_cast<char*>(&out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
        static_cast<std::size_t>(-1)) {
        return 0xFFFD;
    }
    return out;
}

std::array<char32_t, 256> BuildTable(const char* name) {
    std::array<char32_t, 256> table{};
    const iconv_t converter = iconv_open("UTF-32LE", name);
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = converter == reinterpret_cast<iconv_t>(-1)
                          ? (byte < 0x80 ? char32_t(byte) : char32_t(0xFFFD))
                          : DecodeByte(converter, static_cast<unsigned char>(byte));
    }
    if (converter != reinterpret_cast<iconv_t>(-1)) {
        iconv_close(converter);
    }
    return table;
}

} // namespace

bool CodePageDecoder::IsKnownTable(int n) {
    return kTableNames.count(n) != 0;
}

const CodePageDecoder::Table& CodePageDecoder::TableFor(int n) {
    static const std::map<int, Table> tables = [] {
        std::map<int, Table> built;
        for (const auto& [number, name] : kTableNames) {
            built.emplace(number, BuildTable(name));
        }
        return built;
    }();
    const auto found = tables.find(n);
    return found != tables.end() ? found->second : tables.at(0);
}

std::u32string CodePageDecoder::Decode(std::string_view bytes, int table) {
    const Table& characters = TableFor(table);
    std::u32string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        text.push_back(characters[static_cast<unsigned char>(byte)]);
    }
    return text;
}

} // namespace vaskor::vp
