// SPDX-License-Identifier: MIT
#include "tools/cli/Commands.h"

#include "support/BarcodeDefaults.h"
#include "support/SettingsSearch.h"

#include <algorithm>
#include <array>

namespace vaskor::cli {

namespace {

// Holds the table of the tool's commands and writes the help from it. Each entry joins a command's
// name and help texts with its option rules, its operand limits and the function that runs it, so
// looking up a command, checking its arguments and describing it can draw on the same data.
// FindCommand picks one entry by name, ToolHelp lists them all between fixed texts, and
// CommandHelp shows one in full. The table is built once, before main, and does not change
// afterwards.
constexpr std::array<OptionRule, 5> kGlobalOptions{{
    {"port", "PORT"},
    {"ini", "FILE"},
    {"quiet", ""},
    {"help", ""},
    {"version", ""},
}};

// "1 to 255 (default 80)"
std::string rangeAndDefault(const NumberSetting& setting) {
    // The limits are read from the setting itself, so the help follows when a setting changes. No
    // line end is added: the text that comes after the value brings its own.
    return std::to_string(setting.least) + " to " + std::to_string(setting.most) + " (default " +
           std::to_string(setting.initial) + ")";
}

// The defaults are the window's, from the list both programs share.
std::string barcodeHelp() {
    // The raw text is closed before each computed value and opened again after it. The line break
    // after a value is therefore the first character of the next piece, and the piece after the
    // --hri default starts with the parenthesis that closes "(default ". kHriPositions is indexed
    // by the initial value as it stands, so its order must match the setting's numbers counted
    // from zero.
    return R"(Prints DATA as a barcode of SYMBOLOGY: CODABAR, CODE128, CODE39, CODE93,
EAN13, EAN8, ITF, UPCA or UPCE (case, dashes and underscores do not matter).
Data the symbology cannot carry, or a symbol wider than the paper, is refused
and nothing is sent. CODE128 data starts with its code set: {A, {B or {C.

Options:
  --height N   bar height in dots, )" +
           rangeAndDefault(kBarHeight) + R"(
  --width N    module width in dots, )" +
           rangeAndDefault(kModuleWidth) + R"(
  --hri P      where the human-readable text goes: none, above, below or both
               (default )" +
           std::string(kHriPositions[kHriPosition.initial]) + R"()
A height or width outside its range is brought into it, and the reply says so.
)";
}

// "L (7 %)"
std::string levelText(const QrLevel& level) {
    // The inner parentheses matter: they build a std::string first, and the letter is then put in
    // front of it. Without them the letter would be added to a pointer to the literal, and for
    // 'L', which is 76, that would point 76 characters past its start instead of joining text.
    return level.letter + (" (" + std::to_string(level.percent) + " %)");
}

std::string qrHelp() {
    // The setting's numbers start at least, the array at 0, so least is subtracted to get the
    // index: with a least of 1, an initial level of 2 would be kQrLevels[1].
    const char initialLevel =
        kQrLevels[kQrErrorCorrection.initial - kQrErrorCorrection.least].letter;
    // The four levels are written out one by one, so a level added to kQrLevels must be added here
    // too, whereas the number range and the default follow the setting. The letter can be appended
    // directly here, because everything to its left is already a std::string.
    return R"(Prints DATA as a QR Code (model 2). Data beyond what the level holds, or a
symbol wider than the paper, is refused and nothing is sent.

Options:
  --level L   error correction: )" +
           levelText(kQrLevels[0]) + ", " + levelText(kQrLevels[1]) + ", " +
           levelText(kQrLevels[2]) + " or " + levelText(kQrLevels[3]) + R"(,
              or the window's numbers for them, )" +
           std::to_string(kQrErrorCorrection.least) + " to " +
           std::to_string(kQrErrorCorrection.most) + " (default " + initialLevel + R"()
  --size N    module size in dots, )" +
           rangeAndDefault(kQrModuleSize) + R"(
)";
}

// The entries are positional: name, synopsis, summary, help, option rules, fewest and most
// operands, and the function to run. Their order is the order of the list in ToolHelp. An option
// described in the help needs its rule as well, with an empty second text for a flag, or
// ParseArguments refuses it when given these rules. Defaults and limits written in the help by
// hand, such as the 5 lines of feed, must be changed together with the code that applies them.
const std::vector<Command> kCommands = {
    {"status",
     "status [--json]",
     "the four status readings; exit 0 only when on line with paper",
     R"(Asks the printer whether it is on line, whether the paper is out or near its
end, and whether the cash drawer is open, each within TempoResposta, and shows
each answer with the library's words. The exit status is 0 only when the
printer is on line with paper (a roll near its end still prints); 1 otherwise.

Options:
  --json   one JSON object instead of the table

With --json, one JSON object on standard output:
  port            the port asked, as the replies name it: COM1 (/dev/ttyUSB0)
  ready           true when on line with paper (the exit status is 0)
  online          true on line, false off line
  paper_end       true when the paper is out
  paper_near_end  true when the roll is near its end
  drawer_open     true when the cash drawer is open
  error           the library's reply when a reading failed, else null
A reading the printer did not give is null; after the first failure none is asked.
)",
     {{"json", ""}},
     0,
     0,
     RunStatus},
    {"text",
     "text [--bold] [--expanded] [--underline] [--table 437|850|860] (TEXT... | -)",
     "print a line of text; - reads standard input",
     R"(Prints the TEXT operands, joined by spaces, or standard input when the only
operand is -; without either, or with an empty standard input, there is
nothing to print and that is bad usage. Text is UTF-8 (bytes that are not are read as Windows-1252) and
is printed in the code table chosen; a character the table lacks prints as ?,
and the reply names it and the tables that have it.
A line end (CR LF) is added when the text does not end with one. Text that
holds a NUL byte is refused; raw sends bytes as they are.

Where the port answers, the printer is asked first whether its paper is out:
if so the text is still sent, and held by the printer until paper is loaded,
which is said on standard error with exit status 3.

Options:
  --bold        bold print
  --expanded    double-width print
  --underline   underlined print
  --table T     code table: 437, 850 or 860 (PC437, PC850, PC860); default 860
)",
     {{"bold", ""}, {"expanded", ""}, {"underline", ""}, {"table", "437|850|860"}},
     1,
     kAnyNumber,
     RunText},
    {"feed",
     "feed [LINES]",
     "feed paper by LINES lines (default 5)",
     R"(Feeds the paper by LINES lines, 1 to 255 (default 5), each a CR LF.
)",
     {},
     0,
     1,
     RunFeed},
    {"cut",
     "cut [--partial]",
     "cut the paper, fully or partially",
     R"(Feeds the last printed lines past the blade, then cuts the paper. Many
mechanisms only cut partially, whatever they are asked.

Options:
  --partial   a partial cut, which leaves a strip holding the receipt
)",
     {{"partial", ""}},
     0,
     0,
     RunCut},
    {"drawer",
     "drawer",
     "open the cash drawer",
     R"(Sends the pulse that opens the cash drawer wired to the printer.
)",
     {},
     0,
     0,
     RunDrawer},
    {"barcode",
     "barcode SYMBOLOGY DATA [--height N] [--width N] [--hri none|above|below|both]",
     "print a barcode",
     barcodeHelp(),
     {{"height", "N"}, {"width", "N"}, {"hri", "none|above|below|both"}},
     2,
     2,
     RunBarcode},
    {"qr",
     "qr DATA [--level L|M|Q|H] [--size N]",
     "print a QR Code",
     qrHelp(),
     {{"level", "L|M|Q|H"}, {"size", "N"}},
     1,
     1,
     RunQrCode},
    {"sat",
     "sat FILE [--summary]",
     "print a CF-e-SAT or cancellation extract",
     R"(Prints the extract of the CF-e-SAT (or of its cancellation) in the XML FILE,
laid out for [Impressora] Colunas, and cuts. Given an NFC-e, prints its DANFE
as the nfce command does, as the library's SAT entry points do. A file that
is not such a document is refused and nothing is sent.

Options:
  --summary   the summarised extract instead of the complete one
  --png FILE  print nothing: draw the paper the printer would print into the PNG
              FILE, as the virtual printer draws it (a DANFE to send the consumer)
)",
     {{"summary", ""}, {"png", "FILE"}},
     1,
     1,
     RunSat},
    {"nfce",
     "nfce FILE [--summary]",
     "print the DANFE NFC-e of an NFC-e",
     R"(Prints the DANFE NFC-e of the NFC-e (model 65) in the XML FILE, laid out for
[Impressora] Colunas and PontosLinha, and cuts: the issuer, the items, the
totals and payments, the access key and where to look it up, the consumer,
the number, series, emission and authorisation, the QR Code, and the fiscal
and contributor messages. The file holds an authorised nfeProc (cStat 100 or
150) or an NFe issued in off-line contingency (tpEmis 9); the latter is marked
"EMITIDA EM CONTINGENCIA / Pendente de autorizacao" and printed in
[Impressora] ViasContingencia copies (2 unless set to 1): the consumer's and
the establishment's. Any other file (a rejected or missing protocol, model 55,
a CF-e, broken XML) is refused with its reason and nothing is sent.

Options:
  --summary   the summarised DANFE, without the item lines (a contingency
              DANFE keeps them)
  --png FILE  print nothing: draw the paper the printer would print into the PNG
              FILE, as the virtual printer draws it (a DANFE to send the consumer)
)",
     {{"summary", ""}, {"png", "FILE"}},
     1,
     1,
     RunNfce},
    {"receiptline",
     "receiptline [--text] [--columns N] (FILE | -)",
     "print a ReceiptLine document (the receipt markdown)",
     R"(Prints the ReceiptLine document in FILE, or standard input for -: UTF-8
text in the receipt markdown of the receiptline package (columns split by |
and aligned by the spaces beside them, _underline_, "bold", `invert`,
^double width^, ^^double height^^, rules, cuts, and properties in braces:
{align:}, {width:}, {border:}, {text:}, {option:}, {code:}, {image:} with a
base64 PNG, {command:}), laid out in [Impressora] Colunas characters as the
receiptline package lays it out, and cuts. A document above 1 MiB, bytes that
are not UTF-8, a property that does not parse, a picture that is not a PNG or
is wider than the paper, or a code the paper cannot hold is refused with its
line number and nothing is sent. {command:} bytes are sent only with
[Impressora] ReceiptLineComandos=sim.

Options:
  --text        print nothing: write the plain-text rendering of the layout,
                as receiptline.transform(doc, {command: 'text'}) writes it
  --columns N   characters per line of --text, 24 to 96 (default Colunas)
  --png FILE    print nothing: draw the paper the printer would print into the
                PNG FILE, as the virtual printer draws it
)",
     {{"text", ""}, {"columns", "N"}, {"png", "FILE"}},
     1,
     1,
     RunReceiptLine},
    {"image",
     "image FILE [--width DOTS]",
     "print a PNG or JPEG picture, centred, or the pages of a PDF",
     R"(Prints the PNG or JPEG picture in FILE (a logo, a photograph) centred on the
paper, in black and white dots that keep its tones; transparent parts print
white. A PDF prints page by page, each page as wide as the paper and followed by
a feed. A file that is not a readable PNG, JPEG or PDF, a picture larger than
30000 pixels a side or 30 million pixels, or one that would print taller than
16000 dots (2 m of paper) is refused and nothing is sent; so is a PDF that asks
for a password, has more than 20 pages or a page smaller than 3 or larger than
14400 points a side, whose pages together would print taller than 16000 dots,
or that takes more than 10 s to draw.

Options:
  --width DOTS   the width on paper, 1 to the paper's printable dots (576 on
                 80 mm, 384 on 58 mm); default: the picture's own width, at most
                 the paper's, or the paper's width for a PDF
  --png FILE     print nothing: draw the paper the printer would print into the
                 PNG FILE, as the virtual printer draws it
)",
     {{"width", "DOTS"}, {"png", "FILE"}},
     1,
     1,
     RunImage},
    {"raw",
     "raw [FILE | -]",
     "send bytes as they are",
     R"(Sends the bytes of FILE, or of standard input when FILE is - or missing, to
the printer as they are: ESC/POS commands, a receipt made elsewhere. An empty
FILE or standard input is bad usage: there is nothing to send.
)",
     {},
     0,
     1,
     RunRaw},
    {"ports",
     "ports [--json]",
     "list the ports of [Portas] and the devices present, and what answers",
     R"(Lists every port of [Portas] in the settings file and every serial or USB
printer device present (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, /dev/usb/lp*,
/dev/rfcomm*), with the USB maker and model where the system knows them,
whether you may open each device (and the group to join if not), and how
each answers a status query within TempoResposta. Nothing but that query is
sent; files are not touched.

Options:
  --json   one JSON object instead of the list

With --json, one JSON object on standard output:
  settings   the settings file read, or null when none was found
  searched   the folders looked in for it (empty when --ini named it)
  port       the port in use ([Sistema] Porta, or --port): name, value, probe
  mappings   one object per [Portas] entry: name, value, in_use, probe
  devices    one object per device: path, kind (serial, usb-serial, usb-printer,
             bluetooth), maker and model (null when unknown), ports (the names that
             stand for it), may_open, group (null when unknown), in_group (the user
             is in the group, which counts from the next login), probe
  probe      asked (false when there is nothing to ask: a file, a port that cannot
             be used), answered, online (null without an answer), reply (the
             library's reply, or why nothing was asked)
)",
     {{"json", ""}},
     0,
     0,
     RunPorts},
    {"profiles",
     "profiles [--data]",
     "list the printer profiles and their keys, and the one in use",
     R"(Lists the printer profiles the library knows: those built into it and the
[Perfil:NAME] sections of the settings file, each with its description and
its keys, where each value comes from (a section of the settings file, or
[Impressora] for the profile in use), and why a profile cannot be used. The
profile in use is the one [Impressora] Perfil names (epson without it). The
exit status is 4 when the profile in use cannot be used: every call that
prints is refused then.

Options:
  --data   print the built-in profiles' data file as the library holds it,
           with the source of every number
)",
     {{"data", ""}},
     0,
     0,
     RunProfiles},
    {"selftest",
     "selftest [--tables] [--force]",
     "print a test page",
     R"(Prints a test page: the title and the port, a line in each code table, bold,
expanded and underlined print, every barcode symbology with its sample, a QR
Code, then feeds and cuts. The page is sent as one job: whole, or not at all
when a part of it is refused.

With --tables the page instead shows, under each ESC t number the profiles
give a code table, the line "ÁÉÍÓÚ ÂÊÔ ÃÕ Ç àéíóú âêô ãõ ç" in that table,
labelled with the number, the table and the profiles that use it: the number
whose line prints right is the one to write in VASKOR.INI ([Impressora]
TabelaPC850 or TabelaPC860).

Where the port answers, the printer is asked first whether its paper is out:
if so nothing is sent (exit status 1), unless --force is given.

Options:
  --tables  the code tables page
  --force   send the page even when the paper is out: the printer holds it
            until paper is loaded (exit status 3)
)",
     {{"tables", ""}, {"force", ""}},
     0,
     0,
     RunSelfTest},
};

// The text starts right after the opening parenthesis, so no blank line comes before it, and it
// ends with a line end, to which ToolHelp adds another before "Commands:".
constexpr std::string_view kToolIntro =
    R"(Tries an ESC/POS receipt printer from a terminal, through the Vaskor driver
library: what it sends, and the replies it shows, are those of the program's
window.
)";

// The empty first line separates this text from the command list above it. "Listed below" holds
// only because ToolHelp puts the folders right after it. The short forms -q and -h are not in
// kGlobalOptions: ParseArguments turns them into the long names before it looks for a rule. The
// exit statuses are also named in the help of status, text, profiles and selftest, so a change to
// their meaning has to be made in those places too.
constexpr std::string_view kGlobalHelp = R"(
Options, before or after the command:
  --port PORT   the port to use: a name of [Portas] or COMn, resolved through the
                settings file as the library does, or any value [Portas] holds,
                such as a device (/dev/ttyUSB0), tcp://HOST[:PORT] or
                arquivo:PATH. Default: [Sistema] Porta.
  --ini FILE    the settings file. Default: the first VASKOR.INI found in the
                folders listed below.
  -q, --quiet   say nothing when a command succeeds
  -h, --help    show this help; vaskor COMMAND --help shows a command's
  --version     show the version

The library's reply goes to standard error. Exit status: 0 done, 1 printer
unreachable or not ready, 2 data refused (nothing sent) or bad usage, 3 sent
(text, selftest --force) to a printer that reports paper end: it holds the job
until paper is loaded, so do not send it again, 4 settings that name what
cannot be used, a port or a printer profile (nothing sent).
)";

} // namespace

// The span looks into the table itself, which lasts as long as the program, so callers may keep
// it. Code that runs before main in another source file must not call this, as the table may not
// be built yet.
std::span<const Command> AllCommands() {
    return kCommands;
}

const Command* FindCommand(std::string_view name) {
    // Only the exact name matches, with case: neither "Status" nor "stat" finds status. If two
    // entries had the same name, the second could not be reached.
    const auto found = std::ranges::find_if(
        kCommands, [&](const Command& command) { return command.name == name; });
    // The pointer leads into the table, so it stays valid and must not be freed. An unknown name
    // gives nullptr, which the caller has to check before using it.
    return found == kCommands.end() ? nullptr : &*found;
}

// Names are without dashes, as ParseArguments compares them after cutting the dashes off. port and
// ini require a value; the other three are flags and are refused with one.
std::span<const OptionRule> GlobalOptions() {
    return kGlobalOptions;
}

// Joins the usage line, the introduction, one line per command, the global options and the
// settings folders, in that order. The command list comes from the table, so a new entry shows up
// here without a change.
std::string ToolHelp() {
    std::string help = "Usage: vaskor [--port PORT] [--ini FILE] [--quiet] COMMAND [ARGS]\n\n";
    help += kToolIntro;
    help += "\nCommands:\n";
    // Finds the longest command name and adds two spaces: "receiptline" has 11 letters, so the
    // column is 13 wide. The projection compares the sizes, but max returns a copy of the whole
    // entry, hence the name.size() after it. The table must not be empty, since max has no result
    // for an empty range.
    const std::size_t nameWidth =
        std::ranges::max(kCommands, {}, [](const Command& c) { return c.name.size(); })
            .name.size() +
        2;
    for (const Command& command : kCommands) {
        help += "  " + std::string(command.name);
        // The subtraction is unsigned but cannot wrap, because nameWidth comes from the longest
        // name in this same table. At least two spaces result: "receiptline" gets 2 and "qr" gets
        // 11, so the summaries line up.
        help.append(nameWidth - command.name.size(), ' ');
        help += std::string(command.summary) + '\n';
    }
    help += kGlobalHelp;
    help += "\nVASKOR.INI is looked for in these folders, in this order:\n";
    // The folders are asked for at each call, not kept with the fixed texts, and are shown in the
    // order they are returned, which the heading presents as the search order.
    for (const std::string& folder : PastasArquivoIni()) {
        help += "  " + folder + '\n';
    }
    return help;
}

std::string CommandHelp(const Command& command) {
    // The synopsis already begins with the command's name, so the name is not added separately.
    std::string help = "Usage: vaskor [--port PORT] [--ini FILE] " + std::string(command.synopsis);
    help += "\n\n" + std::string(command.help);
    // Each help text in the table ends with a line end, so the one in front of "See" leaves a
    // blank line. A help text without it would lose that gap.
    return help + "\nSee vaskor --help for the options every command takes.\n";
}

} // namespace vaskor::cli
