// SPDX-License-Identifier: MIT
// The CF-e-SAT reader, then the extract's layout and its ESC/POS bytes at 48, 42 and 32
// columns (and 42 on 512 dots), complete and summarised. A document is refused with a
// reason or read whole; what is read always fits the paper and reaches the printer as
// commands it knows.

#include "BarcodeSymbols.h"
#include "EscPosParser.h"
#include "FuzzSupport.h"
#include "ReceiptEncoder.h"
#include "ReceiptText.h"
#include "SatDocument.h"
#include "SatLayout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vaskor::sat;
using namespace vaskor::receipt;
using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;
using vaskor::vp::Command;
using vaskor::vp::CommandKind;

bool PrintableText(std::string_view text) {
    if (!vaskor::fuzz::IsUtf8(text)) {
        return false;
    }
    while (!text.empty()) {
        const auto [c, length] = vaskor::fuzz::FirstUtf8Character(text);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

void CheckLayout(const Layout& layout) {
    Check(CheckWidth(layout).Ok(), "every line and symbol of the extract fits the paper");
    for (const Element& element : layout.elements) {
        if (const auto* line = std::get_if<TextLine>(&element)) {
            Check(Width(line->text) <= std::size_t(layout.paper.ColumnsOf(line->font)),
                  "a line is no wider than its font's columns", [&] { return line->text; });
            Check(PrintableText(line->text), "a line is UTF-8 without control characters",
                  [&] { return Escaped(line->text); });
        }
    }
}

std::size_t TextLines(const Layout& layout) {
    return std::ranges::count_if(layout.elements, [](const Element& element) {
        return std::holds_alternative<TextLine>(element);
    });
}

// The receipt as the printer reads it: known commands only, one line feed per text line,
// barcodes the printer can draw, and a reset, cut and reset around it all.
void CheckPrinterReads(const Layout& layout, const std::string& bytes) {
    std::vector<Command> commands;
    vaskor::vp::EscPosParser parser(
        [&](const Command& command, std::string_view) { commands.push_back(command); });
    parser.Feed(bytes);
    Check(parser.PartialBytes() == 0, "the receipt ends with a whole command");
    Check(commands.size() >= 3 && commands.front().kind == CommandKind::Initialize &&
              commands.back().kind == CommandKind::Initialize &&
              commands[commands.size() - 2].kind == CommandKind::Cut,
          "the receipt is reset, printed, cut and reset");
    std::size_t lineFeeds = 0;
    for (const Command& command : commands) {
        Check(command.kind != CommandKind::Unknown && command.kind != CommandKind::Refused,
              "the printer knows every command sent, with parameters in range",
              [&] { return Escaped(command.data); });
        lineFeeds += command.kind == CommandKind::LineFeed;
        if (command.kind == CommandKind::Barcode) {
            const vaskor::vp::SymbolResult symbol =
                vaskor::vp::EncodeBarcode(command.value, command.data);
            Check(symbol.ok, "the printer draws the key's barcode", [&] { return symbol.error; });
        }
    }
    Check(lineFeeds == TextLines(layout), "each text line ends in its own line feed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const vaskor::Result<SatDocument> document = ParseSatDocument(xml);
    if (!document) {
        Check(!document.Reason().empty(), "a refused document says why");
        return 0;
    }
    using vaskor::PaperGeometry;
    for (const PaperGeometry& paper :
         {PaperGeometry(48), PaperGeometry(42), PaperGeometry(32), PaperGeometry(42, 512)}) {
        for (const ExtractKind kind : {ExtractKind::Complete, ExtractKind::Summary}) {
            const Layout layout = BuildLayout(document.Value(), kind, paper);
            CheckLayout(layout);
            CheckPrinterReads(layout, EncodeEscPos(layout));
        }
    }
    return 0;
}
