// QR Code: capacity, the version the data needs (against zint, an independent encoder),
// the width of the symbol on the paper, and the command.

#include "QrCode.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <memory>

namespace vaskor {
namespace {

// The version zint chooses for the data at the level (48..51).
int zintVersion(const std::string& data, int errorCorrection) {
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                    &ZBarcode_Delete);
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = errorCorrection - 47;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size())) >= ZINT_ERROR) {
        return 0;
    }
    return (symbol->width - 17) / 4;
}

// The longest data of a version, and one character more. Bytes at every version check the
// capacity table; numeric and alphanumeric data where their count field grows.
TEST(QrCode, VersionAgreesWithZintAtVersionBoundaries) {
    const std::vector<int> countFieldEdges = {1, 9, 10, 26, 27, 40};
    for (int level = 48; level <= 51; ++level) {
        for (const char fill : {'k', '7', 'K'}) { // bytes, numeric, alphanumeric
            std::string data(1, fill);
            for (int version = 1; version <= 40; ++version) {
                while (QrVersion(data + fill, level) == version) {
                    data += fill;
                }
                ASSERT_EQ(QrVersion(data, level), version) << level << " " << fill;
                if (fill != 'k' &&
                    std::ranges::find(countFieldEdges, version) == countFieldEdges.end()) {
                    continue;
                }
                EXPECT_EQ(zintVersion(data, level), version)
                    << level << " " << fill << " " << data.size();
                EXPECT_EQ(zintVersion(data + fill, level), version == 40 ? 0 : version + 1)
                    << level << " " << fill << " " << data.size() + 1;
            }
        }
    }
}

TEST(QrCode, CapacityDependsOnLevelAndMode) {
    struct Case {
        int level;
        std::string data;
        std::string refusal; // empty when accepted
    };
    const std::vector<Case> cases = {
        {48, std::string(7089, '1'), ""},
        {48, std::string(7090, '1'), "correcao L aceita ate 7089 digitos; recebeu 7090"},
        {49, std::string(3391, 'A'), ""},
        {49, std::string(3392, 'A'), "correcao M aceita ate 3391 caracteres alfanumericos"},
        {50, std::string(1663, 'a'), ""},
        {50, std::string(1664, 'a'), "correcao Q aceita ate 1663 bytes; recebeu 1664"},
        {51, std::string(1273, '\xC3'), ""},
        {51, std::string(1274, 'a'), "correcao H aceita ate 1273 bytes"},
        {51, std::string(3057, '0'), ""},
        {51, std::string(1852, ' '), ""},
    };
    for (const Case& c : cases) {
        const Result<std::string> encoded = EncodeQrCode(c.level, 1, c.data, 576);
        EXPECT_EQ(encoded.Ok(), c.refusal.empty()) << c.level << " " << c.data.size();
        if (!encoded) {
            EXPECT_NE(encoded.Reason().find(c.refusal), std::string::npos) << encoded.Reason();
        }
    }
}

// Version 22 (the 421-character fiscal receipt payload at level H) is 105 modules and 113
// with its quiet zone: 678 dots at module 6.
TEST(QrCode, ASymbolWiderThanThePaperIsRefusedWithTheLargestModuleThatFits) {
    const std::string payload(421, 'x');
    ASSERT_EQ(QrVersion(payload, 51), 22);
    EXPECT_EQ(EncodeQrCode(51, 6, payload, 576).Reason(),
              "QR Code versao 22 com modulo 6 tem 678 pontos com a margem, mais que os 576 do "
              "papel; use modulo ate 5");
    EXPECT_TRUE(EncodeQrCode(51, 5, payload, 576));
    EXPECT_NE(EncodeQrCode(51, 4, payload, 384).Reason().find("use modulo ate 3"),
              std::string::npos);
    EXPECT_TRUE(EncodeQrCode(48, 2, std::string(2953, 'x'), 384)); // version 40 fits at 2
}

TEST(QrCode, BadArgumentsAreRefused) {
    EXPECT_NE(EncodeQrCode(52, 3, "x", 576).Reason().find("de 48 a 51; recebeu 52"),
              std::string::npos);
    EXPECT_NE(EncodeQrCode(48, 17, "x", 576).Reason().find("de 1 a 16; recebeu 17"),
              std::string::npos);
    EXPECT_NE(EncodeQrCode(48, 3, "", 576).Reason().find("sem dados"), std::string::npos);
}

TEST(QrCode, StoresTheDataWithItsByteCount) {
    const std::string data(300, 'z');
    const Result<std::string> encoded = EncodeQrCode(51, 3, data, 576);
    ASSERT_TRUE(encoded);
    const std::string store = std::string("\x1D\x28\x6B\x2F\x01\x31\x50\x30", 8) + data;
    EXPECT_NE(encoded->find(store), std::string::npos);
    EXPECT_EQ(encoded->substr(9, 16), std::string("\x1D\x28\x6B\x03\x00\x31\x43\x03"
                                                  "\x1D\x28\x6B\x03\x00\x31\x45\x33",
                                                  16));
}

} // namespace
} // namespace vaskor
