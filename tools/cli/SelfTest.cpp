// SPDX-License-Identifier: MIT
// selftest: one page that shows what the printer can do through the library, each part
// made by the call the window would make for it, with the window's first settings; or, with
// --tables, a page that shows which ESC t number selects which table on this printer.

#include "framework/receipt/TextFitting.h"
#include "framework/settings/ProfileSettings.h"
#include "support/BarcodeDefaults.h"
#include "support/BarcodeSamples.h"
#include "support/PrinterProfileData.h"
#include "tools/cli/Commands.h"
#include "tools/cli/Symbologies.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace vaskor::cli {

namespace {

using Step = std::function<Result<PreparedJob>(const LibrarySettings&)>;

constexpr int32_t kPc860 = CodeTableNumber(CodeTable::PC860);

Step line(std::string text, int32_t table = kPc860, int32_t underline = 0, int32_t expanded = 0,
          int32_t bold = 0) {
    return [=](const LibrarySettings& settings) {
        return Result<PreparedJob>(FormattedTextJob(settings, text + "\r\n",
                                                    *CodeTableNumbered(table), underline == 1,
                                                    expanded == 1, bold == 1));
    };
}

// Portuguese and a few more accents, within 32 columns: what each table has, and the ? it
// prints for the rest.
std::vector<Step> codeTables() {
    std::vector<Step> steps;
    for (const CodeTable table : kCodeTables) {
        steps.push_back(line(CodeTableName(table) + std::string(" Ação pão ÁÉÍÓÚ ÂÔ ÃÕ Ç Ü ñ"),
                             CodeTableNumber(table)));
    }
    return steps;
}

std::vector<Step> printModes() {
    return {line("Bold", kPc860, 0, 0, 1), line("Expanded", kPc860, 0, 1, 0),
            line("Underlined", kPc860, 1, 0, 0), line("All three", kPc860, 1, 1, 1)};
}

std::vector<Step> barcodes() {
    std::vector<Step> steps;
    for (const SymbologyEntry& entry : Symbologies()) {
        const std::string sample(LinearBarcodeSample(entry.name));
        steps.push_back(
            line("\r\n" + std::string(entry.name) + " " + DataAsPrinted(entry.symbology, sample)));
        steps.push_back([entry, sample](const LibrarySettings& settings) {
            const FittedSetup fitted = FitBarcodeSetup(kBarHeight.initial, kModuleWidth.initial,
                                                       kHriPosition.initial, kHriFont.initial);
            return BarcodeJob(settings, entry.symbology, sample, fitted.setup.moduleWidth, fitted);
        });
    }
    return steps;
}

Step raw(std::string bytes) {
    return [bytes](const LibrarySettings& settings) {
        return Result<PreparedJob>(RawJob(settings, bytes, "Teste de impressao"));
    };
}

Step cut() {
    return [](const LibrarySettings& settings) {
        return Result<PreparedJob>(CutJob(settings, CutKind::Full));
    };
}

std::vector<Step> testPage(const std::string& portLabel) {
    std::vector<Step> steps = {line("Vaskor test page", kPc860, 0, 1, 1), line(portLabel),
                               line("")};
    for (auto part : {codeTables(), printModes(), barcodes()}) {
        steps.insert(steps.end(), part.begin(), part.end());
    }
    steps.push_back(line("\r\nQR Code"));
    steps.push_back([](const LibrarySettings& settings) {
        return QrCodeJob(settings, kQrErrorCorrection.initial, kQrModuleSize.initial,
                         "Vaskor test page: QR Code");
    });
    steps.push_back(raw("\r\n\r\n\r\n\r\n"));
    steps.push_back(cut());
    return steps;
}

// Every letter of Portuguese, in the capitals and the small letters.
constexpr std::string_view kPortugueseLine = "ÁÉÍÓÚ ÂÊÔ ÃÕ Ç àéíóú âêô ãõ ç";

// An ESC t number as the profiles give it to a table, and the profiles that do.
using Candidates = std::map<std::pair<int, CodeTable>, std::vector<std::string>>;

void addCandidates(Candidates& candidates, const PrinterProfile& printer,
                   const std::string& label) {
    for (const CodeTable table : kCodeTables) {
        if (const std::optional<uint8_t> number = printer.tables.Of(table)) {
            std::vector<std::string>& profiles = candidates[{*number, table}];
            if (std::ranges::find(profiles, label) == profiles.end()) {
                profiles.push_back(label);
            }
        }
    }
}

// The numbers of every profile the library knows, built in and of the settings file, and
// of the one in use with its keys of [Impressora].
Candidates tableCandidates(const ChosenSettings& chosen) {
    const IniFile ini(chosen.iniFound ? chosen.iniPath : std::string());
    Candidates candidates;
    for (const IniFile* file : {&BuiltInProfiles(), &ini}) {
        for (const std::string& name : ProfileNames(*file)) {
            if (const Result<PrinterProfile> printer = ReadNamedProfile(ini, name)) {
                addCandidates(candidates, printer.Value(), printer->name);
            }
        }
    }
    if (const Result<PrinterProfile>& inUse = chosen.settings->printer) {
        addCandidates(candidates, inUse.Value(), inUse->name);
    }
    return candidates;
}

// Text as lines of the paper's columns in font A, each ended for the printer.
std::string inLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// "ESC t 2: PC850 (epson, epson512, generico58)", the profiles kept whole on the lines.
std::string label(int number, CodeTable table, const std::vector<std::string>& profiles,
                  std::size_t columns) {
    std::vector<std::string> parts = profiles;
    parts.front() =
        "ESC t " + std::to_string(number) + ": " + CodeTableName(table) + " (" + parts.front();
    parts.back() += ")";
    return inLines(receipt::PackParts(parts, ", ", columns));
}

// A line of every Portuguese letter in the table the printer gives that number, whatever the
// profile in use says of it, under its label.
Step numberedTable(int number, CodeTable table, std::string label) {
    return [=](const LibrarySettings& settings) {
        using namespace receipt;
        return Result<PreparedJob>(
            PreparedJob{{{Layout{settings.paper,
                                 {Text{label, CodeTable::PC437, {}}, SelectTable{table, number},
                                  Text{std::string(kPortugueseLine) + "\r\n\r\n", table, {}}},
                                 Framing::Fragment}}},
                        "Teste de impressao"});
    };
}

// Each line under its own table number: this page is about the numbers themselves.
std::vector<Step> tablesPage(const ChosenSettings& chosen) {
    const auto columns = std::size_t(chosen.settings->paper.ColumnsOf(Font::A));
    std::vector<Step> steps = {
        raw(inLines(receipt::Wrap("Vaskor code tables: which ESC t number prints the accents "
                                  "right on this printer?",
                                  columns)) +
            "\r\n")};
    for (const auto& [candidate, profiles] : tableCandidates(chosen)) {
        const auto [number, table] = candidate;
        steps.push_back(numberedTable(number, table, label(number, table, profiles, columns)));
    }
    steps.push_back(raw(inLines(receipt::Wrap("Write the number of the line printed right in "
                                              "VASKOR.INI, [Impressora] TabelaPC850=N or "
                                              "TabelaPC860=N.",
                                              columns)) +
                        "\r\n\r\n\r\n"));
    steps.push_back(cut());
    return steps;
}

// Every step's layouts, one after the other, as one job.
Result<PreparedJob> page(const std::vector<Step>& steps, const LibrarySettings& settings) {
    PreparedJob page{{}, "Teste de impressao"};
    for (const Step& step : steps) {
        Result<PreparedJob> part = step(settings);
        if (!part) {
            return part.Error();
        }
        std::ranges::move(part.Value().job.layouts, std::back_inserter(page.job.layouts));
    }
    return page;
}

} // namespace

// The page goes to the printer as one job: whole, or not at all when the library refuses a
// part of it, and never with another program's job in the middle.
int RunSelfTest(Invocation& run) {
    const std::vector<Step> steps = run.Arguments().Has("tables")
                                        ? tablesPage(run.Chosen())
                                        : testPage(run.Settings().PortLabel());
    const Result<PreparedJob> composed = run.Session().Prepare(
        [&steps](const LibrarySettings& settings) { return page(steps, settings); });
    if (!composed) {
        return run.Report(composed.Error());
    }
    const bool paperOut = run.PaperIsOut();
    if (paperOut && !run.Arguments().Has("force")) {
        return run.Fail(Unreachable("vaskor.papel",
                                    "the printer reports paper end: load paper, or use --force "
                                    "to send the test page for when it is loaded"));
    }
    return run.ReportJob(run.Session().Print([&composed](const LibrarySettings&) {
        return Result<PreparedJob>(composed.Value());
    }),
                         paperOut);
}

} // namespace vaskor::cli
