// SPDX-License-Identifier: MIT
// The code tables against glibc's iconv, an independent reference.

#include "framework/printer/CodeTables.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace vaskor {
namespace {

// iconv's byte for one character, or '?' when the table has none.
char iconvByte(const char* table, char32_t c) {
    // iconv_open takes the target first: this converts from UTF-8 into the table.
    iconv_t converter = iconv_open(table, "UTF-8");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << table;
    std::string in = EncodeUtf8(c);
    char out[8] = {};
    // iconv moves both pointers and lowers both counts as it goes, so it works on copies and
    // outPtr ends just past the last byte written.
    char* inPtr = in.data();
    char* outPtr = out;
    std::size_t inLeft = in.size();
    std::size_t outLeft = sizeof out;
    const std::size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    // Only a conversion that gives exactly one byte counts. The '?' matches what TranscodeToTable
    // puts in place of a character the table lacks, so the two can be compared directly.
    return done == static_cast<std::size_t>(-1) || outPtr - out != 1 ? '?' : out[0];
}

// Pairs a table with the name glibc knows it by; the fixture below takes one as its parameter.
struct Table {
    CodeTable table;
    const char* iconvName;
};

class CodeTables : public ::testing::TestWithParam<Table> {};

TEST_P(CodeTables, EveryLatin1CharacterMatchesIconv) {
    for (char32_t c = 0; c <= 0xFF; ++c) {
        // The input is always valid UTF-8, so the Windows-1252 reading of stray bytes plays no
        // part here: U+00E9 goes in as C3 A9 and, in PC850, comes out as 82.
        EXPECT_EQ(TranscodeToTable(EncodeUtf8(c), GetParam().table),
                  std::string(1, iconvByte(GetParam().iconvName, c)))
            << GetParam().iconvName << " U+" << std::hex << static_cast<uint32_t>(c);
    }
}

TEST_P(CodeTables, EveryByteOfTheTableIsReachable) {
    // Goes the other way, from byte to character and back, and so also covers characters beyond
    // Latin-1. An int counter can pass 0xFF and end the loop.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        iconv_t converter = iconv_open("UTF-8", GetParam().iconvName);
        char in = static_cast<char>(byte);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv_close(converter);
        // Takes just the bytes iconv wrote, since one table byte may become several in UTF-8.
        EXPECT_EQ(TranscodeToTable(std::string(out, outPtr), GetParam().table), std::string(1, in))
            << GetParam().iconvName << " byte " << byte;
    }
}

INSTANTIATE_TEST_SUITE_P(Pc, CodeTables,
                         ::testing::Values(Table{CodeTable::PC437, "IBM437"},
                                           Table{CodeTable::PC850, "IBM850"},
                                           Table{CodeTable::PC860, "IBM860"}));

TEST(Transcoding, InputThatIsNotUtf8IsReadAsWindows1252) {
    struct Case {
        const char* name;
        std::string in;
        std::string out; // in PC850
    };
    // The fallback works byte by byte, not on the whole text: in "mixed", a valid C3 A7 and a lone
    // E7 are both ç and both give 87.
    const std::vector<Case> cases = {
        {"a lone Latin-1 byte", "caf\xE9", "caf\x82"},
        {"Windows-1252 punctuation", "\x93x\x94", "?x?"},
        {"undefined Windows-1252 byte", "\x81", "?"},
        {"a cut sequence", "\xC3", "\xC7"},                    // Ã
        {"an overlong slash", "\xC0\xAF", "\xB7\xEE"},         // byte by byte: A grave, macron
        {"an encoded surrogate", "\xED\xA0\x80", "\xA1\xFF?"}, // i acute, no-break space, euro
        {"a character beyond the table", "\xE2\x82\xAC", "?"}, // € is not in PC850
        {"four bytes, one character", "\xF0\x9F\x98\x80", "?"},
        {"controls pass", std::string("\x1B\x00\r\n", 4), std::string("\x1B\x00\r\n", 4)},
        {"mixed",
         "\xC3\xA7"
         "\xE7",
         "\x87\x87"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranscodeToTable(c.in, CodeTable::PC850), c.out) << c.name;
    }
}

// The one place that knows each table by its ESC t number and by its name.
TEST(CodeTableNames, EachTableByNumberAndByName) {
    for (const auto& [number, name, table] :
         {std::tuple{0, "PC437", CodeTable::PC437}, std::tuple{2, "PC850", CodeTable::PC850},
          std::tuple{3, "PC860", CodeTable::PC860}}) {
        EXPECT_EQ(CodeTableNumbered(number), table);
        EXPECT_EQ(CodeTableNumber(table), number);
        EXPECT_STREQ(CodeTableName(table), name);
        EXPECT_EQ(CodeTableNamed(name), table);
        // Without its first two letters the name is digits alone, such as "850", which must find
        // the same table.
        EXPECT_EQ(CodeTableNamed(std::string(name).substr(2)), table);
    }
    // 1 and 4 lie beside valid numbers; 437 belongs to a name and is no table number.
    for (const int32_t number : {-1, 1, 4, 437}) {
        EXPECT_EQ(CodeTableNumbered(number), std::nullopt) << number;
    }
    // The whole name must match: "43" is too short and "4370" too long.
    for (const char* name : {"", "43", "4370", "PC", "PX437", "1252", "pc851"}) {
        EXPECT_EQ(CodeTableNamed(name), std::nullopt) << name;
    }
    EXPECT_EQ(CodeTableChoices(), "0 (PC437), 2 (PC850) ou 3 (PC860)");
}

} // namespace
} // namespace vaskor
