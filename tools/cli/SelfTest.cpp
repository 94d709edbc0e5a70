// SPDX-License-Identifier: MIT
// selftest: one page that shows what the printer can do through the library, each part
// made by the call the window would make for it, with the window's first settings.

#include "BarcodeDefaults.h"
#include "BarcodeSamples.h"
#include "Commands.h"
#include "Symbologies.h"

#include <functional>
#include <memory>

namespace vaskor::cli {

namespace {

using Step = std::function<Result<std::string>(PrinterSession&)>;

// Where the library's calls write the page while it is made.
class PageBuffer final : public Transport {
  public:
    explicit PageBuffer(std::string& page) : page_(page) {}

    Result<> Write(std::string_view bytes) override {
        page_ += bytes;
        return Done{};
    }
    Result<uint8_t> ReadStatus(StatusQuery, std::chrono::milliseconds) override {
        return Unreachable("a page being made has no status");
    }

  private:
    std::string& page_;
};

constexpr int32_t kPc860 = CodeTableNumber(CodeTable::PC860);

Step line(std::string text, int32_t table = kPc860, int32_t underline = 0, int32_t expanded = 0,
          int32_t bold = 0) {
    return [=](PrinterSession& session) {
        return session.SendFormatted(text + "\r\n", table, underline, expanded, bold);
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
        steps.push_back([entry, sample](PrinterSession& session) {
            return session.PrintBarcode(entry.symbology, sample, kBarHeight.initial,
                                        kModuleWidth.initial, kHriPosition.initial,
                                        kHriFont.initial);
        });
    }
    return steps;
}

std::vector<Step> testPage(const std::string& portLabel) {
    std::vector<Step> steps = {line("Vaskor test page", kPc860, 0, 1, 1), line(portLabel),
                               line("")};
    for (auto part : {codeTables(), printModes(), barcodes()}) {
        steps.insert(steps.end(), part.begin(), part.end());
    }
    steps.push_back(line("\r\nQR Code"));
    steps.push_back([](PrinterSession& session) {
        return session.PrintQrCode(kQrErrorCorrection.initial, kQrModuleSize.initial,
                                   "Vaskor test page: QR Code");
    });
    steps.push_back([](PrinterSession& session) { return session.SendText("\r\n\r\n\r\n\r\n"); });
    steps.push_back([](PrinterSession& session) { return session.Cut(1); });
    return steps;
}

} // namespace

// The page goes to the printer as one job: whole, or not at all when the library refuses a
// part of it, and never with another program's job in the middle.
int RunSelfTest(Invocation& run) {
    std::string page;
    PrinterSession composer([settings = run.Chosen().settings] { return settings; },
                            [&page](const PortTarget&, const LibrarySettings&, PortUse) {
                                return OpenedPort(std::make_unique<PageBuffer>(page));
                            });
    for (const Step& step : testPage(run.Settings().PortLabel())) {
        if (const Result<std::string> composed = step(composer); !composed) {
            return run.Report(composed);
        }
    }
    const bool paperOut = run.PaperIsOut();
    if (paperOut && !run.Arguments().Has("force")) {
        return run.Fail(Unreachable("the printer reports paper end: load paper, or use --force "
                                    "to send the test page for when it is loaded"));
    }
    return run.ReportJob(run.Session().SendBytes(page, "Teste de impressao"), paperOut);
}

} // namespace vaskor::cli
