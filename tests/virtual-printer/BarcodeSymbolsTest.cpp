#include "BarcodeSymbols.h"

#include <gtest/gtest.h>

namespace vaskor::vp {
namespace {

TEST(BarcodeSymbols, Code128AsSentToThePrinter) {
    struct Case {
        std::string sent;
        std::optional<std::string> meant;
    };
    const Case cases[] = {
        {"{BQuelbarn", "Quelbarn"},
        {std::string("{C") + char(1) + char(23) + char(99), "012399"},
        {"{Ba{{b", "a{b"},
        {std::string("{Bab{C") + char(45), "ab45"},
        {std::string("{C{1") + char(12) + char(34), "1234"}, // FNC1 keeps set C
        // Errors: no code-set selector, or a set C byte that is not a pair.
        {"Quelbarn", std::nullopt},
        {"{", std::nullopt},
        {std::string("{C") + char(100), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandCode128(c.sent), c.meant) << c.sent;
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
        const SymbolResult result = EncodeBarcode(c.m, c.data);
        EXPECT_FALSE(result.ok) << c.m << " " << c.data;
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(BarcodeSymbols, HumanReadableTextCarriesCheckDigits) {
    EXPECT_EQ(EncodeBarcode(67, "789123456789").symbol.humanReadable, "7891234567895");
    EXPECT_EQ(EncodeBarcode(68, "1234567").symbol.humanReadable, "12345670");
}

TEST(BarcodeSymbols, QrCodeGrowsWithErrorCorrection) {
    const SymbolResult low = EncodeQrCode(std::string(300, 'x'), 48);
    const SymbolResult high = EncodeQrCode(std::string(300, 'x'), 51);
    ASSERT_TRUE(low.ok && high.ok);
    EXPECT_LT(low.symbol.columns, high.symbol.columns);
    EXPECT_FALSE(EncodeQrCode("", 48).ok);
    EXPECT_FALSE(EncodeQrCode(std::string(3000, 'x'), 51).ok) << "over the capacity of level H";
}

} // namespace
} // namespace vaskor::vp
