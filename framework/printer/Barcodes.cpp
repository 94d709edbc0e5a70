// SPDX-License-Identifier: MIT
#include "framework/printer/Barcodes.h"

#include "support/BarcodeDefaults.h"

#include "framework/base/Digits.h"
#include "framework/printer/BarcodeCharacters.h"
#include "framework/printer/Code128.h"

#include <algorithm>
#include <array>
#include <optional>

namespace vaskor {

namespace {

// Widths in modules: EAN-13 and UPC-A 95, EAN-8 67, UPC-E 51.
constexpr int kEan13Modules = 95;
constexpr int kEan8Modules = 67;
constexpr int kUpcEModules = 51;

// ITF, Code 39 and Codabar draw wide and narrow bars, at a ratio the printer chooses for
// the module width: from 2:1 to 3:1 among ESC/POS printers. Their width is counted at 3:1,
// so that a symbol that fits here fits on any of them.
constexpr int kWideModules = 3;

int wideAndNarrow(int wide, int narrow) {
    return wide * kWideModules + narrow;
}

// Each digit is two wide bars and three narrow ones; start is four narrow, stop a wide bar
// and two narrow.
int itfModules(std::size_t digits) {
    return static_cast<int>(digits) * wideAndNarrow(2, 3) + 4 + wideAndNarrow(1, 2);
}

// Each character, the start and stop asterisks the printer adds included, is three wide
// elements and six narrow ones, with a narrow gap between characters.
int code39Modules(std::size_t characters) {
    const auto symbols = static_cast<int>(characters) + 2;
    return symbols * wideAndNarrow(3, 6) + symbols - 1;
}

Result<> checkLength(std::string_view data, const char* what, std::size_t least, std::size_t most) {
    if (data.size() >= least && data.size() <= most) {
        return Done{};
    }
    if (data.empty()) {
        return NoBarcodeData(what);
    }
    return Refused("codigo-de-barras", std::string(what) + " aceita de " + std::to_string(least) +
                                           " a " + std::to_string(most) + " caracteres; recebeu " +
                                           std::to_string(data.size()));
}

// Modulo-10 check digit of EAN and UPC: weights 3 and 1 alternating from the right.
char checkDigit(std::string_view digits) {
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

Result<> rightCheckDigit(std::string_view body, char given, const char* what) {
    const char expected = checkDigit(body);
    if (given == expected) {
        return Done{};
    }
    return Refused("codigo-de-barras", std::string("Digito verificador de ") + what +
                                           " errado: " + given + "; o certo e " + expected);
}

// Digits only, bodyLength of them or one more with a check digit that must be right.
Result<> checkEanDigits(std::string_view data, const char* what, std::size_t bodyLength) {
    if (Result<> digits = EveryCharacter(data, what, IsDigit); !digits) {
        return digits;
    }
    if (data.size() != bodyLength && data.size() != bodyLength + 1) {
        return Refused("codigo-de-barras", std::string(what) + " precisa de " +
                                               std::to_string(bodyLength) + " ou " +
                                               std::to_string(bodyLength + 1) +
                                               " digitos; recebeu " + std::to_string(data.size()));
    }
    if (data.size() == bodyLength + 1) {
        return rightCheckDigit(data.substr(0, bodyLength), data.back(), what);
    }
    return Done{};
}

Result<LinearBarcode> encodeEan(Symbology symbology, std::string_view data, std::size_t bodyLength,
                                int modules) {
    if (Result<> checked = checkEanDigits(data, SymbologyName(symbology), bodyLength); !checked) {
        return checked.Error();
    }
    return LinearBarcode{std::string(data), modules};
}

// The six UPC-E digits of an 11-digit UPC-A number (no check digit), when it has them.
std::optional<std::string> compressUpcA(std::string_view upcA) {
    const std::string_view maker = upcA.substr(1, 5);
    const std::string_view item = upcA.substr(6, 5);
    std::array<std::string, 4> candidates = {
        std::string(maker.substr(0, 2)) + std::string(item.substr(2, 3)) + maker[2],
        std::string(maker.substr(0, 3)) + std::string(item.substr(3, 2)) + '3',
        std::string(maker.substr(0, 4)) + item[4] + '4',
        std::string(maker) + item[4],
    };
    for (const std::string& candidate : candidates) {
        if (ExpandUpcE(std::string(1, upcA[0]) + candidate) == upcA) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Printers take UPC-E in number system 0 only (its 7-, 8-, 11- and 12-digit forms start
// with that 0); number system 1 would print as another number or not at all.
Result<> checkNumberSystem(char system) {
    if (system == '0') {
        return Done{};
    }
    return Refused("codigo-de-barras",
                   std::string("UPC-E so e impresso com sistema de numeracao 0; recebeu ") +
                       system);
}

// The 6-digit (number system 0 implied), 7-digit (with number system) or 8-digit (with
// check digit) UPC-E form: the 11 digits of its UPC-A number.
Result<std::string> upcAFromShortForm(std::string_view data) {
    const std::string_view body = data.size() == 6 ? data : data.substr(1, 6);
    if (Result<> system = checkNumberSystem(data.size() == 6 ? '0' : data[0]); !system) {
        return system.Error();
    }
    std::string upcA = ExpandUpcE("0" + std::string(body));
    if (data.size() == 8) {
        if (Result<> check = rightCheckDigit(upcA, data[7], SymbologyName(Symbology::UpcE));
            !check) {
            return check.Error();
        }
    }
    return upcA;
}

// The 11- or 12-digit UPC-A form, which must be one that UPC-E can compress.
Result<std::string> upcAFromLongForm(std::string_view data) {
    if (Result<> digits = checkEanDigits(data, SymbologyName(Symbology::UpcE), 11); !digits) {
        return digits.Error();
    }
    if (Result<> system = checkNumberSystem(data[0]); !system) {
        return system.Error();
    }
    std::string upcA(data.substr(0, 11));
    if (!compressUpcA(upcA)) {
        return Refused("codigo-de-barras", "O numero " + upcA + " nao pode ser escrito como UPC-E");
    }
    return upcA;
}

// Sent in the UPC-A form with its check digit, which every printer takes.
Result<LinearBarcode> encodeUpcE(std::string_view data) {
    if (Result<> digits = EveryCharacter(data, SymbologyName(Symbology::UpcE), IsDigit); !digits) {
        return digits.Error();
    }
    Result<std::string> upcA =
        data.size() >= 6 && data.size() <= 8 ? upcAFromShortForm(data)
        : data.size() == 11 || data.size() == 12
            ? upcAFromLongForm(data)
            : Refused("codigo-de-barras", "UPC-E precisa de 6 a 8 digitos (ou 11 "
                                          "a 12 na forma UPC-A); recebeu " +
                                              std::to_string(data.size()));
    if (!upcA) {
        return upcA.Error();
    }
    return LinearBarcode{upcA.Value() + checkDigit(upcA.Value()), kUpcEModules};
}

bool isCode39Character(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') ||
           std::string_view(" $%+-./").find(c) != std::string_view::npos;
}

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// Code 93 is drawn in characters of nine modules: start, data, two check characters and
// stop, then a closing bar. A character outside Code 39's 43 takes two: a shift and one.
int code93Modules(std::string_view data) {
    int symbols = 4;
    for (const char c : data) {
        symbols += isCode39Character(c) ? 1 : 2;
    }
    return symbols * 9 + 1;
}

Result<LinearBarcode> encodeSimple(Symbology symbology, std::string_view data,
                                   bool (*allowed)(char), int modules) {
    const char* what = SymbologyName(symbology);
    if (Result<> length = checkLength(data, what, 1, kMaxBarcodeLength); !length) {
        return length.Error();
    }
    if (Result<> characters = EveryCharacter(data, what, allowed); !characters) {
        return characters.Error();
    }
    return LinearBarcode{std::string(data), modules};
}

// The printer adds the start and stop asterisks itself; data written with them is taken
// without them.
Result<LinearBarcode> encodeCode39(std::string_view data) {
    if (data.size() >= 2 && data.front() == '*' && data.back() == '*') {
        data = data.substr(1, data.size() - 2);
        if (data.empty()) {
            return NoBarcodeData(SymbologyName(Symbology::Code39));
        }
    }
    return encodeSimple(Symbology::Code39, data, isCode39Character, code39Modules(data.size()));
}

Result<LinearBarcode> encodeItf(std::string_view data) {
    Result<LinearBarcode> digits =
        encodeSimple(Symbology::Itf, data, IsDigit, itfModules(data.size()));
    if (digits && data.size() % 2 != 0) {
        return Refused("codigo-de-barras",
                       "ITF precisa de uma quantidade par de digitos; recebeu " +
                           std::to_string(data.size()));
    }
    return digits;
}

bool isCodabarStartStop(char c) {
    return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd');
}

bool isCodabarData(char c) {
    return IsDigit(c) || std::string_view("$+-./:").find(c) != std::string_view::npos;
}

// Seven elements a character: digits, '-' and '$' have two of them wide, the rest (':',
// '/', '.', '+' and the start and stop letters) three; a narrow gap between characters.
int codabarModules(std::string_view data) {
    int modules = static_cast<int>(data.size()) - 1;
    for (const char c : data) {
        const int wide = IsDigit(c) || c == '-' || c == '$' ? 2 : 3;
        modules += wideAndNarrow(wide, 7 - wide);
    }
    return modules;
}

Result<LinearBarcode> encodeCodabar(std::string_view data) {
    const char* what = SymbologyName(Symbology::Codabar);
    if (Result<> length = checkLength(data, what, 3, kMaxBarcodeLength); !length) {
        return length.Error();
    }
    if (!isCodabarStartStop(data.front()) || !isCodabarStartStop(data.back())) {
        return Refused("codigo-de-barras", "CODABAR deve comecar e terminar com A, B, C ou D");
    }
    for (std::size_t i = 1; i + 1 < data.size(); ++i) {
        if (!isCodabarData(data[i])) {
            return CharacterNotAllowed(data, i, what);
        }
    }
    return LinearBarcode{std::string(data), codabarModules(data)};
}

} // namespace

const char* SymbologyName(Symbology symbology) {
    switch (symbology) {
    case Symbology::UpcA:
        return "UPC-A";
    case Symbology::UpcE:
        return "UPC-E";
    case Symbology::Ean13:
        return "EAN13";
    case Symbology::Ean8:
        return "EAN8";
    case Symbology::Code39:
        return "CODE39";
    case Symbology::Itf:
        return "ITF";
    case Symbology::Codabar:
        return "CODABAR";
    case Symbology::Code93:
        return "CODE93";
    case Symbology::Code128:
        return "CODE128";
    }
    return "?";
}

std::string ExpandUpcE(std::string_view digits) {
    if (digits.size() != 7 || !AllDigits(digits)) {
        return {};
    }
    const std::string_view d = digits.substr(1);
    std::string maker;
    std::string item;
    switch (d[5]) {
    case '0':
    case '1':
    case '2':
        maker = std::string(d.substr(0, 2)) + d[5] + "00";
        item = "00" + std::string(d.substr(2, 3));
        break;
    case '3':
        maker = std::string(d.substr(0, 3)) + "00";
        item = "000" + std::string(d.substr(3, 2));
        break;
    case '4':
        maker = std::string(d.substr(0, 4)) + "0";
        item = "0000" + std::string(1, d[4]);
        break;
    default:
        maker = std::string(d.substr(0, 5));
        item = "0000" + std::string(1, d[5]);
        break;
    }
    return digits[0] + maker + item;
}

Result<LinearBarcode> EncodeBarcode(Symbology symbology, std::string_view data) {
    switch (symbology) {
    case Symbology::UpcA:
        return encodeEan(symbology, data, 11, kEan13Modules);
    case Symbology::Ean13:
        return encodeEan(symbology, data, 12, kEan13Modules);
    case Symbology::Ean8:
        return encodeEan(symbology, data, 7, kEan8Modules);
    case Symbology::UpcE:
        return encodeUpcE(data);
    case Symbology::Code39:
        return encodeCode39(data);
    case Symbology::Code93:
        return encodeSimple(symbology, data, isAscii, code93Modules(data));
    case Symbology::Itf:
        return encodeItf(data);
    case Symbology::Codabar:
        return encodeCodabar(data);
    case Symbology::Code128:
        return EncodeCode128(data);
    }
    return Refused("codigo-de-barras", "Simbologia desconhecida");
}

std::string DataAsPrinted(Symbology symbology, std::string_view data) {
    return symbology == Symbology::Code128 ? Code128Text(data) : std::string(data);
}

Result<> CheckBarcodeFits(Symbology symbology, const LinearBarcode& barcode, int moduleWidth,
                          int paperDots) {
    if (barcode.modules * moduleWidth <= paperDots) {
        return Done{};
    }
    const int widest = paperDots / barcode.modules;
    const bool wideBars = symbology == Symbology::Itf || symbology == Symbology::Code39 ||
                          symbology == Symbology::Codabar;
    return Refused(
        "codigo-de-barras",
        std::string(SymbologyName(symbology)) + " tem " + std::to_string(barcode.modules) +
            " modulos" +
            (wideBars ? " (barras largas a " + std::to_string(kWideModules) + ":1)" : "") + ": " +
            std::to_string(barcode.modules * moduleWidth) + " pontos na largura " +
            std::to_string(moduleWidth) + ", mais que os " + std::to_string(paperDots) +
            " do papel; " +
            (widest >= kModuleWidth.least
                 ? "use largura ate " + std::to_string(widest)
                 : "nao cabe nem na largura " + std::to_string(kModuleWidth.least) +
                       "; use menos dados"));
}

FittedSetup FitBarcodeSetup(int32_t height, int32_t moduleWidth, int32_t hriPosition,
                            int32_t hriFont) {
    FittedSetup fitted;
    const auto fit = [&fitted](int32_t value, int32_t least, int32_t most, const char* what) {
        const int32_t clamped = std::clamp(value, least, most);
        if (clamped != value) {
            fitted.adjustments.push_back(std::string(what) + " " + std::to_string(value) +
                                         " ajustada para " + std::to_string(clamped));
        }
        return clamped;
    };
    fitted.setup.height = fit(height, kBarHeight.least, kBarHeight.most, "altura");
    fitted.setup.moduleWidth = fit(moduleWidth, kModuleWidth.least, kModuleWidth.most, "largura");
    fitted.setup.hriPosition =
        fit(hriPosition, kHriPosition.least, kHriPosition.most, "posicao do texto");
    fitted.setup.hriFont = fit(hriFont, kHriFont.least, kHriFont.most, "fonte do texto");
    return fitted;
}

} // namespace vaskor
