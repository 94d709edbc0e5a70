// SPDX-License-Identifier: MIT
#include "framework/session/Jobs.h"

#include "framework/base/ReplyText.h"
#include "framework/printer/QrCode.h"
#include "framework/session/AbsentCharacters.h"

#include <algorithm>

namespace vaskor {

namespace {

using receipt::Alignment;
using receipt::Element;
using receipt::Framing;

// Makes each printer operation into a PreparedJob: a fragment of elements, a name for the reply
// and, where something may differ from what was asked, a note. Text is first matched to a table
// the printer profile can serve, and both the element and the note go by that table. Barcodes and
// QR Codes are checked against the paper's width in dots and give an error in place of a job.
// Notes run after the job is sent, so they carry their own copies of the data they need.
bool beyondAscii(std::string_view text) {
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// One call's worth of elements, for the printer as the last sender left it.
receipt::Job fragment(const LibrarySettings& settings, std::vector<Element> elements) {
    return {{receipt::Layout{settings.paper, std::move(elements), Framing::Fragment}}};
}

// Text in a table, as the printer's profile has it: the table asked for, or the one that
// stands in for it.
struct PrintedText {
    CodeTable asked;
    CodeTable served;
    std::u32string absent;   // the characters printed as '?'
    bool needsTable = false; // characters beyond ASCII, which only a table prints
};

PrintedText inPrinterTable(std::string_view text, CodeTable asked, const TableNumbers& tables) {
    // Absent characters are looked up in the table that will print, not the one asked for. If
    // PC850 stands in for PC860, a letter only PC860 has counts as absent.
    const CodeTable served = tables.Serving(asked);
    return {asked, served, TranscodeNotingAbsent(text, served).absent, beyondAscii(text)};
}

// Text still prints when its table lacks a character (a receipt with '?' beats none), and
// the reply says which ones and where they are; text for a table the printer lacks prints in
// the one that stands in for it, and the reply says that too.
auto notingAbsent(PrintedText printed, const PrinterProfile& printer) {
    // Captured by value because the closure is stored in the job and called later, when the
    // settings it was made from may be gone.
    return [printed, name = printer.name, tables = printer.tables](ReplyText& reply) {
        if (printed.served != printed.asked && printed.needsTable) {
            reply.Note(std::string(CodeTableName(printed.asked)) + " ausente no perfil " +
                       ShortenForReply(name, 16) + ", usada " + CodeTableName(printed.served));
        }
        if (!printed.absent.empty()) {
            reply.Note(AbsentCharactersNote(printed.absent, printed.served, tables, reply.Room()));
        }
    };
}

// The reply says which values the printer could not take as they were given.
auto noting(const FittedSetup& fitted) {
    return [adjustments = fitted.adjustments](ReplyText& reply) {
        if (!adjustments.empty()) {
            // Copied into the closure for the same reason as the text notes, and shortened to the
            // room left when it runs.
            reply.Note(ItemsWithin(adjustments, reply.Room()));
        }
    };
}

std::string cutWhat(const PrinterProfile& printer, CutKind asked) {
    const std::optional<CutKind> made = CutMade(printer.cutter, asked);
    const std::string profile = ShortenForReply(printer.name, 16);
    // The test for no cut must come first, since the later ones dereference made. After the
    // equality test only the other kind remains: a full cut asked of a profile that makes only
    // partial ones reads "Corte parcial (o unico do perfil ...)".
    return !made            ? "Perfil " + profile + " sem guilhotina: avanco para destacar o papel"
           : *made == asked ? std::string(asked == CutKind::Full ? "Corte total" : "Corte parcial")
           : *made == CutKind::Full ? "Corte total (o unico do perfil " + profile + ")"
                                    : "Corte parcial (o unico do perfil " + profile + ")";
}

} // namespace

// The reference is good only as long as settings is, so anything kept in a job is copied from it.
const PrinterProfile& PrinterOf(const LibrarySettings& settings) {
    return settings.printer.Value();
}

PreparedJob TextJob(const LibrarySettings& settings, std::string_view text, CodeTable table,
                    const receipt::TextStyle& style, std::string what) {
    const PrinterProfile& printer = PrinterOf(settings);
    const PrintedText printed = inPrinterTable(text, table, printer.tables);
    // No table is selected by an element of its own here; the text element carries the served
    // table.
    return {fragment(settings, {receipt::Text{std::string(text), printed.served, style}}),
            std::move(what), notingAbsent(printed, printer)};
}

PreparedJob FormattedTextJob(const LibrarySettings& settings, std::string_view text,
                             CodeTable table, bool underline, bool expanded, bool bold) {
    const PrinterProfile& printer = PrinterOf(settings);
    const PrintedText printed = inPrinterTable(text, table, printer.tables);
    // Expanded changes only the first size factor, 2 or 1; the second stays 1.
    const receipt::TextStyle style{underline, receipt::CharacterSize{expanded ? 2 : 1, 1}, bold,
                                   std::nullopt};
    // The selection names the served table, so what stays in force after this text is a table the
    // profile provides.
    return {fragment(settings, {receipt::SelectTable{printed.served, std::nullopt},
                                receipt::Text{std::string(text), printed.served, style}}),
            "Texto formatado", notingAbsent(printed, printer)};
}

PreparedJob CutJob(const LibrarySettings& settings, CutKind asked) {
    // The element keeps the cut as asked, while the reply text names the cut the profile's cutter
    // makes.
    return {fragment(settings, {receipt::Cut{asked}}), cutWhat(PrinterOf(settings), asked)};
}

PreparedJob DrawerJob(const LibrarySettings& settings) {
    return {fragment(settings, {receipt::DrawerPulse{}}), "Pulso de abertura da gaveta"};
}

PreparedJob BarcodeSetupJob(const LibrarySettings& settings, const FittedSetup& fitted) {
    return {fragment(settings, {receipt::BarcodeSettings{fitted.setup}}),
            "Ajuste do codigo de barras", noting(fitted)};
}

Result<PreparedJob> BarcodeJob(const LibrarySettings& settings, Symbology symbology,
                               std::string_view data, int moduleWidth,
                               const std::optional<FittedSetup>& setup) {
    // Encoded only to validate and measure: the element below carries the original data, not this
    // result. It must succeed before its value is read for the width.
    const Result<LinearBarcode> barcode = EncodeBarcode(symbology, data);
    if (!barcode) {
        return barcode.Error();
    }
    if (const Result<> fits =
            CheckBarcodeFits(symbology, barcode.Value(), moduleWidth, settings.paper.Dots());
        !fits) {
        return fits.Error();
    }
    BarcodeSetup used = setup ? setup->setup : BarcodeSetup{};
    // The argument overrides the setup's own width, so the symbol printed has the width just
    // measured: a setup with 3 and an argument of 2 gives 2.
    used.moduleWidth = moduleWidth;
    // The values in used are filled in either way, so has_value() is what tells a given setup from
    // the defaults.
    PreparedJob job{fragment(settings, {receipt::Barcode{symbology, std::string(data), used,
                                                         setup.has_value(), std::nullopt}}),
                    std::string("Codigo de barras ") + SymbologyName(symbology)};
    // Without a setup nothing was adjusted, and the default note, which does nothing, stays.
    if (setup) {
        job.note = noting(*setup);
    }
    return job;
}

Result<PreparedJob> QrCodeJob(const LibrarySettings& settings, int32_t errorCorrection,
                              int32_t moduleSize, std::string_view data) {
    // The version found is only tested for an error; the element is given the data, module size
    // and correction level.
    if (const Result<int> version =
            CheckQrCode(errorCorrection, moduleSize, data, settings.paper.Dots());
        !version) {
        return version.Error();
    }
    // Affects the reply's wording only: the same element is used for both methods.
    const bool native = PrinterOf(settings).qrCode == QrCodeMethod::Native;
    return PreparedJob{fragment(settings, {receipt::QrSymbol{std::string(data), moduleSize,
                                                             errorCorrection, std::nullopt}}),
                       native ? "QR Code" : "QR Code (como imagem)"};
}

// The pages of a PDF part as sheets would, about 1 cm apart.
constexpr int kFeedAfterPage = 3;

PreparedJob PictureJob(const LibrarySettings& settings, const images::PrintableImage& image) {
    std::vector<Element> elements;
    for (const Raster& page : image.dots) {
        elements.emplace_back(receipt::Picture{page, Alignment::Center});
        // Pages above 0 put a feed after every page, the last included; with 0 the pictures follow
        // one another directly.
        if (image.pages > 0) {
            elements.emplace_back(receipt::Feed{kFeedAfterPage});
        }
    }
    return {fragment(settings, std::move(elements)), images::Description(image)};
}

PreparedJob RawJob(const LibrarySettings& settings, std::string_view bytes, std::string what) {
    // The bytes are copied by length, so zeros among them are kept and the caller's buffer may go
    // once this returns.
    return {fragment(settings, {receipt::RawBytes{std::string(bytes)}}), std::move(what)};
}

} // namespace vaskor
