// SPDX-License-Identifier: MIT
// A ReceiptLine document read, laid out and encoded as one ESC/POS job for 80 mm paper (48
// columns, 576 dots, the epson profile): a 60-line receipt with a logo and a QR Code, and a
// 1,000-line report in a ruled table. Each run reports the job's bytes and their time on a
// 115200 baud serial line (10 bits a byte), which the CPU time is to be well under.

#include "framework/receiptline/ReceiptLineLayout.h"
#include "framework/settings/PrinterLanguages.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

constexpr double kBitsPerSecond = 115200.0;

std::string readDocument(const std::string& name) {
    std::ifstream in(std::string(MARKUP_BENCH_DIR) + "/" + name, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + name);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void encodeDocument(benchmark::State& state, const std::string& name) {
    const std::string document = readDocument(name);
    const vaskor::PaperGeometry paper(48, 576);
    const auto language = vaskor::LanguageOf(vaskor::PrinterProfile{});
    size_t bytes = 0;
    for (auto _ : state) {
        auto receipt =
            vaskor::receiptline::ReceiptOf(document, paper, language->DotsPerPictureRow(), false);
        if (!receipt) {
            state.SkipWithError(receipt.Reason().c_str());
            return;
        }
        bytes = language->Encode({{std::move(receipt->layout)}}).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
    state.counters["wire_ms"] = double(bytes) * 10.0 / kBitsPerSecond * 1000.0;
}

void Receipt60Lines(benchmark::State& state) {
    encodeDocument(state, "receipt-60-lines.receipt");
}
void Report1000Lines(benchmark::State& state) {
    encodeDocument(state, "report-1000-lines.receipt");
}

} // namespace

BENCHMARK(Receipt60Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(Report1000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
