// SPDX-License-Identifier: MIT
#include "framework/printer/CodeTables.h"

#include "support/Utf8.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace vaskor {

namespace {

using UpperHalf = std::array<char16_t, 128>;

// Code page 437, bytes 80 to FF.
constexpr UpperHalf kPc437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Code page 850, bytes 80 to FF.
constexpr UpperHalf kPc850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Code page 860, bytes 80 to FF.
constexpr UpperHalf kPc860 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E3, 0x00E0, 0x00C1, 0x00E7, 0x00EA, 0x00CA, 0x00E8, 0x00CD,
    0x00D4, 0x00EC, 0x00C3, 0x00C2, 0x00C9, 0x00C0, 0x00C8, 0x00F4, 0x00F5, 0x00F2, 0x00DA, 0x00F9,
    0x00CC, 0x00D5, 0x00DC, 0x00A2, 0x00A3, 0x00D9, 0x20A7, 0x00D3, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00D2, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Windows-1252 bytes 80 to 9F; zero marks the five bytes it leaves undefined.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char kMissing = '?';
constexpr char32_t kReplacement = 0xFFFD; // no table has it, so it becomes kMissing

const UpperHalf& upperHalfOf(CodeTable table) {
    switch (table) {
    case CodeTable::PC850:
        return kPc850;
    case CodeTable::PC860:
        return kPc860;
    case CodeTable::PC437:
        break;
    }
    return kPc437;
}

char32_t windows1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char32_t mapped = kWindows1252High[byte - 0x80];
        return mapped != 0 ? mapped : kReplacement;
    }
    return byte;
}

std::optional<char> encodeInTable(char32_t codePoint, const UpperHalf& upper) {
    if (codePoint < 0x80) {
        return static_cast<char>(codePoint);
    }
    const auto found = std::ranges::find(upper, codePoint);
    if (found == upper.end()) {
        return std::nullopt;
    }
    return static_cast<char>(0x80 + (found - upper.begin()));
}

// Each character of the text in the table, or nothing where it has none.
template <typename Each> void forEachCharacter(std::string_view text, CodeTable table, Each each) {
    const UpperHalf& upper = upperHalfOf(table);
    while (!text.empty()) {
        const auto first = static_cast<unsigned char>(text[0]);
        Utf8Sequence decoded = DecodeUtf8(text);
        if (decoded.length == 0) {
            decoded = {windows1252ToUnicode(first), 1};
        }
        each(decoded.codePoint, encodeInTable(decoded.codePoint, upper));
        text.remove_prefix(decoded.length);
    }
}

} // namespace

const char* CodeTableName(CodeTable table) {
    switch (table) {
    case CodeTable::PC850:
        return "PC850";
    case CodeTable::PC860:
        return "PC860";
    case CodeTable::PC437:
        break;
    }
    return "PC437";
}

std::optional<CodeTable> CodeTableNumbered(int32_t number) {
    const auto found = std::ranges::find(kCodeTables, number, CodeTableNumber);
    return found == kCodeTables.end() ? std::nullopt : std::optional(*found);
}

std::optional<CodeTable> CodeTableNamed(std::string_view name) {
    if (name.size() == 5 && (name[0] == 'P' || name[0] == 'p') &&
        (name[1] == 'C' || name[1] == 'c')) {
        name.remove_prefix(2);
    }
    const auto found = std::ranges::find_if(kCodeTables, [name](CodeTable table) {
        return name == std::string_view(CodeTableName(table)).substr(2);
    });
    return found == kCodeTables.end() ? std::nullopt : std::optional(*found);
}

std::string CodeTableChoices() {
    std::string choices;
    for (std::size_t i = 0; i < kCodeTables.size(); ++i) {
        choices += i == 0 ? "" : i + 1 == kCodeTables.size() ? " ou " : ", ";
        choices += std::to_string(CodeTableNumber(kCodeTables[i])) + " (" +
                   CodeTableName(kCodeTables[i]) + ")";
    }
    return choices;
}

std::string TranscodeToTable(std::string_view text, CodeTable table) {
    return TranscodeNotingAbsent(text, table).bytes;
}

TableText TranscodeNotingAbsent(std::string_view text, CodeTable table) {
    TableText out;
    out.bytes.reserve(text.size());
    std::unordered_set<char32_t> seen;
    forEachCharacter(text, table, [&](char32_t character, std::optional<char> byte) {
        out.bytes += byte.value_or(kMissing);
        if (!byte && seen.insert(character).second) {
            out.absent += character;
        }
    });
    return out;
}

bool TableHas(CodeTable table, char32_t character) {
    return encodeInTable(character, upperHalfOf(table)).has_value();
}

namespace {

std::size_t indexOf(CodeTable table) {
    return static_cast<std::size_t>(std::ranges::find(kCodeTables, table) - kCodeTables.begin());
}

// The tables that stand in for one the printer lacks, the nearest first.
std::array<CodeTable, 2> standIns(CodeTable table) {
    switch (table) {
    case CodeTable::PC850:
        return {CodeTable::PC860, CodeTable::PC437};
    case CodeTable::PC860:
        return {CodeTable::PC850, CodeTable::PC437};
    case CodeTable::PC437:
        break;
    }
    return {CodeTable::PC850, CodeTable::PC860};
}

} // namespace

TableNumbers::TableNumbers() {
    for (const CodeTable table : kCodeTables) {
        Set(table, static_cast<uint8_t>(CodeTableNumber(table)));
    }
}

std::optional<uint8_t> TableNumbers::Of(CodeTable table) const {
    return numbers_[indexOf(table)];
}

void TableNumbers::Set(CodeTable table, std::optional<uint8_t> number) {
    numbers_[indexOf(table)] = number;
}

bool TableNumbers::HasAny() const {
    return std::ranges::any_of(numbers_, [](const auto& number) { return number.has_value(); });
}

CodeTable TableNumbers::Serving(CodeTable asked) const {
    if (Has(asked)) {
        return asked;
    }
    for (const CodeTable standIn : standIns(asked)) {
        if (Has(standIn)) {
            return standIn;
        }
    }
    return asked;
}

} // namespace vaskor
