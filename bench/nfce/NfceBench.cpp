// SPDX-License-Identifier: MIT
// Time to read an NFC-e and turn it into the DANFE's bytes, against the time those bytes
// take on the wire at 115200 bits per second (10 bits a byte on a serial line).
// Goals: 5 ms or less for 500 items, and under 1 % of the wire time; a file made to cost
// time (countless attributes and items under the 2 MB cap) refused in well under a
// second. Figures are printed, not asserted:
//   build/bin/nfce_bench
// The counters: items, bytes sent, wire_ms (their time at 115200 baud), and of_wire_%
// (the time measured here as a share of wire_ms).
#include "framework/fiscal/nfce/DanfeNfce.h"
#include "framework/settings/PrinterLanguages.h"
#include "tests/common/TestFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using namespace vaskor::nfce;

constexpr double kBytesPerSecond = 115200.0 / 10;

using vaskor::test::ReadFile;

// The 60 items of the example repeated, renumbered, up to 500, written once to a temporary
// file. The reader does not add the items up, so the totals may stay as they are.
const std::string& document500Items() {
    static const std::string path = [] {
        std::string xml = ReadFile(NFCE_SAMPLE_60);
        const size_t start = xml.find("<det nItem=\"1\">");
        const size_t end = xml.find("<total>");
        const std::string items = xml.substr(start, end - start);
        std::vector<std::string> dets;
        for (size_t at = 0; at < items.size();) {
            const size_t next = items.find("<det nItem=", at + 1);
            const size_t stop = next == std::string::npos ? items.size() : next;
            dets.push_back(items.substr(at, stop - at));
            at = stop;
        }
        std::string repeated;
        for (size_t n = 1; n <= 500; ++n) {
            std::string det = dets[(n - 1) % dets.size()];
            const size_t quote = det.find('"') + 1;
            det.replace(quote, det.find('"', quote) - quote, std::to_string(n));
            repeated += det;
        }
        xml.replace(start, end - start, repeated);
        const std::string target =
            (std::filesystem::temp_directory_path() / "nfce-bench-500-itens.xml").string();
        std::ofstream(target, std::ios::binary) << xml;
        return target;
    }();
    return path;
}

// The whole job from the file: read, checked, laid out for the paper, encoded.
void danfe(benchmark::State& state, const std::string& path, DanfeKind kind, int columns) {
    const DanfeOptions options{.paper = vaskor::PaperGeometry(columns), .contingencyCopies = 2};
    const auto language = vaskor::LanguageOf(vaskor::PrinterProfile{});
    const auto encoded = [&] {
        const vaskor::Result<vaskor::receipt::Job> laidOut = BuildDanfe(path, kind, options);
        return laidOut ? vaskor::Result<std::string>(language->Encode(laidOut.Value()))
                       : vaskor::Result<std::string>(laidOut.Error());
    };
    const vaskor::Result<std::string> job = encoded();
    if (!job) {
        state.SkipWithError(job.Reason().c_str());
        return;
    }
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(encoded());
        spent += std::chrono::steady_clock::now() - start;
    }
    const double wireSeconds = static_cast<double>(job->size()) / kBytesPerSecond;
    const double perJob = spent.count() / static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(ReadNfceDocument(path)->items.size());
    state.counters["bytes"] = static_cast<double>(job->size());
    state.counters["wire_ms"] = wireSeconds * 1000;
    state.counters["of_wire_%"] = perJob / wireSeconds * 100;
}

void Example60Items(benchmark::State& state) {
    danfe(state, NFCE_SAMPLE_60, DanfeKind::Complete, 48);
}
void Synthetic500Items(benchmark::State& state) {
    danfe(state, document500Items(), DanfeKind::Complete, 48);
}
void Synthetic500ItemsAt32Columns(benchmark::State& state) {
    danfe(state, document500Items(), DanfeKind::Complete, 32);
}
void Synthetic500ItemsSummary(benchmark::State& state) {
    danfe(state, document500Items(), DanfeKind::Summary, 48);
}

// The example with attributes added to infNFe and empty items before the totals, under the
// 2 MB cap: before the reader was bounded by the document's size, such a file took
// 53 s before its refusal.
std::string costly(const std::string& attributes, std::size_t items) {
    std::string xml = ReadFile(NFCE_SAMPLE_60);
    xml.insert(xml.find(' ', xml.find("<infNFe ")), attributes);
    std::string dets;
    for (std::size_t i = 0; i < items; ++i) {
        dets += "<det/>";
    }
    xml.insert(xml.find("<total>"), dets);
    return xml;
}

void refused(benchmark::State& state, const std::string& xml) {
    const vaskor::Result<NfceDocument> first = ParseNfceDocument(xml);
    if (first) {
        state.SkipWithError("the file was read");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseNfceDocument(xml));
    }
    state.SetLabel(first.Reason());
    state.counters["MB"] = static_cast<double>(xml.size()) / (1024 * 1024);
}

void Refused190000RepeatedAttributes150000Items(benchmark::State& state) {
    std::string attributes;
    for (int i = 0; i < 190000; ++i) {
        attributes += " a=\"\"";
    }
    refused(state, costly(attributes, 150000));
}
void Refused100000Attributes100000Items(benchmark::State& state) {
    std::string attributes;
    for (int i = 0; i < 100000; ++i) {
        attributes += " a" + std::to_string(i) + "=\"\"";
    }
    refused(state, costly(attributes, 100000));
}

BENCHMARK(Example60Items)->Unit(benchmark::kMillisecond);
BENCHMARK(Synthetic500Items)->Unit(benchmark::kMillisecond);
BENCHMARK(Synthetic500ItemsAt32Columns)->Unit(benchmark::kMillisecond);
BENCHMARK(Synthetic500ItemsSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(Refused190000RepeatedAttributes150000Items)->Unit(benchmark::kMillisecond);
BENCHMARK(Refused100000Attributes100000Items)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
