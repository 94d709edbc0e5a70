// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/BarcodeSymbols.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <zint.h>

namespace vaskor::vp {
namespace {

std::string Pairs(std::initializer_list<int> pairs) {
    std::string bytes;
    for (int pair : pairs) {
        bytes += char(pair);
    }
    return bytes;
}

TEST(BarcodeSymbols, Code128AsSentToThePrinter) {
    struct Case {
        std::string sent;
        std::optional<std::string> humanReadable; // nothing: the printer refuses it
    };
    const Case cases[] = {
        {"{BQuelbarn", "Quelbarn"},
        {"{C" + Pairs({1, 23, 99}), "012399"},
        {"{Ba{{b", "a{b"},
        {"{Bab{C" + Pairs({45}), "ab45"},
        {"{C{1" + Pairs({12, 34}), "1234"}, // FNC1 keeps set C
        {"{AAB{Sc{BdE", "ABcdE"},           // a shift changes one character's set
        {"{A12{B{4x", "12x"},
        // Errors: no code-set selector, a set C byte that is not a pair, a character
        // outside its set, codes a set does not have, or nothing but codes.
        {"Quelbarn", std::nullopt},
        {"{", std::nullopt},
        {"{C" + Pairs({100}), std::nullopt},
        {"{Aabc", std::nullopt},
        {"{C{S" + Pairs({1}), std::nullopt},
        {"{A{{", std::nullopt},
        {"{Bab{", std::nullopt},
        {"{B{1", std::nullopt},
        {"{C{C", std::nullopt},
        {"{Bab{\x06", std::nullopt},
        {"{Bab{\xC3", std::nullopt},
    };
    for (const Case& c : cases) {
        const Result<SymbolModules> symbol = EncodeBarcode(73, c.sent);
        const std::string reason = symbol ? "" : symbol.Error().WholeReason();
        EXPECT_EQ(symbol.Ok(), c.humanReadable.has_value()) << c.sent << " " << reason;
        EXPECT_TRUE(std::ranges::all_of(reason, [](char e) { return e >= 0x20 && e < 0x7F; }))
            << "the reason names bytes by number: " << reason;
        if (symbol && c.humanReadable) {
            EXPECT_EQ(symbol->humanReadable, *c.humanReadable) << c.sent;
        }
    }
}

// Where zint is sure to choose the code set the data was sent in, it is an independent
// reference for the bar patterns, the start and stop characters and the check character.
// Every character of the three sets is drawn, in symbols of up to 40 characters.
TEST(BarcodeSymbols, Code128MatchesZintWhereZintChoosesTheSameCodeSet) {
    struct Case {
        std::string sent;
        std::string zintInput;
    };
    std::vector<Case> cases;
    const auto add = [&](const std::string& selector, const std::string& sent,
                         const std::string& zintInput) {
        if (cases.empty() || cases.back().zintInput.size() >= 40 ||
            cases.back().sent.substr(0, 2) != selector) {
            cases.push_back({selector, {}});
        }
        cases.back().sent += sent;
        cases.back().zintInput += zintInput;
    };
    for (int c = 0x20; c < 0x80; ++c) { // set B; digits kept apart, so zint keeps set B
        add("{B", c == '{' ? "{{" : std::string(1, char(c)), std::string(1, char(c)));
        if (c >= '0' && c <= '9') {
            add("{B", "x", "x");
        }
    }
    for (int pair = 0; pair < 100; ++pair) {
        add("{C", std::string(1, char(pair)),
            std::to_string(pair / 10) + std::to_string(pair % 10));
    }
    for (int c = 0; c < 0x20; ++c) { // set A: control characters between capitals
        add("{A", std::string{char(c), 'Z'}, std::string{char(c), 'Z'});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        const Result<SymbolModules> ours = EncodeBarcode(73, c.sent);
        ASSERT_TRUE(ours) << ours.Error().WholeReason();
        zint_symbol* reference = ZBarcode_Create();
        reference->symbology = BARCODE_CODE128;
        reference->input_mode = DATA_MODE;
        ASSERT_LT(ZBarcode_Encode(reference,
                                  reinterpret_cast<const unsigned char*>(c.zintInput.data()),
                                  int(c.zintInput.size())),
                  ZINT_ERROR)
            << reference->errtxt;
        ASSERT_EQ(ours->columns, reference->width);
        for (int column = 0; column < reference->width; ++column) {
            ASSERT_EQ(ours->IsDark(0, column),
                      bool(reference->encoded_data[0][column >> 3] >> (column & 7) & 1))
                << column;
        }
        ZBarcode_Delete(reference);
    }
}

TEST(BarcodeSymbols, UpcACompressesToUpcE) {
    struct Case {
        const char* upcA;
        std::optional<std::string> upcE; // number system + six digits
    };
    const Case cases[] = {
        {"01220000345", "0123452"},  // maker ends 200, product 00345
        {"01230000045", "0123453"},  // maker ends 00, product 00045
        {"01234000005", "0123454"},  // maker ends 0, product 00005
        {"01234500007", "0123457"},  // product 00005..00009
        {"012200003450", "0123452"}, // a 12th digit (check) is ignored
        {"01234567890", std::nullopt},
        {"21200000345", std::nullopt}, // number system must be 0 or 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompressUpcA(c.upcA), c.upcE) << c.upcA;
    }
}

TEST(BarcodeSymbols, RefusesWhatAPrinterRefuses) {
    struct Case {
        int m;
        std::string data;
    };
    const Case cases[] = {
        {70, "123"},         // ITF needs an even count
        {67, "12345"},       // EAN13 needs 12 or 13 digits
        {68, "12345678901"}, // EAN8 needs 7 or 8
        {71, "123456"},      // CODABAR without start and stop characters
        {69, "abc"},         // CODE39 has no lower case
        {73, "Quelbarn"},    // CODE128 without a code set
        {65, "12345"},       // UPC-A needs 11 or 12 digits
        {66, "99999999999"}, // UPC-E of a number that does not compress
        {80, "1"},           // no such symbology
    };
    for (const Case& c : cases) {
        const Result<SymbolModules> symbol = EncodeBarcode(c.m, c.data);
        ASSERT_FALSE(symbol) << c.m << " " << c.data;
        EXPECT_FALSE(symbol.Error().WholeReason().empty());
    }
}

// Printers take Codabar's start and stop characters in either case, and draw them alike.
TEST(BarcodeSymbols, CodabarStartAndStopInEitherCase) {
    const Result<SymbolModules> upper = EncodeBarcode(71, "A12-34B");
    const Result<SymbolModules> lower = EncodeBarcode(71, "a12-34b");
    ASSERT_TRUE(upper && lower) << (lower ? upper : lower).Error().WholeReason();
    EXPECT_EQ(lower->dark, upper->dark);
}

TEST(BarcodeSymbols, HumanReadableTextCarriesCheckDigits) {
    EXPECT_EQ(EncodeBarcode(67, "789123456789")->humanReadable, "7891234567895");
    EXPECT_EQ(EncodeBarcode(68, "1234567")->humanReadable, "12345670");
}

TEST(BarcodeSymbols, QrCodeGrowsWithErrorCorrection) {
    const Result<SymbolModules> low = EncodeQrCode(std::string(300, 'x'), 48);
    const Result<SymbolModules> high = EncodeQrCode(std::string(300, 'x'), 51);
    ASSERT_TRUE(low && high);
    EXPECT_LT(low->columns, high->columns);
    EXPECT_FALSE(EncodeQrCode("", 48));
    EXPECT_FALSE(EncodeQrCode(std::string(3000, 'x'), 51)) << "over the capacity of level H";
}

} // namespace
} // namespace vaskor::vp
