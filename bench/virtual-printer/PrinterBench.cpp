// SPDX-License-Identifier: MIT
// How fast the virtual printer turns a whole receipt into paper, and how much memory a
// receipt holds. The receipt is the driver library's own CF-e-SAT extract of 31 items
// (text in several sizes, a Code 128 of the key, a QR Code, a cut). Goal: under 50 ms
// per receipt. The parser alone is measured over streams handed over in slices of
// different sizes.

#include "framework/fiscal/sat/SatExtract.h"
#include "framework/settings/PrinterLanguages.h"
#include "tools/virtual-printer/paper/PaperRenderer.h"
#include "tools/virtual-printer/paper/ReceiptWriter.h"
#include "tools/virtual-printer/parser/EscPosParser.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace vaskor::vp;

const std::string& SatReceiptBytes() {
    static const std::string bytes = [] {
        const auto extract = vaskor::sat::BuildExtract(
            SAT_SAMPLE_31, vaskor::sat::ExtractKind::Complete, vaskor::PaperGeometry(48));
        if (!extract) {
            std::fprintf(stderr, "cannot build the sample receipt: %s\n", extract.Reason().c_str());
            std::exit(1);
        }
        return vaskor::LanguageOf(vaskor::PrinterProfile{})->Encode(extract.Value());
    }();
    return bytes;
}

// Parses and prints one whole receipt; returns it as cut.
Receipt PrintReceipt(PaperRenderer& renderer, const std::string& bytes) {
    Receipt cut;
    renderer.onReceiptCut = [&](Receipt receipt) { cut = std::move(receipt); };
    EscPosParser parser([&](const Command& command, std::string_view raw) {
        renderer.RecordRaw(raw);
        renderer.Print(command);
    });
    parser.Feed(bytes);
    return cut;
}

std::size_t BandBytes(const Receipt& receipt) {
    std::size_t total = 0;
    for (const QImage& band : receipt.bands) {
        total += std::size_t(band.sizeInBytes());
    }
    return total;
}

void ReportPerReceipt(benchmark::State& state, const Receipt& last) {
    state.counters["receipts/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["height_dots"] = last.height;
    state.counters["paper_KiB"] = double(BandBytes(last)) / 1024;
    state.counters["raw_KiB"] = double(last.raw.size()) / 1024;
}

// Bytes to paper bands, as the printer does while the data arrives.
void BM_PrintSatReceipt(benchmark::State& state) {
    PaperRenderer renderer; // one printer, many receipts: its glyph cache stays warm
    Receipt last;
    for (auto _ : state) {
        last = PrintReceipt(renderer, SatReceiptBytes());
        benchmark::DoNotOptimize(last.height);
    }
    ReportPerReceipt(state, last);
}
BENCHMARK(BM_PrintSatReceipt)->Unit(benchmark::kMillisecond);

// The same, plus the whole picture and its PNG: what saving a receipt costs in all.
void BM_PrintAndSaveSatReceipt(benchmark::State& state) {
    PaperRenderer renderer;
    Receipt last;
    qsizetype pngBytes = 0;
    for (auto _ : state) {
        last = PrintReceipt(renderer, SatReceiptBytes());
        pngBytes = EncodePng(last.ToImage()).size();
    }
    ReportPerReceipt(state, last);
    state.counters["png_KiB"] = double(pngBytes) / 1024;
}
BENCHMARK(BM_PrintAndSaveSatReceipt)->Unit(benchmark::kMillisecond);

// The parser alone over 1 MiB, handed over whole or in slices of state.range(0) bytes.
// Its cost must not depend on the slicing; the barcode that never ends is the stream
// that once made it grow with the square of the length.
void FeedInSlices(benchmark::State& state, const std::string& stream) {
    const auto slice = std::size_t(state.range(0));
    std::size_t commands = 0;
    for (auto _ : state) {
        EscPosParser parser([&](const Command&, std::string_view) { ++commands; });
        for (std::size_t at = 0; at < stream.size(); at += slice) {
            parser.Feed(std::string_view(stream).substr(at, slice));
        }
        benchmark::DoNotOptimize(parser.PartialBytes());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

void BM_ParseUnendedBarcode(benchmark::State& state) {
    static const std::string stream = std::string("\x1Dk\0", 3) + std::string(1 << 20, 'A');
    FeedInSlices(state, stream);
}
BENCHMARK(BM_ParseUnendedBarcode)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_ParseSatReceipts(benchmark::State& state) {
    static const std::string stream = [] {
        std::string bytes;
        while (bytes.size() < (1 << 20)) {
            bytes += SatReceiptBytes();
        }
        return bytes;
    }();
    FeedInSlices(state, stream);
}
BENCHMARK(BM_ParseSatReceipts)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv); // fonts need it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
