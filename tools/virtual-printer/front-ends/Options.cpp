// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/front-ends/Options.h"

#include <QCommandLineParser>

namespace vaskor::vp {
namespace {

// Turns the command line into the Options record the printer starts from, or into a refusal that
// says why. DeclareOptions is the single table of options and defaults, and HelpAsked and
// ParseOptions each fill a parser of their own from it, so the help and the accepted options stay
// in step. ParseOptions stops at the first thing wrong, and nothing after that point is checked.
// The profile is looked up before the width is settled, because a profile may bring a paper width
// of its own.
std::optional<int> Number(const QCommandLineParser& parser, const QString& name, int low,
                          int high) {
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    // Text that is not wholly a number, or is too large for an int, leaves ok false and ends as
    // nullopt, just like a value out of range. Both bounds are allowed: for the port, 0 and 65535
    // pass and 65536 does not.
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// A command line the printer cannot run with.
template <typename... Parts> Failure Unusable(Parts&&... parts) {
    return SettingsWrong("option", std::forward<Parts>(parts)...);
}

// A value as the command line gave it, shown with its control bytes escaped.
Quoted Given(const QString& value) {
    return {value.toStdString()};
}

// "epson, epson512, ...": the profiles of the driver library's data file.
QString ProfileList() {
    QStringList names;
    for (const std::string& name : ProfilesToPlay()) {
        names << QString::fromStdString(name);
    }
    return names.join(", ");
}

void DeclareOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "A virtual ESC/POS receipt printer: prints what it receives as PNG receipts and "
        "answers real-time status queries from a simulated state.");
    // Options with a value name take a value; the rest are switches, read with isSet. The defaults
    // are text that value() returns for an absent option, so they go through the same checks as
    // typed values: without --port, "9100" reaches Number. They also replace the initial values in
    // Options.
    parser.addOptions({
        {{"h", "help"}, "Show this help."},
        {"port", "TCP port on the listening address (0: any free port).", "port", "9100"},
        {"listen", "Address to listen on. Anything but loopback lets other machines print.",
         "address", "127.0.0.1"},
        {"idle-timeout",
         "A TCP client that sends nothing this long is disconnected, so the next one can print.",
         "seconds", "5"},
        {"no-tcp", "Do not listen on TCP (use with --pty)."},
        {"pty", "Also open a pseudo-terminal, for the serial path; its slave path is printed."},
        {"out", "Folder for receipt-NNNN.png/.txt/.bin.", "folder", "receipts"},
        {"width",
         "Printable width in dots: 576 (80 mm) or 384 (58 mm); the profile's PontosLinha, "
         "else 576.",
         "dots", "576"},
        {"profile",
         "Play a printer profile of the driver library (" + ProfileList() +
             "): its ESC t numbers, and none of the commands it lacks.",
         "name"},
        {"transcript",
         "How the .txt transcript shows a line: text (as it reads) or cells (each character in "
         "the character cells it covers, marked with its size and modes, as ReceiptLine's text "
         "rendering draws the paper).",
         "form", "text"},
        {"window", "Show the paper roll and the state switches in a window."},
        {"control", "Read control commands from standard input (status, online, offline, "
                    "paper-end on|off, paper-near-end on|off, drawer open|closed, quit)."},
        {"offline", "Start off line."},
        {"paper-end", "Start with the paper out."},
        {"paper-low", "Start with the paper near its end."},
        {"drawer-open", "Start with the cash drawer open."},
        {"drawer-close-ms", "The drawer closes by itself this long after a pulse (0: never).", "ms",
         "3000"},
        {"max-receipt-height", "Dots printed per receipt before the rest is dropped.", "dots",
         "32768"},
        {"settle-ms",
         "Paper printed but not cut is saved this long after printing stops, and saved again "
         "as it goes on (0: only at a cut or when the printer stops).",
         "ms", "2000"},
    });
}

} // namespace

std::optional<QString> HelpAsked(const QStringList& arguments) {
    QCommandLineParser parser;
    DeclareOptions(parser);
    // A command line that does not parse gets no help, even with --help on it, so that
    // ParseOptions can report the error. Ranges are not looked at here: "--help --width 5" still
    // shows the help.
    if (!parser.parse(arguments) || !parser.isSet("help")) {
        return std::nullopt;
    }
    // The help is asked for before the application object exists, so Qt has no program name and
    // leaves this placeholder in the usage line.
    return parser.helpText().replace("<executable_name>", "vaskor-virtual-printer");
}

Result<Options> ParseOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    DeclareOptions(parser);
    // parse() hands errors back; process() would print them and end the program itself.
    if (!parser.parse(arguments)) {
        return Unusable(Given(parser.errorText()));
    }
    // A forgotten option name, as in a bare 9100 meant as the port, is refused here and not
    // silently dropped.
    if (!parser.positionalArguments().isEmpty()) {
        return Unusable("unexpected argument: ", Given(parser.positionalArguments().first()));
    }

    Options options;
    if (parser.isSet("profile")) {
        Result<PrinterModel> model = ModelOfProfile(parser.value("profile").toStdString());
        if (!model) {
            // Keeps the reason the lookup gave and adds the names that would work.
            return model.Error().Append("; --profile takes " + ProfileList().toStdString());
        }
        options.printer.model = std::move(model).Value();
    }
    // All six are read before any is tested, so one message answers for them all. 3600000 ms is an
    // hour and 86400 s a day. An idle timeout of 0 is refused, while 0 is a valid setting for the
    // two ms options.
    const auto port = Number(parser, "port", 0, 65535);
    const auto width = Number(parser, "width", 64, 2048);
    const auto drawerClose = Number(parser, "drawer-close-ms", 0, 3600000);
    const auto maxHeight = Number(parser, "max-receipt-height", 240, 1000000);
    const auto settle = Number(parser, "settle-ms", 0, 3600000);
    const auto idle = Number(parser, "idle-timeout", 1, 86400);
    if (!port || !width || !drawerClose || !maxHeight || !settle || !idle) {
        return Unusable("--port, --idle-timeout, --width, --drawer-close-ms, --max-receipt-height "
                        "and --settle-ms take numbers in their ranges (see --help)");
    }
    // Takes a literal address only. No name is looked up, so "localhost" is refused.
    if (!options.address.setAddress(parser.value("listen"))) {
        return Unusable("--listen needs an IP address, not ", Given(parser.value("listen")));
    }
    options.tcp = !parser.isSet("no-tcp");
    // Number has already held the value to 0..65535, so the cast loses nothing.
    options.port = quint16(*port);
    options.idleTimeoutSeconds = *idle;
    options.pty = parser.isSet("pty");
    if (!options.tcp && !options.pty) {
        return Unusable("--no-tcp needs --pty: the printer would have no way in");
    }
    const QString transcript = parser.value("transcript");
    if (transcript != "text" && transcript != "cells") {
        return Unusable("--transcript takes text or cells, not ", Given(transcript));
    }
    options.printer.transcript =
        transcript == "cells" ? TranscriptForm::Cells : TranscriptForm::Text;
    options.outputFolder = parser.value("out");
    options.window = parser.isSet("window");
    options.control = parser.isSet("control");
    // isSet is needed because value("width") gives 576 even when the option is absent. With a
    // profile of 384 dots, no --width gives 384 and --width 576 gives 576; with neither, the
    // result is 576.
    options.printer.paperWidth =
        parser.isSet("width") ? *width : options.printer.model.paperWidth.value_or(*width);
    options.printer.drawerCloseMs = *drawerClose;
    options.printer.limits.maxReceiptHeight = *maxHeight;
    options.printer.settleMs = *settle;
    // The values are matched to the members by position, and all are bool, so a swapped pair would
    // still compile.
    options.printer.initialStatus = {parser.isSet("offline"), parser.isSet("paper-end"),
                                     parser.isSet("paper-low"), parser.isSet("drawer-open")};
    return options;
}

} // namespace vaskor::vp
