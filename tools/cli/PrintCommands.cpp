// SPDX-License-Identifier: MIT
// The commands that print: each is one call of the library's session, as the entry point
// of the same name makes it.

#include "framework/receiptline/CharacterLayout.h"
#include "framework/session/FiscalPrinting.h"
#include "framework/session/ReceiptLinePrinting.h"
#include "support/BarcodeDefaults.h"
#include "tools/cli/Commands.h"
#include "tools/cli/Symbologies.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <limits>

namespace vaskor::cli {

namespace {

// Turns the parsed arguments of the printing commands into calls on the session, one Run function
// to a command. Options and operands are checked before the session is asked to print: a mistake
// in them ends in run.Usage, input that cannot be read in run.Fail, and the session's own result
// goes through Report or ReportJob, which give the exit status. The small helpers hand back an
// empty optional or a Result in error and leave the message to their caller. Operands are indexed
// here without a count check, so the counts must have been checked before a Run function is
// called.
constexpr std::string_view kLineEnd = "\r\n";

// No job for a receipt printer comes near this; a program that pipes without end (or
// /dev/zero) would fill the memory.
constexpr std::size_t kMostInput = std::size_t(16) << 20;

// A file's buffer throws on a read error (see main for standard input), where the stream
// itself would only stop as at the end: part of the input must never pass for all of it.
// Read as far as one byte over the cap.
Result<std::string> readAll(std::istream& in, const std::string& what) {
    std::string bytes;
    std::array<char, 65536> block;
    try {
        // Equal to the cap still reads on: 256 full blocks make exactly 16777216 bytes, and only
        // another read tells input that ends there, which is accepted, from input that goes on,
        // which is refused below.
        while (bytes.size() <= kMostInput) {
            const std::streamsize got = in.rdbuf()->sgetn(block.data(), block.size());
            // A block that comes back part full is not taken for the end, so a pipe that delivers
            // in pieces is read on until sgetn gives nothing.
            if (got <= 0) {
                break;
            }
            bytes.append(block.data(), std::size_t(got));
        }
    } catch (const std::ios_base::failure& error) {
        return Refused("vaskor.entrada", "cannot read " + what + ": " + error.code().message());
    }
    if (bytes.size() > kMostInput) {
        return Refused("vaskor.entrada",
                       what + " holds more than " + std::to_string(kMostInput >> 20) +
                           " MiB, more than any job for a printer; nothing was sent");
    }
    return bytes;
}

Result<std::string> readFile(const std::string& path) {
    std::error_code error;
    // Asked first because on some systems a folder opens like a file and fails only when read.
    // With the error_code overload a path that cannot be examined does not throw; it counts as no
    // folder and the open below gives the reason.
    if (std::filesystem::is_directory(path, error)) {
        return Refused("vaskor.entrada", "cannot read " + path + ": it is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Refused("vaskor.entrada", "cannot read " + path + ": " + std::strerror(errno));
    }
    return readAll(in, path);
}

// True for no operands or for a lone "-". A "-" beside other operands is not special here, so
// textGiven prints it as part of the text.
bool readsStandardInput(const std::vector<std::string>& operands) {
    return operands.empty() || (operands.size() == 1 && operands[0] == "-");
}

// Nothing to print is bad usage, not a job that went well with nothing on the paper.
std::string nothingToSend(const std::string& what) {
    return what + " is empty: there is nothing to send";
}

// The operands joined by spaces, or standard input for "-".
Result<std::string> textGiven(Invocation& run) {
    const std::vector<std::string>& operands = run.Arguments().operands;
    if (readsStandardInput(operands)) {
        return readAll(run.In(), "standard input");
    }
    std::string text;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        text += (i == 0 ? "" : " ") + operands[i];
    }
    return text;
}

// The text as a line; the library takes text as C strings take it, where a NUL would end it.
Result<std::string> asLine(std::string text) {
    if (text.find('\0') != std::string::npos) {
        return Refused("vaskor.entrada",
                       "the text holds a NUL byte, which text cannot print; raw sends bytes as "
                       "they are");
    }
    // A text that already ends in a line feed, with or without a carriage return, stays as it is.
    // "abc" gets CR LF after it, and an empty operand becomes the line end alone, which is a blank
    // line.
    if (!text.ends_with('\n')) {
        text += kLineEnd;
    }
    return text;
}

// Keeps three cases apart: an option not given yields the value of absent, a whole number yields
// itself, and anything else yields nullopt. So nullopt means that the option was given, which
// badNumber relies on. The bounds are those of int32_t; no narrower range is checked here.
std::optional<int32_t> numberOption(const Invocation& run, std::string_view name, int32_t absent) {
    const std::optional<std::string> text = run.Arguments().Value(name);
    return text ? ParseNumber(*text, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max())
                : std::optional(absent);
}

// Call only after numberOption gave nullopt for this name: the option's value is dereferenced
// without a test.
int badNumber(Invocation& run, std::string_view name) {
    return run.Usage("--" + std::string(name) + " takes a whole number, not '" +
                     *run.Arguments().Value(name) + "'");
}

// The place of the name in kHriPositions is the number itself, so reordering that table changes
// what is sent. The name must match an entry exactly.
std::optional<int32_t> hriPosition(std::string_view name) {
    const auto found = std::ranges::find(kHriPositions, name);
    return found == kHriPositions.end() ? std::nullopt
                                        : std::optional<int32_t>(found - kHriPositions.begin());
}

// A letter, L, M, Q or H in either case, or the number the library and the window take for
// it, 48 to 51.
std::optional<int32_t> qrLevel(std::string_view name) {
    // The size test comes first so that name[0] is not read from an empty name, and the cast keeps
    // toupper from getting a negative char, for which it is undefined.
    const auto letter = [&name](const QrLevel& level) {
        return name.size() == 1 &&
               std::toupper(static_cast<unsigned char>(name[0])) == level.letter;
    };
    // The level is the least number plus the letter's place in kQrLevels: with 48 as the least,
    // the third entry gives 48 + 2 = 50. The table must therefore stay in the order of the
    // numbers.
    if (const auto found = std::ranges::find_if(kQrLevels, letter); found != kQrLevels.end()) {
        return kQrErrorCorrection.least + static_cast<int32_t>(found - kQrLevels.begin());
    }
    return ParseNumber(name, kQrErrorCorrection.least, kQrErrorCorrection.most);
}

// Shared by RunSat and RunNfce, which differ only in the documents they accept. Without --summary
// the complete receipt is printed.
int printFiscalReceipt(Invocation& run, fiscal::Accepted accepted) {
    const receipt::ReceiptKind kind = run.Arguments().Has("summary")
                                          ? receipt::ReceiptKind::Summary
                                          : receipt::ReceiptKind::Complete;
    return run.Report(
        fiscal::PrintFiscalReceipt(run.Session(), run.Arguments().operands[0], kind, accepted));
}

} // namespace

int RunText(Invocation& run) {
    // Settled before any input is read, so a wrong --table is reported without waiting on a pipe
    // or the keyboard. Since 860 stands in for an absent option, the message below can quote the
    // value given.
    const std::optional<CodeTable> table =
        CodeTableNamed(run.Arguments().Value("table").value_or("860"));
    if (!table) {
        return run.Usage("--table takes 437, 850 or 860, not '" + *run.Arguments().Value("table") +
                         "'");
    }
    const Result<std::string> given = textGiven(run);
    // Only empty standard input is refused. An empty operand was typed on purpose as far as this
    // test goes, and prints a blank line through asLine.
    if (given && given->empty() && readsStandardInput(run.Arguments().operands)) {
        return run.Usage(nothingToSend("standard input"));
    }
    // An error from reading passes through unchanged, so the one test below covers both a failed
    // read and a NUL byte in the text.
    const Result<std::string> text = given ? asLine(given.Value()) : given;
    if (!text) {
        return run.Fail(text.Error());
    }
    const auto flag = [&run](std::string_view name) { return run.Arguments().Has(name) ? 1 : 0; };
    // Asked in a statement of its own, ahead of the send: the order in which a call's arguments
    // are evaluated is not fixed, so inside the ReportJob call the question could come after the
    // job.
    const bool paperOut = run.PaperIsOut();
    return run.ReportJob(run.Session().SendFormatted(text.Value(), CodeTableNumber(*table),
                                                     flag("underline"), flag("expanded"),
                                                     flag("bold")),
                         paperOut);
}

int RunFeed(Invocation& run) {
    const std::vector<std::string>& operands = run.Arguments().operands;
    // Five lines when no operand is given. An empty optional can come only from ParseNumber, so
    // the message below may quote operands[0].
    const std::optional<int> lines = operands.empty() ? 5 : ParseNumber(operands[0], 1, 255);
    if (!lines) {
        return run.Usage("LINES is a number from 1 to 255, not '" + operands[0] + "'");
    }
    std::string feed;
    for (int line = 0; line < *lines; ++line) {
        feed += kLineEnd;
    }
    return run.Report(run.Session().SendText(feed));
}

int RunCut(Invocation& run) {
    return run.Report(run.Arguments().Has("partial") ? run.Session().CutPartial()
                                                     : run.Session().Cut(1));
}

int RunDrawer(Invocation& run) {
    return run.Report(run.Session().OpenDrawer());
}

// Needs two operands, the symbology and the data; the symbology is checked first, before any
// option is looked at.
int RunBarcode(Invocation& run) {
    const std::vector<std::string>& operands = run.Arguments().operands;
    const std::optional<Symbology> symbology = SymbologyNamed(operands[0]);
    if (!symbology) {
        // A QR Code has its own command, so these four spellings earn a hint to it. The match is
        // exact: "Qr" gets the plain message.
        const bool qr =
            std::ranges::count(std::array<std::string_view, 4>{"QR", "QRCODE", "qr", "qrcode"},
                               operands[0]) > 0;
        return run.Usage("unknown symbology '" + operands[0] + "'; use " + SymbologyNames() +
                         (qr ? " (the qr command prints QR Codes)" : ""));
    }
    const std::optional<int32_t> height = numberOption(run, "height", kBarHeight.initial);
    const std::optional<int32_t> width = numberOption(run, "width", kModuleWidth.initial);
    const std::optional<int32_t> hri = run.Arguments().Has("hri")
                                           ? hriPosition(*run.Arguments().Value("hri"))
                                           : std::optional<int32_t>(kHriPosition.initial);
    if (!height || !width) {
        // One problem is reported at a time. With both values wrong height is empty, so the
        // message names height; width is named only when height was good.
        return badNumber(run, height ? "width" : "height");
    }
    if (!hri) {
        return run.Usage("--hri takes none, above, below or both, not '" +
                         *run.Arguments().Value("hri") + "'");
    }
    return run.Report(run.Session().PrintBarcode(*symbology, operands[1], *height, *width, *hri,
                                                 kHriFont.initial));
}

int RunQrCode(Invocation& run) {
    // As with the numbers, an absent option gives the initial value, so an empty level means that
    // --level was given and its value can be quoted below.
    const std::optional<int32_t> level = run.Arguments().Has("level")
                                             ? qrLevel(*run.Arguments().Value("level"))
                                             : std::optional<int32_t>(kQrErrorCorrection.initial);
    const std::optional<int32_t> size = numberOption(run, "size", kQrModuleSize.initial);
    if (!level) {
        return run.Usage("--level takes L, M, Q or H (or 48 to 51), not '" +
                         *run.Arguments().Value("level") + "'");
    }
    if (!size) {
        return badNumber(run, "size");
    }
    return run.Report(run.Session().PrintQrCode(*level, *size, run.Arguments().operands[0]));
}

int RunSat(Invocation& run) {
    return printFiscalReceipt(run, fiscal::Accepted::SatOrNfce);
}

int RunNfce(Invocation& run) {
    return printFiscalReceipt(run, fiscal::Accepted::Nfce);
}

int RunImage(Invocation& run) {
    // Without --width the session is passed 0.
    const std::optional<int32_t> width = numberOption(run, "width", 0);
    if (!width) {
        return badNumber(run, "width");
    }
    return run.Report(run.Session().PrintImage(run.Arguments().operands[0], *width));
}

int RunRaw(Invocation& run) {
    const std::vector<std::string>& operands = run.Arguments().operands;
    const bool fromInput = readsStandardInput(operands);
    const Result<std::string> bytes =
        fromInput ? readAll(run.In(), "standard input") : readFile(operands[0]);
    if (!bytes) {
        return run.Fail(bytes.Error());
    }
    // Tested after the read error, so that a file that could not be read is not called empty.
    if (bytes->empty()) {
        return run.Usage(nothingToSend(fromInput ? "standard input" : operands[0]));
    }
    // The bytes go on with no line end added and no NUL check, unlike in RunText. The second
    // argument carries the count: 12 bytes give "Bloco de 12 bytes".
    return run.Report(run.Session().SendBytes(
        bytes.Value(), "Bloco de " + std::to_string(bytes->size()) + " bytes"));
}

namespace {

// The layout in characters, as the reference's text output shows it: the layout's oracle.
int printReceiptLineText(Invocation& run, const std::string& text) {
    // Without --columns the width comes from the paper in the settings and is not held to 24 to
    // 96, the range for the option alone.
    const std::optional<int32_t> columns =
        run.Arguments().Has("columns") ? ParseNumber(*run.Arguments().Value("columns"), 24, 96)
                                       : std::optional<int32_t>(run.Settings().paper.Columns());
    if (!columns) {
        return run.Usage("--columns takes a number from 24 to 96, not '" +
                         *run.Arguments().Value("columns") + "'");
    }
    const Result<receiptline::Document> document = receiptline::ReadReceiptLine(text);
    // A document that could not be read hands its error on as the sheet's, so one test covers both
    // reading and layout.
    const Result<receiptline::Sheet> sheet = document
                                                 ? receiptline::LayOut(document.Value(), *columns)
                                                 : Result<receiptline::Sheet>(document.Error());
    if (!sheet) {
        return run.Report(sheet.Error());
    }
    // Written to the output stream with no call on the session, so this path sends no job.
    run.Out() << receiptline::TextRendering(sheet.Value());
    return kDone;
}

} // namespace

int RunReceiptLine(Invocation& run) {
    const std::string& operand = run.Arguments().operands[0];
    // Here "-" must be given to read standard input; no operand at all is not taken to mean it, as
    // it is in RunText and RunRaw.
    const Result<std::string> text =
        operand == "-" ? readAll(run.In(), "standard input") : readFile(operand);
    if (!text) {
        return run.Fail(text.Error());
    }
    if (run.Arguments().Has("text")) {
        return printReceiptLineText(run, text.Value());
    }
    if (run.Arguments().Has("columns")) {
        return run.Usage("--columns goes with --text; printing follows [Impressora] Colunas");
    }
    return run.Report(receiptline::PrintReceiptLine(run.Session(), text.Value()));
}

} // namespace vaskor::cli
