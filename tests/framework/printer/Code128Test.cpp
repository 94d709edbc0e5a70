// SPDX-License-Identifier: MIT
// Code 128 as printers read it: selectors, shifts, function codes, literal braces and set
// C packing; and the text a reader gives back.

#include "framework/printer/Code128.h"

#include <gtest/gtest.h>

namespace vaskor {
namespace {

struct Case {
    std::string data;
    std::string sent; // the data as sent, when accepted
    std::string erro; // a part of the refusal, when refused
};

TEST(Code128, DataIsCheckedAndSentWithItsCodeSets) {
    const std::vector<Case> cases = {
        // Code 128: selectors, functions, literal braces and set C packing.
        {"{A\x01"
         "AB",
         "{A\x01"
         "AB",
         ""},
        {"{Aab", "", "'a' na posicao 3 nao e permitido em CODE128 conjunto A"},
        {"{C1234{B{1x", "{C\x0C\x22{B{1x", ""},
        {"{C{1"
         "0102",
         "{C{1\x01\x02", ""},
        {"{C12{S", "", "'{S' na posicao 5"},
        {"{Bx{", "", "'{' na posicao 4"},
        {"{B{Z", "", "'{Z' na posicao 3"},
        {"{B", "", "sem dados"},
        // Selectors and functions alone draw no data; a shift reads one character of the
        // other set.
        {"{A{B", "", "sem dados"},
        {"{B{1", "", "sem dados"},
        {"{C{1", "", "sem dados"},
        {"{C{C", "", "'{C' na posicao 3"},
        {"{A{Sa", "{A{Sa", ""},
        {"{B{SAb", "{B{SAb", ""},
        {"{B{Sa", "", "'a' na posicao 5 nao e permitido em CODE128 conjunto A"},
        {"{AA{S", "", "'{S' na posicao 4"},
        {"{A{S{{", "{A{S{{", ""},
        {"{B{B12", "", "'{B' na posicao 3"},
        {"12345", "{B12345", ""}, // an odd run of digits stays in set B
        {std::string(44, '9'), "{C" + std::string(22, '\x63'), ""},
        {"ol\xC3\xA1", "", "Caractere de codigo 195 na posicao 3"},
        // A reply names a byte that is no printable character by its code, never by itself.
        {"{Bab{\xBE", "", "Codigo '{' e caractere de codigo 190 na posicao 5"},
        {"{Bab{\n", "", "Codigo '{' e caractere de codigo 10 na posicao 5"},
    };
    for (const Case& c : cases) {
        const Result<LinearBarcode> encoded = EncodeCode128(c.data);
        if (c.erro.empty()) {
            ASSERT_TRUE(encoded) << c.data << ": " << encoded.Reason();
            EXPECT_EQ(encoded->data, c.sent) << c.data;
        } else {
            ASSERT_FALSE(encoded) << c.data;
            EXPECT_EQ(encoded.Error().cause, Cause::DataRefused) << c.data;
            EXPECT_NE(encoded.Reason().find(c.erro), std::string::npos)
                << c.data << ": " << encoded.Reason();
        }
    }
}

// What a label beside the symbol shows: the characters, not the codes that carry them.
TEST(Code128, TextIsWhatAReaderGivesBack) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{BQuelbarn", "Quelbarn"}, {"Quelbarn", "Quelbarn"}, {"{C1234{B{1x", "1234x"},
        {"{A{SaB{B{{", "aB{"},      {"{Bx{{y", "x{y"},        {"123456", "123456"},
        {"{Bab{Z", "{Bab{Z"}, // refused data is shown as it was given
    };
    for (const auto& [data, text] : cases) {
        EXPECT_EQ(Code128Text(data), text) << data;
    }
    EXPECT_EQ(DataAsPrinted(Symbology::Code128, "{BQuelbarn"), "Quelbarn");
    EXPECT_EQ(DataAsPrinted(Symbology::Code39, "{BQuelbarn"), "{BQuelbarn");
}

} // namespace
} // namespace vaskor
