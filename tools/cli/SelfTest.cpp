// selftest: one page that shows what the printer can do through the library, each part
// printed by the call the window would make for it.

#include "Commands.h"
#include "Symbologies.h"

#include <functional>
#include <ostream>

namespace vaskor::cli {

namespace {

using Step = std::function<Result<std::string>(PrinterSession&)>;

constexpr int32_t kPc860 = 3;

Step line(std::string text, int32_t table = kPc860, int32_t underline = 0, int32_t expanded = 0,
          int32_t bold = 0) {
    return [=](PrinterSession& session) {
        return session.SendFormatted(text + "\r\n", table, underline, expanded, bold);
    };
}

// Portuguese and a few more accents, within 32 columns: what each table has, and the ? it
// prints for the rest.
std::vector<Step> codeTables() {
    const std::string sample = " Ação pão ÁÉÍÓÚ ÂÔ ÃÕ Ç Ü ñ";
    return {line("PC437" + sample, 0), line("PC850" + sample, 2), line("PC860" + sample, 3)};
}

std::vector<Step> printModes() {
    return {line("Bold", kPc860, 0, 0, 1), line("Expanded", kPc860, 0, 1, 0),
            line("Underlined", kPc860, 1, 0, 0), line("All three", kPc860, 1, 1, 1)};
}

std::vector<Step> barcodes() {
    std::vector<Step> steps;
    for (const SymbologySample& entry : Symbologies()) {
        steps.push_back(line(std::string("\r\n") + entry.name + " " + entry.sample));
        steps.push_back([entry](PrinterSession& session) {
            return session.PrintBarcode(entry.symbology, entry.sample, 60, 2, 2, 0);
        });
    }
    return steps;
}

std::vector<Step> page(const std::string& portLabel) {
    std::vector<Step> steps = {line("Vaskor test page", kPc860, 0, 1, 1), line(portLabel),
                               line("")};
    for (auto part : {codeTables(), printModes(), barcodes()}) {
        steps.insert(steps.end(), part.begin(), part.end());
    }
    steps.push_back(line("\r\nQR Code"));
    steps.push_back([](PrinterSession& session) {
        return session.PrintQrCode(49, 4, "Vaskor test page: QR Code");
    });
    steps.push_back([](PrinterSession& session) { return session.SendText("\r\n\r\n\r\n\r\n"); });
    steps.push_back([](PrinterSession& session) { return session.Cut(1); });
    return steps;
}

} // namespace

// The page stops at the first step that fails; the last reply (the cut's) says where it went.
int RunSelfTest(Invocation& run) {
    Result<std::string> reply = std::string();
    for (const Step& step : page(run.Settings().PortLabel())) {
        reply = step(run.Session());
        if (!reply) {
            break;
        }
    }
    return run.Report(reply);
}

} // namespace vaskor::cli
