// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/BarcodeSymbols.h"

#include "tools/virtual-printer/paper/Code128Symbol.h"

#include <zint.h>

#include <algorithm>
#include <map>
#include <memory>

namespace vaskor::vp {
namespace {

// Turns the payload of a barcode or QR command into a grid of dark and light modules.
// EncodeBarcode looks the symbology up in kSymbologies and calls its encoder: Code 128 has its
// own, and the others go through ThroughZint, where a Prepare function checks or rewrites the data
// before Encode hands it to zint. A refusal travels back as a Failure, and EncodeBarcode adds the
// symbology's name to it. QR data skips the table and goes straight to Encode. The digit test here
// accepts empty text, so its callers check the length as well.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool LengthIn(std::string_view text, std::initializer_list<std::size_t> lengths) {
    return std::find(lengths.begin(), lengths.end(), text.size()) != lengths.end();
}

// What zint is given for one symbology, after the printer's own rules are checked.
struct Prepared {
    int zintSymbology = 0;
    std::string data;
};
using Prepare = std::optional<Prepared> (*)(std::string_view);

std::optional<Prepared> PrepareUpcA(std::string_view d) {
    if (!AllDigits(d) || !LengthIn(d, {11, 12})) {
        return std::nullopt;
    }
    // A twelfth digit is cut off without being compared: zint works out the check digit from the
    // first eleven.
    return Prepared{BARCODE_UPCA, std::string(d.substr(0, 11))};
}

// Brings each accepted form to seven digits, number system first, and leaves the check digit to
// zint. Six digits get number system 0, so 123456 becomes 0123456; seven or eight keep their first
// seven; eleven or twelve are compressed from UPC-A. Seven or eight digits starting with 2 to 9
// fall through to CompressUpcA, which refuses them by length.
std::optional<Prepared> PrepareUpcE(std::string_view d) {
    if (!AllDigits(d)) {
        return std::nullopt;
    }
    if (LengthIn(d, {6})) {
        return Prepared{BARCODE_UPCE, "0" + std::string(d)};
    }
    if (LengthIn(d, {7, 8}) && (d[0] == '0' || d[0] == '1')) {
        return Prepared{BARCODE_UPCE, std::string(d.substr(0, 7))};
    }
    if (const auto compressed = CompressUpcA(d)) {
        return Prepared{BARCODE_UPCE, *compressed};
    }
    return std::nullopt;
}

std::optional<Prepared> PrepareEan(std::string_view d, std::size_t withoutCheck) {
    if (!AllDigits(d) || !LengthIn(d, {withoutCheck, withoutCheck + 1})) {
        return std::nullopt;
    }
    // Without a check digit zint appends one; with it, BARCODE_EANX_CHK makes zint verify the
    // digit, so a wrong one comes back as an error from Encode.
    return Prepared{d.size() == withoutCheck ? BARCODE_EANX : BARCODE_EANX_CHK, std::string(d)};
}
std::optional<Prepared> PrepareEan13(std::string_view d) {
    return PrepareEan(d, 12);
}
std::optional<Prepared> PrepareEan8(std::string_view d) {
    return PrepareEan(d, 7);
}

std::optional<Prepared> PrepareCode39(std::string_view d) {
    constexpr std::string_view allowed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%+-./";
    if (d.empty() || d.find_first_not_of(allowed) != std::string_view::npos) {
        return std::nullopt;
    }
    return Prepared{BARCODE_CODE39, std::string(d)};
}

std::optional<Prepared> PrepareItf(std::string_view d) {
    // Interleaved 2 of 5 codes digits in pairs, one in the bars and one in the spaces, so an odd
    // count is refused here.
    if (d.empty() || d.size() % 2 != 0 || !AllDigits(d)) {
        return std::nullopt;
    }
    return Prepared{BARCODE_C25INTER, std::string(d)};
}

// Start and stop are A to D in either case, as printers take them; zint draws capitals.
std::optional<Prepared> PrepareCodabar(std::string_view d) {
    const auto capital = [](char c) { return c >= 'a' && c <= 'd' ? char(c - 'a' + 'A') : c; };
    const auto isStartStop = [&](char c) { return capital(c) >= 'A' && capital(c) <= 'D'; };
    constexpr std::string_view body = "0123456789$+-./:";
    // The length test must come first: it keeps front() and back() off empty data and size() - 2
    // from wrapping round. It also demands at least one character between start and stop.
    if (d.size() < 3 || !isStartStop(d.front()) || !isStartStop(d.back()) ||
        d.substr(1, d.size() - 2).find_first_not_of(body) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string data(d);
    data.front() = capital(data.front());
    data.back() = capital(data.back());
    return Prepared{BARCODE_CODABAR, data};
}

std::optional<Prepared> PrepareCode93(std::string_view d) {
    // Only 7-bit bytes pass; testing the top bit works whether char is signed or not.
    if (d.empty() || std::any_of(d.begin(), d.end(), [](char c) { return c & 0x80; })) {
        return std::nullopt;
    }
    return Prepared{BARCODE_CODE93, std::string(d)};
}

using ZintSymbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// Data the printer will not draw, and why: empty where that the symbology's rules refuse the
// data says it all.
Failure NotDrawn(std::string detail) {
    return Refused("barcode", std::move(detail));
}

// Runs zint once and unpacks its bitmap. The data must not be empty: for length 0 zint looks for a
// terminating NUL, which a string_view need not have. The Prepare functions and EncodeQrCode
// refuse empty data beforehand. option1 is the error correction level for QR Code, and -1 leaves
// the choice to zint.
Result<SymbolModules> Encode(int zintSymbology, std::string_view data, int option1) {
    ZintSymbol symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol) {
        return NotDrawn("out of memory");
    }
    symbol->symbology = zintSymbology;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = option1;
    const int status =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    // Statuses below ZINT_ERROR are warnings and still come with a drawn symbol. The error text is
    // copied into a string before the symbol that holds it is deleted.
    if (status >= ZINT_ERROR) {
        return NotDrawn(symbol->errtxt);
    }
    SymbolModules modules{symbol->width, symbol->rows, {}, {}};
    modules.dark.reserve(std::size_t(symbol->width) * symbol->rows);
    for (int row = 0; row < symbol->rows; ++row) {
        for (int column = 0; column < symbol->width; ++column) {
            // zint packs eight modules to a byte, lowest bit first: column 10 is bit 2 of byte 1.
            modules.dark.push_back((symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1);
        }
    }
    modules.humanReadable = reinterpret_cast<const char*>(symbol->text);
    return modules;
}

// A symbology zint draws as the printer would, once the printer's own rules are checked.
template <Prepare prepare> Result<SymbolModules> ThroughZint(std::string_view data) {
    const auto prepared = prepare(data);
    if (!prepared) {
        return NotDrawn({});
    }
    return Encode(prepared->zintSymbology, prepared->data, -1);
}

// Code 128 is drawn by hand: the printer draws the code sets the data selects, which
// Debian 12's zint (2.11) cannot be told.
struct Symbology {
    const char* name;
    Result<SymbolModules> (*encode)(std::string_view data);
};

// Keyed by the m of GS k. Both SymbologyName and EncodeBarcode read this table, so a new row makes
// a symbology known to both. ThroughZint gives each Prepare function the same signature as
// EncodeCode128.
const std::map<int, Symbology> kSymbologies{
    {65, {"UPC-A", ThroughZint<PrepareUpcA>}},
    {66, {"UPC-E", ThroughZint<PrepareUpcE>}},
    {67, {"EAN13", ThroughZint<PrepareEan13>}},
    {68, {"EAN8", ThroughZint<PrepareEan8>}},
    {69, {"CODE39", ThroughZint<PrepareCode39>}},
    {70, {"ITF", ThroughZint<PrepareItf>}},
    {71, {"CODABAR", ThroughZint<PrepareCodabar>}},
    {72, {"CODE93", ThroughZint<PrepareCode93>}},
    {73, {"CODE128", EncodeCode128}},
};

} // namespace

// UPC-E drops a run of zeros from the maker and product numbers, and its last digit tells where
// they stood. The branches run from the most zeros at the end of the maker number to none, so each
// may assume the earlier ones did not match. A twelfth digit is ignored.
std::optional<std::string> CompressUpcA(std::string_view d) {
    if (!AllDigits(d) || !LengthIn(d, {11, 12}) || (d[0] != '0' && d[0] != '1')) {
        return std::nullopt;
    }
    const std::string ns(d.substr(0, 1));
    const std::string_view maker = d.substr(1, 5), product = d.substr(6, 5);
    const std::string m(maker), p(product);
    if (maker.substr(2) == "000" || maker.substr(2) == "100" || maker.substr(2) == "200") {
        if (product.substr(0, 2) == "00") {
            // Maker 12000 with product 00345 gives 12, 345 and the maker's third digit 0: 0123450
            // under number system 0.
            return ns + m.substr(0, 2) + p.substr(2) + m.substr(2, 1);
        }
    } else if (maker.substr(3) == "00") {
        if (product.substr(0, 3) == "000") {
            // Maker 12300 with product 00045 gives 0123453.
            return ns + m.substr(0, 3) + p.substr(3) + "3";
        }
    } else if (maker[4] == '0') {
        if (product.substr(0, 4) == "0000") {
            // Maker 12340 with product 00005 gives 0123454.
            return ns + m.substr(0, 4) + p.substr(4) + "4";
        }
    } else if (product.substr(0, 4) == "0000" && product[4] >= '5') {
        return ns + m + p.substr(4);
    }
    return std::nullopt;
}

std::string SymbologyName(int m) {
    const auto found = kSymbologies.find(m);
    return found != kSymbologies.end() ? found->second.name : "m=" + std::to_string(m);
}

Result<SymbolModules> EncodeBarcode(int m, std::string_view data) {
    const auto found = kSymbologies.find(m);
    if (found == kSymbologies.end()) {
        return NotDrawn("unknown symbology " + SymbologyName(m));
    }
    Result<SymbolModules> modules = found->second.encode(data);
    if (!modules) {
        const std::string detail = modules.Error().WholeReason();
        // A Prepare function refuses without detail, so the colon is added only when an encoder
        // gave a reason.
        return NotDrawn("data not valid for " + SymbologyName(m) +
                        (detail.empty() ? "" : ": " + detail));
    }
    return modules;
}

Result<SymbolModules> EncodeQrCode(std::string_view data, int errorCorrection) {
    if (data.empty()) {
        return Refused("qr-code", "no QR Code data stored");
    }
    // Values outside 48 to 51 are clamped, not refused: 49 gives level 2, and 60 gives 4.
    const int level = std::clamp(errorCorrection - 48, 0, 3) + 1; // zint: 1 L .. 4 H
    return Encode(BARCODE_QRCODE, data, level);
}

} // namespace vaskor::vp
