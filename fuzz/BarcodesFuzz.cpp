// SPDX-License-Identifier: MIT
// The library's barcode checks against the printer's side of the same rules: whatever the
// library accepts, the virtual printer draws, as wide as the library counted it, and a
// refusal is a reply an operator can read.

#include "framework/printer/Barcodes.h"
#include "fuzz/FuzzSupport.h"
#include "support/BarcodeDefaults.h"
#include "tools/virtual-printer/paper/BarcodeSymbols.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;

constexpr int kPaperDots[] = {576, 384}; // 80 and 58 mm paper

// Whether the symbol may fit the widest paper at the narrowest module: a printer refuses
// longer ones however it reads them.
bool MayFitThePaper(const vaskor::LinearBarcode& barcode) {
    return barcode.modules * vaskor::kModuleWidth.least <= kPaperDots[0];
}

// The library counts Code 39 and Codabar with wide bars at the widest ratio a printer
// uses; the virtual printer, like many printers, draws them narrower.
bool CountedAtTheWidestRatio(vaskor::Symbology symbology) {
    return symbology == vaskor::Symbology::Code39 || symbology == vaskor::Symbology::Codabar;
}

bool Readable(std::string_view reply) {
    return !reply.empty() && std::ranges::all_of(reply, [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
}

void CheckAccepted(vaskor::Symbology symbology, const vaskor::LinearBarcode& barcode,
                   std::string_view data) {
    const int m = static_cast<int>(symbology);
    Check(barcode.data.size() <= 255, "what is sent fits GS k's one-byte length");
    const vaskor::Result<vaskor::vp::SymbolModules> drawn =
        vaskor::vp::EncodeBarcode(m, barcode.data);
    if (!MayFitThePaper(barcode)) {
        return;
    }
    Check(drawn.Ok(), "the printer draws what the library accepts and the paper can hold", [&] {
        return vaskor::SymbologyName(symbology) + std::string(" ") + Escaped(data) + " sent as " +
               Escaped(barcode.data) + ": " + drawn.Error().WholeReason();
    });
    const bool widest = CountedAtTheWidestRatio(symbology);
    Check(widest ? drawn->columns <= barcode.modules : drawn->columns == barcode.modules,
          "the library counts the symbol's modules", [&] {
              return Escaped(data) + ": " + std::to_string(barcode.modules) + " counted, " +
                     std::to_string(drawn->columns) + " drawn";
          });
    for (const int dots : kPaperDots) {
        for (int width = vaskor::kModuleWidth.least; width <= vaskor::kModuleWidth.most; ++width) {
            const bool fits = vaskor::CheckBarcodeFits(symbology, barcode, width, dots).Ok();
            const bool drawnFits = drawn->columns * width <= dots;
            Check(fits ? drawnFits : widest || !drawnFits,
                  "a symbol the library lets through is not too wide for the printer");
        }
    }
}

// Both sides read UPC-E on their own: the printer's compressed form of the number the
// library expands must stand for the same number. (A number has one UPC-E form; the
// library also reads the others a sender may write.)
void CheckUpcE(std::string_view data) {
    const std::string digits(data.substr(0, 7));
    const std::string upcA = vaskor::ExpandUpcE(digits);
    if (upcA.empty() || (digits[0] != '0' && digits[0] != '1')) {
        return;
    }
    const std::optional<std::string> compressed = vaskor::vp::CompressUpcA(upcA);
    Check(compressed && vaskor::ExpandUpcE(*compressed) == upcA,
          "the printer's UPC-E stands for the library's number",
          [&] { return digits + " -> " + upcA; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vaskor::fuzz::Input input(data, size);
    // The nine symbologies of GS k function B, and one number past them.
    const auto symbology = static_cast<vaskor::Symbology>(65 + input.Byte() % 10);
    const std::string_view text = input.Rest();
    const vaskor::Result<vaskor::LinearBarcode> barcode = vaskor::EncodeBarcode(symbology, text);
    if (barcode) {
        CheckAccepted(symbology, barcode.Value(), text);
    } else {
        Check(Readable(barcode.Reason()), "a refusal is a printable reply",
              [&] { return Escaped(barcode.Reason()); });
    }
    CheckUpcE(text);
    return 0;
}
