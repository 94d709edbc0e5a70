// SPDX-License-Identifier: MIT
#include "framework/session/ReceiptLinePrinting.h"

#include "framework/receiptline/ReceiptLineLayout.h"
#include "framework/session/AbsentCharacters.h"
#include "framework/settings/PrinterLanguages.h"

namespace vaskor::receiptline {

namespace {

// The characters of the receipt's text that the table it prints in lacks, each once.
std::u32string absentFrom(const receipt::Layout& layout, CodeTable table) {
    // Kept in the order of first appearance: if the table lacks both Ł and €, the text "€Ł€" gives
    // "€Ł".
    std::u32string absent;
    for (const receipt::Element& element : layout.elements) {
        // Only lines of text are looked at; any other element gives an empty list of runs.
        const auto* line = std::get_if<receipt::TextLine>(&element);
        for (const receipt::TextRun& run : line ? line->runs : std::vector<receipt::TextRun>{}) {
            for (const char32_t c : TranscodeNotingAbsent(run.text, table).absent) {
                absent += absent.find(c) == std::u32string::npos ? std::u32string(1, c) : U"";
            }
        }
    }
    return absent;
}

Result<PreparedJob> jobFor(const LibrarySettings& settings, std::string_view document) {
    const PrinterProfile& printer = PrinterOf(settings);
    Result<ReceiptLineReceipt> receipt =
        ReceiptOf(document, settings.paper, LanguageOf(printer)->DotsPerPictureRow(),
                  settings.receiptLineCommands);
    if (!receipt) {
        return receipt.Error();
    }
    // The table the printer will really use for the one the receipt asks for. Absent characters
    // must be judged by this one, or the note would not match the paper.
    const CodeTable table = printer.tables.Serving(receipt->layout.table);
    const std::u32string absent = absentFrom(receipt->layout, table);
    const bool commandsLeftOut = receipt->commandsLeftOut;
    // The captures are copies because deliver calls the note after this function has returned.
    auto note = [absent, table, tables = printer.tables, commandsLeftOut](ReplyText& reply) {
        if (commandsLeftOut) {
            reply.Note("command nao enviado (ReceiptLineComandos)");
        }
        if (!absent.empty()) {
            // Room is read after the other note went in, so the list of characters is cut to what
            // is really left.
            reply.Note(AbsentCharactersNote(absent, table, tables, reply.Room()));
        }
    };
    // The layout is moved out here, so everything taken from the receipt is read above.
    return PreparedJob{{{std::move(receipt->layout)}}, "Documento ReceiptLine", note};
}

} // namespace

// The session does the sending, the locking and the port's failures; only the building of the job
// is particular to ReceiptLine.
Result<ReplyText> PrintReceiptLine(PrinterSession& session, std::string_view document) {
    return session.Print(
        [&](const LibrarySettings& settings) { return jobFor(settings, document); });
}

} // namespace vaskor::receiptline
