// SPDX-License-Identifier: MIT
// Time to read and lay out a CF-e-SAT extract, and the bytes it takes on the wire.
// Goal: under 5 ms for 500 items. Figures are printed, not asserted:
//   build/bin/sat_bench
// Much of a 500-item run is the parse tree's memory (the copy of the text pugixml parses is
// kept from one document to the next, the tree is not). Where page faults are dear (some
// virtual machines) glibc handing the tree's memory back after every iteration weighs;
//   MALLOC_TRIM_THRESHOLD_=268435456 MALLOC_MMAP_THRESHOLD_=268435456 build/bin/sat_bench
// shows the work itself.
#include "framework/fiscal/sat/SatDocument.h"
#include "framework/fiscal/sat/SatExtract.h"
#include "framework/fiscal/sat/SatLayout.h"
#include "framework/receipt/TextFitting.h"
#include "framework/settings/PrinterLanguages.h"
#include "tests/common/TestFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using namespace vaskor::sat;
using namespace vaskor::receipt;

using vaskor::test::ReadFile;

// The fixture's last item repeated up to 500 items, written once to a temporary file.
const std::string& document500Items() {
    static const std::string path = [] {
        std::string xml = ReadFile(SAT_FIXTURE);
        const size_t end = xml.find("<total>");
        const size_t start = xml.rfind("<det nItem=", end);
        const std::string item = xml.substr(start, end - start);
        const size_t quote = item.find('"') + 1;
        const size_t digits = item.find('"', quote) - quote;
        std::string items;
        for (int n = std::stoi(item.substr(quote, digits)); n <= 500; ++n) {
            std::string copy = item;
            copy.replace(quote, digits, std::to_string(n));
            items += copy;
        }
        xml.replace(start, end - start, items);
        const std::string target =
            (std::filesystem::temp_directory_path() / "sat-bench-500-itens.xml").string();
        std::ofstream(target, std::ios::binary) << xml;
        return target;
    }();
    return path;
}

// Bytes of printable content (text, barcode data, QR payload) against the whole receipt:
// the difference is what the commands cost; and the time spent on one receipt as a share of
// its bytes' time at 115200 baud, 10 bits a byte (of_wire_%: the goal is under 1).
void countBytes(benchmark::State& state, const std::string& path, ExtractKind kind,
                std::chrono::duration<double> spent) {
    const vaskor::Result<SatDocument> document = ReadSatDocument(path);
    if (!document) {
        return;
    }
    const Layout layout = BuildLayout(document.Value(), kind, vaskor::PaperGeometry(48));
    size_t content = 0;
    for (const Element& element : layout.elements) {
        if (const auto* line = std::get_if<TextLine>(&element)) {
            content += Width(line->Text()) + 1; // one byte per character
        } else if (const auto* barcode = std::get_if<Barcode>(&element)) {
            content += (barcode->data.size() - 2) / 2; // the digits after "{C", a byte a pair
        } else if (const auto* qr = std::get_if<QrSymbol>(&element)) {
            content += qr->payload.size();
        }
    }
    const size_t total = vaskor::LanguageOf(vaskor::PrinterProfile{})->Encode({{layout}}).size();
    state.counters["items"] = static_cast<double>(document->items.size());
    state.counters["bytes"] = static_cast<double>(total);
    state.counters["commands"] = static_cast<double>(total - content);
    const double wireSeconds = static_cast<double>(total) * 10.0 / 115200.0;
    state.counters["wire_ms"] = wireSeconds * 1000;
    state.counters["of_wire_%"] =
        spent.count() / static_cast<double>(state.iterations()) / wireSeconds * 100;
}

// The loop's time, read around each round.
template <typename Round>
std::chrono::duration<double> timed(benchmark::State& state, Round round) {
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        round();
        spent += std::chrono::steady_clock::now() - start;
    }
    return spent;
}

bool present(benchmark::State& state, const std::string& path) {
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing: " + path).c_str());
        return false;
    }
    return true;
}

void readAndLayOut(benchmark::State& state, const std::string& path, ExtractKind kind) {
    if (!present(state, path)) {
        return;
    }
    const auto spent = timed(state, [&] {
        const vaskor::Result<SatDocument> document = ReadSatDocument(path);
        benchmark::DoNotOptimize(BuildLayout(document.Value(), kind, vaskor::PaperGeometry(48)));
    });
    countBytes(state, path, kind, spent);
}

void wholeExtract(benchmark::State& state, const std::string& path, ExtractKind kind) {
    if (!present(state, path)) {
        return;
    }
    const auto spent = timed(state, [&] {
        benchmark::DoNotOptimize(
            vaskor::LanguageOf(vaskor::PrinterProfile{})
                ->Encode(BuildExtract(path, kind, vaskor::PaperGeometry(48)).Value()));
    });
    countBytes(state, path, kind, spent);
}

void Sample31Items(benchmark::State& state) {
    readAndLayOut(state, SAT_SAMPLE_31, ExtractKind::Complete);
}
void Synthetic500Items(benchmark::State& state) {
    readAndLayOut(state, document500Items(), ExtractKind::Complete);
}
void Synthetic500ItemsSummary(benchmark::State& state) {
    readAndLayOut(state, document500Items(), ExtractKind::Summary);
}
void Sample31ItemsWithBytes(benchmark::State& state) {
    wholeExtract(state, SAT_SAMPLE_31, ExtractKind::Complete);
}
void Synthetic500ItemsWithBytes(benchmark::State& state) {
    wholeExtract(state, document500Items(), ExtractKind::Complete);
}
void Synthetic500ItemsSummaryWithBytes(benchmark::State& state) {
    wholeExtract(state, document500Items(), ExtractKind::Summary);
}

BENCHMARK(Sample31Items)->Unit(benchmark::kMicrosecond);
BENCHMARK(Synthetic500Items)->Unit(benchmark::kMicrosecond);
BENCHMARK(Synthetic500ItemsSummary)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sample31ItemsWithBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Synthetic500ItemsWithBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Synthetic500ItemsSummaryWithBytes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
