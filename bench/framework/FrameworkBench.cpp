// The library's own time per call, next to the time its bytes take on a serial wire,
// and what a status reading costs against a responsive and a missing printer.
//
// Counters: bytes = bytes emitted per call; wire_us = their time at 115200 baud (10 bits
// per byte); share_pct = the library's time per call as a percentage of that wire time.

#include "TestPrinters.h"
#include "Vaskor_Declaracoes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using vaskor::test::IniBesideExecutable;
using vaskor::test::TempFolder;

constexpr double kBaud = 115200.0;

struct Operation {
    const char* name;
    std::function<int32_t()> call;
};

const std::string kQrSample(421, 'Q');

const Operation kOperations[] = {
    {"FormattedText",
     [] {
         return Vaskor_EnviaBufferFormatado(
             "Pao de queijo com cafe: R$ 12,50 - promocao ate as 18h", 2, 0, 1, 1, 1);
     }},
    {"FormattedTextAccented",
     [] {
         return Vaskor_EnviaBufferFormatado(
             "A\xC3\xA7\xC3\xBA"
             "car, ma\xC3\xA7\xC3\xA3, p\xC3\xA3o, ca\xC3\xA7\xC3\xA3o, "
             "lim\xC3\xA3o, a\xC3\xA7"
             "a\xC3\xAD, caf\xC3\xA9",
             3, 0, 0, 0, 0);
     }},
    {"PlainLine", [] { return Vaskor_EnviaBuffer("\r\n"); }},
    {"Cut", [] { return Vaskor_AcionaGuilhotina(1); }},
    {"Drawer", [] { return Vaskor_AcionaGaveta(); }},
    {"BarcodeSetup", [] { return Vaskor_ConfiguraCodigoBarras(80, 2, 2, 0, 0); }},
    {"Ean13", [] { return Vaskor_ImprimeCodigoBarrasEAN13("789123456789"); }},
    {"Code128Digits",
     [] {
         return Vaskor_ImprimeCodigoBarrasCODE128("35150812345678000190590000123450001234567890");
     }},
    {"QrCode421", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(49, 4, kQrSample.c_str()); }},
};

void toFile(benchmark::State& state, const Operation& operation) {
    TempFolder folder;
    IniBesideExecutable ini;
    const std::string capture = folder.File("papel.bin");
    ini.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:" + capture + "\n");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (operation.call() != 1) {
            state.SkipWithError("the call failed");
            break;
        }
    }
    const double calls =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double callMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count() /
        calls;
    const double bytes = static_cast<double>(std::filesystem::file_size(capture)) / calls;
    const double wireMicroseconds = bytes * 10.0 / kBaud * 1e6;
    state.counters["bytes"] = bytes;
    state.counters["wire_us"] = wireMicroseconds;
    state.counters["share_pct"] = 100.0 * callMicroseconds / wireMicroseconds;
}

void readAllFour() {
    benchmark::DoNotOptimize(Vaskor_VerificaOnLine());
    benchmark::DoNotOptimize(Vaskor_VerificaFimPapel());
    benchmark::DoNotOptimize(Vaskor_VerificaPoucoPapel());
    benchmark::DoNotOptimize(Vaskor_VerificaEstadoGaveta());
}

void StatusReadingResponsivePrinter(benchmark::State& state) {
    IniBesideExecutable ini;
    vaskor::test::PtyPrinter printer;
    printer.Responder().SetAnswers({0x12, 0x12, ""});
    printer.Start();
    ini.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" + printer.SlavePath() + "\n");
    for (auto _ : state) {
        readAllFour();
    }
    if (Vaskor_VerificaOnLine() != 1) {
        state.SkipWithError("the printer did not answer");
    }
}

void StatusReadingMissingDevice(benchmark::State& state) {
    IniBesideExecutable ini;
    ini.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=/dev/vaskor-sem-impressora\n");
    for (auto _ : state) {
        readAllFour();
    }
}

void StatusReadingMissingTcpPrinter(benchmark::State& state) {
    IniBesideExecutable ini;
    ini.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=tcp://127.0.0.1:1\n");
    for (auto _ : state) {
        readAllFour();
    }
}

} // namespace

int main(int argc, char** argv) {
    for (const Operation& operation : kOperations) {
        benchmark::RegisterBenchmark(
            (std::string("ToFile/") + operation.name).c_str(),
            [&operation](benchmark::State& state) { toFile(state, operation); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("StatusReading/ResponsivePty", StatusReadingResponsivePrinter)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StatusReading/MissingDevice", StatusReadingMissingDevice)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StatusReading/RefusedTcp", StatusReadingMissingTcpPrinter)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
