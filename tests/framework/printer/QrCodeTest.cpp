// SPDX-License-Identifier: MIT
// QR Code: capacity, the version the data needs (against zint, an independent encoder),
// the width of the symbol on the paper, and the command.

#include "framework/printer/QrCode.h"

#include "framework/escpos/EscPos.h"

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
        const Result<std::string> encoded = escpos::EncodeQrCode(c.level, 1, c.data, 576);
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
    EXPECT_EQ(escpos::EncodeQrCode(51, 6, payload, 576).Reason(),
              "QR Code versao 22 com modulo 6 tem 678 pontos com a margem, mais que os 576 do "
              "papel; use modulo ate 5");
    EXPECT_TRUE(escpos::EncodeQrCode(51, 5, payload, 576));
    EXPECT_NE(escpos::EncodeQrCode(51, 4, payload, 384).Reason().find("use modulo ate 3"),
              std::string::npos);
    EXPECT_TRUE(escpos::EncodeQrCode(48, 2, std::string(2953, 'x'), 384)); // version 40 fits at 2
}

// A receipt's own QR Code: the smallest module whose modules cover the minimum, else the
// largest that fits with the quiet zone, never below 3 dots nor above 16. Payloads as a
// DANFE NFC-e and a CF-e-SAT carry them, at level M.
TEST(QrCode, ModuleSizeForAReceiptCoversTheMinimumWhereThePaperAllows) {
    struct Case {
        size_t bytes;
        PaperGeometry paper;
        int minimumDots;
        int size; // 0: refused
    };
    const PaperGeometry wide(48), narrow(32), narrowest(32, 288), widest(48, 832);
    const Case cases[] = {
        {90, narrow, 176, 5},     // version 6, 41 modules: 205 dots, as 4 would give 164
        {90, wide, 176, 5},       // not larger where the paper would allow 11
        {150, narrow, 176, 4},    // version 8, 49 modules
        {200, narrow, 176, 4},    // version 10, 57 modules
        {460, narrow, 176, 3},    // version 17, 85 modules
        {426, wide, 296, 4},      // version 16, 81 modules: the CF-e-SAT's 37 mm
        {426, narrow, 296, 4},    // 356 dots with the quiet zone
        {426, narrowest, 296, 3}, // 89 modules with the quiet zone: 3 is all 288 dots hold
        {90, narrow, 400, 7},     // 49 modules with the quiet zone: 7 is all 384 dots hold
        {90, narrow, 0, 3},       // never below what a phone reads
        {10, widest, 1000, 16},   // never above what the command takes
        {2331, wide, 176, 3},     // version 40, 185 modules with the quiet zone
        {2331, narrow, 176, 0},   // 2 dots a module: too small to read
        {2332, wide, 176, 0},     // no version holds it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes on " + std::to_string(c.paper.Dots()));
        const std::string data(c.bytes, 'x');
        const Result<int> size = QrModuleSizeFor(data, 49, c.paper, c.minimumDots);
        ASSERT_EQ(size.Ok(), c.size != 0) << (size ? "" : size.Reason());
        if (size) {
            EXPECT_EQ(size.Value(), c.size);
            EXPECT_LE(QrSymbolDots(data, 49, size.Value()), c.paper.Dots());
            EXPECT_EQ(QrSymbolDots(data, 49, size.Value()),
                      (17 + 4 * zintVersion(data, 49) + 8) * size.Value());
        }
    }
    EXPECT_EQ(QrModuleSizeFor(std::string(2331, 'x'), 49, narrow, 176).Reason(),
              "QR Code versao 40 tem 185 modulos com a margem: nos 384 pontos do papel o modulo "
              "teria 2, pequeno demais para a leitura (minimo 3)");
    EXPECT_NE(QrModuleSizeFor(std::string(2332, 'x'), 49, wide, 176)
                  .Reason()
                  .find("correcao M aceita ate 2331 bytes; recebeu 2332"),
              std::string::npos);
    EXPECT_NE(QrModuleSizeFor("x", 52, wide, 176).Reason().find("de 48 a 51; recebeu 52"),
              std::string::npos);
    EXPECT_EQ(QrSymbolDots(std::string(2332, 'x'), 49, 3), 0);
    for (const int level : {47, 52, -1000}) { // no level's table to read
        EXPECT_EQ(QrVersion("x", level), 0) << level;
        EXPECT_EQ(QrSymbolDots("x", level, 3), 0) << level;
    }
}

TEST(QrCode, BadArgumentsAreRefused) {
    EXPECT_NE(escpos::EncodeQrCode(52, 3, "x", 576).Reason().find("de 48 a 51; recebeu 52"),
              std::string::npos);
    EXPECT_NE(escpos::EncodeQrCode(48, 17, "x", 576).Reason().find("de 1 a 16; recebeu 17"),
              std::string::npos);
    EXPECT_NE(escpos::EncodeQrCode(48, 3, "", 576).Reason().find("sem dados"), std::string::npos);
}

TEST(QrCode, StoresTheDataWithItsByteCount) {
    const std::string data(300, 'z');
    const Result<std::string> encoded = escpos::EncodeQrCode(51, 3, data, 576);
    ASSERT_TRUE(encoded);
    const std::string store = std::string("\x1D\x28\x6B\x2F\x01\x31\x50\x30", 8) + data;
    EXPECT_NE(encoded->find(store), std::string::npos);
    EXPECT_EQ(encoded->substr(9, 16), std::string("\x1D\x28\x6B\x03\x00\x31\x43\x03"
                                                  "\x1D\x28\x6B\x03\x00\x31\x45\x33",
                                                  16));
}

} // namespace
} // namespace vaskor
