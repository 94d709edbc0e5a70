// SPDX-License-Identifier: MIT
#include "framework/printer/QrCode.h"

#include "support/BarcodeDefaults.h"

#include "framework/base/Digits.h"

#include <algorithm>
#include <array>
#include <optional>

namespace vaskor {

namespace {

constexpr int kLevels = 4;
constexpr int kVersions = 40;

// Data codewords per version and level (L, M, Q, H), from the QR Code standard.
constexpr std::array<std::array<int, kLevels>, kVersions> kDataCodewords = {{
    {19, 16, 13, 9},          {34, 28, 22, 16},         {55, 44, 34, 26},
    {80, 64, 48, 36},         {108, 86, 62, 46},        {136, 108, 76, 60},
    {156, 124, 88, 66},       {194, 154, 110, 86},      {232, 182, 132, 100},
    {274, 216, 154, 122},     {324, 254, 180, 140},     {370, 290, 206, 158},
    {428, 334, 244, 180},     {461, 365, 261, 197},     {523, 415, 295, 223},
    {589, 453, 325, 253},     {647, 507, 367, 283},     {721, 563, 397, 313},
    {795, 627, 445, 341},     {861, 669, 485, 385},     {932, 714, 512, 406},
    {1006, 782, 568, 442},    {1094, 860, 614, 464},    {1174, 914, 664, 514},
    {1276, 1000, 718, 538},   {1370, 1062, 754, 596},   {1468, 1128, 808, 628},
    {1531, 1193, 871, 661},   {1631, 1267, 911, 701},   {1735, 1373, 985, 745},
    {1843, 1455, 1033, 793},  {1955, 1541, 1115, 845},  {2071, 1631, 1171, 901},
    {2191, 1725, 1231, 961},  {2306, 1812, 1286, 986},  {2434, 1914, 1354, 1054},
    {2566, 1992, 1426, 1096}, {2702, 2102, 1502, 1142}, {2812, 2216, 1582, 1222},
    {2956, 2334, 1666, 1276},
}};

constexpr std::array<const char*, kLevels> kLevelNames = {"L", "M", "Q", "H"};

using Mode = QrMode;

bool isAlphanumeric(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') ||
           std::string_view(" $%*+-./:").find(c) != std::string_view::npos;
}

// Bits of the character count, by mode, for versions 1-9, 10-26 and 27-40.
int countBits(Mode mode, int version) {
    static constexpr std::array<std::array<int, 3>, 3> kBits = {{
        {10, 12, 14},
        {9, 11, 13},
        {8, 16, 16},
    }};
    const int range = version < 10 ? 0 : version < 27 ? 1 : 2;
    return kBits[static_cast<std::size_t>(mode)][static_cast<std::size_t>(range)];
}

std::size_t dataBits(Mode mode, std::size_t characters) {
    switch (mode) {
    case Mode::Numeric:
        return characters / 3 * 10 + (characters % 3 == 2 ? 7 : characters % 3 == 1 ? 4 : 0);
    case Mode::Alphanumeric:
        return characters / 2 * 11 + characters % 2 * 6;
    case Mode::Bytes:
        break;
    }
    return characters * 8;
}

std::size_t capacityBits(int version, int level, Mode mode) {
    const int codewords =
        kDataCodewords[static_cast<std::size_t>(version - 1)][static_cast<std::size_t>(level)];
    return static_cast<std::size_t>(codewords * 8 - 4 - countBits(mode, version));
}

// The most characters of the mode that version 40 holds at the level.
std::size_t largestData(int level, Mode mode) {
    const std::size_t bits = capacityBits(kVersions, level, mode);
    switch (mode) {
    case Mode::Numeric:
        return bits / 10 * 3 + (bits % 10 >= 7 ? 2 : bits % 10 >= 4 ? 1 : 0);
    case Mode::Alphanumeric:
        return bits / 11 * 2 + (bits % 11 >= 6 ? 1 : 0);
    case Mode::Bytes:
        break;
    }
    return bits / 8;
}

const char* unitOf(Mode mode) {
    switch (mode) {
    case Mode::Numeric:
        return "digitos";
    case Mode::Alphanumeric:
        return "caracteres alfanumericos";
    case Mode::Bytes:
        break;
    }
    return "bytes";
}

int dataModules(int version) {
    return 17 + 4 * version;
}

int symbolModules(int version) {
    return dataModules(version) + 2 * kQrQuietModules;
}

std::optional<Failure> levelOutOfRange(int errorCorrection) {
    if (errorCorrection < kQrErrorCorrection.least || errorCorrection > kQrErrorCorrection.most) {
        return Refused("qr-code", "Correcao de erro do QR Code deve ser de " +
                                      std::to_string(kQrErrorCorrection.least) + " a " +
                                      std::to_string(kQrErrorCorrection.most) + "; recebeu " +
                                      std::to_string(errorCorrection));
    }
    return std::nullopt;
}

Failure tooMuchData(int errorCorrection, std::string_view data) {
    const int level = errorCorrection - 48;
    const Mode mode = QrModeOf(data);
    return Refused("qr-code", std::string("QR Code com correcao ") +
                                  kLevelNames[static_cast<std::size_t>(level)] + " aceita ate " +
                                  std::to_string(largestData(level, mode)) + " " + unitOf(mode) +
                                  "; recebeu " + std::to_string(data.size()));
}

} // namespace

QrMode QrModeOf(std::string_view data) {
    if (AllDigits(data)) {
        return Mode::Numeric;
    }
    return std::ranges::all_of(data, isAlphanumeric) ? Mode::Alphanumeric : Mode::Bytes;
}

int QrVersion(std::string_view data, int errorCorrection) {
    const int level = errorCorrection - 48;
    if (level < 0 || level >= kLevels) {
        return 0;
    }
    const Mode mode = QrModeOf(data);
    for (int version = 1; version <= kVersions; ++version) {
        if (dataBits(mode, data.size()) <= capacityBits(version, level, mode)) {
            return version;
        }
    }
    return 0;
}

Result<int> CheckQrCode(int errorCorrection, int moduleSize, std::string_view data, int paperDots) {
    if (const std::optional<Failure> refused = levelOutOfRange(errorCorrection)) {
        return *refused;
    }
    if (moduleSize < kQrModuleSize.least || moduleSize > kQrModuleSize.most) {
        return Refused("qr-code", "Tamanho do modulo do QR Code deve ser de " +
                                      std::to_string(kQrModuleSize.least) + " a " +
                                      std::to_string(kQrModuleSize.most) + "; recebeu " +
                                      std::to_string(moduleSize));
    }
    if (data.empty()) {
        return Refused("qr-code", "QR Code sem dados: informe o conteudo do codigo");
    }
    const int version = QrVersion(data, errorCorrection);
    if (version == 0) {
        return tooMuchData(errorCorrection, data);
    }
    const int modules = symbolModules(version);
    if (modules * moduleSize > paperDots) {
        return Refused("qr-code", "QR Code versao " + std::to_string(version) + " com modulo " +
                                      std::to_string(moduleSize) + " tem " +
                                      std::to_string(modules * moduleSize) +
                                      " pontos com a margem, mais que os " +
                                      std::to_string(paperDots) + " do papel; use modulo ate " +
                                      std::to_string(paperDots / modules));
    }
    return version;
}

Result<int> QrModuleSizeFor(std::string_view data, int errorCorrection, const PaperGeometry& paper,
                            int minimumModulesDots) {
    if (const std::optional<Failure> refused = levelOutOfRange(errorCorrection)) {
        return *refused;
    }
    const int version = QrVersion(data, errorCorrection);
    if (version == 0) {
        return tooMuchData(errorCorrection, data);
    }
    const int modules = dataModules(version);
    const int largestFitting = std::min(paper.Dots() / symbolModules(version), kQrModuleSize.most);
    if (largestFitting < kSmallestReadableQrModule) {
        return Refused("qr-code", "QR Code versao " + std::to_string(version) + " tem " +
                                      std::to_string(symbolModules(version)) +
                                      " modulos com a margem: nos " + std::to_string(paper.Dots()) +
                                      " pontos do papel o modulo teria " +
                                      std::to_string(largestFitting) +
                                      ", pequeno demais para a leitura (minimo " +
                                      std::to_string(kSmallestReadableQrModule) + ")");
    }
    const int covering = (std::max(minimumModulesDots, 0) + modules - 1) / modules;
    return std::min(std::max(covering, kSmallestReadableQrModule), largestFitting);
}

int QrSymbolDots(std::string_view data, int errorCorrection, int moduleSize) {
    const int version = QrVersion(data, errorCorrection);
    return version == 0 ? 0 : symbolModules(version) * moduleSize;
}

} // namespace vaskor
