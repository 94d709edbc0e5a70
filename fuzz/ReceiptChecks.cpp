// SPDX-License-Identifier: MIT
#include "fuzz/ReceiptChecks.h"

#include "framework/receipt/TextFitting.h"
#include "fuzz/FuzzSupport.h"
#include "tools/virtual-printer/paper/BarcodeSymbols.h"
#include "tools/virtual-printer/parser/EscPosParser.h"

#include <algorithm>
#include <vector>

namespace vaskor::fuzz {

namespace {

using namespace receipt;
using vp::Command;
using vp::CommandKind;

// Line breaks count as control characters here, so one TextLine cannot hold two lines of text. An
// empty line passes.
bool printableText(std::string_view text) {
    if (!IsUtf8(text)) {
        return false;
    }
    while (!text.empty()) {
        const auto [c, length] = FirstUtf8Character(text);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

// Counts only TextLine elements; symbols and other elements are not expected to add line feeds to
// the total that CheckPrinterReads compares.
std::size_t textLines(const Layout& layout) {
    return std::ranges::count_if(layout.elements, [](const Element& element) {
        return std::holds_alternative<TextLine>(element);
    });
}

} // namespace

void CheckLayout(const Layout& layout) {
    Check(CheckWidth(layout).Ok(), "every line and symbol of the receipt fits the paper");
    for (const Element& element : layout.elements) {
        if (const auto* line = std::get_if<TextLine>(&element)) {
            // The limit is read for each line, since the number of columns depends on the line's
            // font.
            Check(Width(line->Text()) <= std::size_t(layout.paper.ColumnsOf(line->font)),
                  "a line is no wider than its font's columns", [&] { return line->Text(); });
            Check(printableText(line->Text()), "a line is UTF-8 without control characters",
                  [&] { return Escaped(line->Text()); });
        }
    }
}

void CheckPrinterReads(const Layout& layout, const std::string& bytes) {
    std::vector<Command> commands;
    vp::EscPosParser parser(
        [&](const Command& command, std::string_view) { commands.push_back(command); });
    parser.Feed(bytes);
    // Bytes still waiting in the parser would mean that the last command was cut short, and it
    // would be absent from the list checked below.
    Check(parser.PartialBytes() == 0, "the receipt ends with a whole command");
    // The size test comes first because the subtraction would wrap around on a shorter list. For
    // reset, line feed, cut, reset the size is 4, and index 2 is the cut.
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
        // A barcode command that parses may still hold data its symbology cannot carry, so the
        // symbol is really encoded.
        if (command.kind == CommandKind::Barcode) {
            const Result<vp::SymbolModules> symbol = vp::EncodeBarcode(command.value, command.data);
            Check(symbol.Ok(), "the printer draws the key's barcode",
                  [&] { return symbol.Error().WholeReason(); });
        }
    }
    // Equality catches both faults: too few line feeds would run lines together, too many would
    // add blank paper.
    Check(lineFeeds == textLines(layout), "each text line ends in its own line feed");
}

} // namespace vaskor::fuzz
