// SPDX-License-Identifier: MIT
// The library's time per call, next to the time its bytes take on a serial wire, and what
// a status reading costs against a responsive and a missing printer.
//
// ToFile/*: the whole call through the C entry point, to an arquivo: capture, so every
// call also opens, writes and closes the file. Library/*: the same operation on the core
// over a port in memory, with the settings file looked at (one stat) as at every call:
// the library's own time, without the port's input and output.
//
// Counters: bytes = bytes emitted per call; wire_us = their time at 115200 baud (10 bits per
// byte); share_pct = the call's wall time as a percentage of that wire time; cpu_share_pct =
// the same with the calling thread's CPU time, which other programs on the machine do not
// inflate.
//
// Wire/TillReceipt/*: a receipt of 66 calls (a line each, as a till program prints) to a
// printer that takes the bytes at 115200 baud (PacedPrinter), over a pseudo-terminal and
// over TCP; the time from the first call until the last byte left the wire, against the
// wire time of the receipt's bytes (share_pct: the goal is 105 or less). calls_pct: when
// the last call returned. EachCallOpensThePort: with TempoPortaAberta=0. A pseudo-terminal
// reports no output queue, and a loopback connection takes a line into the printer's
// buffer at once, so the calls run ahead of the wire there: a UART's queue, which a call
// waits to empty, has no stand-in on this machine.
// Port/*: one line to a printer that takes it at once, the port kept or opened for the
// call: what a call costs beyond its bytes' time, which a serial line's 16-byte FIFO cannot
// hide.
//
// The library the calls reach is the one the loader finds: LD_LIBRARY_PATH=FOLDER runs the
// same cases against another build of it, side by side.

#include "Vaskor_Declaracoes.h"
#include "bench/framework/PacedPrinter.h"
#include "framework/ports/MemoryPrinter.h"
#include "framework/session/PrinterSession.h"
#include "framework/settings/SettingsFile.h"
#include "tests/common/TestFiles.h"
#include "tests/framework/printers/TestPrinters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using vaskor::PrinterSession;
using vaskor::Symbology;
using vaskor::test::IniBesideExecutable;
using vaskor::test::TemporaryFolder;

constexpr double kBaud = 115200.0;

const std::string kQrSample(421, 'Q');
const char* const kText = "Pao de queijo com cafe: R$ 12,50 - promocao ate as 18h";
const char* const kAccented = "A\xC3\xA7\xC3\xBA"
                              "car, ma\xC3\xA7\xC3\xA3, p\xC3\xA3o, ca\xC3\xA7\xC3\xA3o, "
                              "lim\xC3\xA3o, a\xC3\xA7"
                              "a\xC3\xAD, caf\xC3\xA9";
const char* const kKey = "35150812345678000190590000123450001234567890";

// One operation, through the C entry point and on the core.
struct Operation {
    const char* name;
    std::function<int32_t()> entryPoint;
    std::function<bool(PrinterSession&)> core;
};

const Operation kOperations[] = {
    {"FormattedText", [] { return Vaskor_EnviaBufferFormatado(kText, 2, 0, 1, 1, 1); },
     [](PrinterSession& s) { return s.SendFormatted(kText, 2, 1, 1, 1).Ok(); }},
    {"FormattedTextAccented", [] { return Vaskor_EnviaBufferFormatado(kAccented, 3, 0, 0, 0, 0); },
     [](PrinterSession& s) { return s.SendFormatted(kAccented, 3, 0, 0, 0).Ok(); }},
    {"PlainLine", [] { return Vaskor_EnviaBuffer("\r\n"); },
     [](PrinterSession& s) { return s.SendText("\r\n").Ok(); }},
    {"Cut", [] { return Vaskor_AcionaGuilhotina(1); },
     [](PrinterSession& s) { return s.Cut(1).Ok(); }},
    {"Drawer", [] { return Vaskor_AcionaGaveta(); },
     [](PrinterSession& s) { return s.OpenDrawer().Ok(); }},
    {"BarcodeSetup", [] { return Vaskor_ConfiguraCodigoBarras(80, 2, 2, 0, 0); },
     [](PrinterSession& s) { return s.ConfigureBarcode(80, 2, 2, 0).Ok(); }},
    {"Ean13", [] { return Vaskor_ImprimeCodigoBarrasEAN13("789123456789"); },
     [](PrinterSession& s) { return s.PrintBarcode(Symbology::Ean13, "789123456789").Ok(); }},
    {"Code128Digits", [] { return Vaskor_ImprimeCodigoBarrasCODE128(kKey); },
     [](PrinterSession& s) { return s.PrintBarcode(Symbology::Code128, kKey).Ok(); }},
    {"QrCode421", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(49, 4, kQrSample.c_str()); },
     [](PrinterSession& s) { return s.PrintQrCode(49, 4, kQrSample).Ok(); }},
};

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Runs the call as long as the benchmark asks and sets the counters from the bytes it sent.
template <typename Call, typename BytesSent>
void measure(benchmark::State& state, Call call, BytesSent bytesSent) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMicroseconds();
    for (auto _ : state) {
        if (!call()) {
            state.SkipWithError("the call failed");
            return;
        }
    }
    const double calls =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double wallMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count() /
        calls;
    const double cpuMicroseconds = (threadCpuMicroseconds() - cpuStart) / calls;
    const double bytes = static_cast<double>(bytesSent()) / calls;
    const double wireMicroseconds = bytes * 10.0 / kBaud * 1e6;
    state.counters["bytes"] = bytes;
    state.counters["wire_us"] = wireMicroseconds;
    state.counters["share_pct"] = 100.0 * wallMicroseconds / wireMicroseconds;
    state.counters["cpu_share_pct"] = 100.0 * cpuMicroseconds / wireMicroseconds;
}

// A settings file that has settled: one a call only looks at, as in use.
void writeSettled(const IniBesideExecutable& ini, const std::string& content) {
    ini.Write(content);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void toFile(benchmark::State& state, const Operation& operation) {
    TemporaryFolder folder;
    IniBesideExecutable ini;
    const std::string capture = folder.File("papel.bin");
    writeSettled(ini, "[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:" + capture + "\n");
    measure(
        state, [&] { return operation.entryPoint() == 1; },
        [&] { return std::filesystem::file_size(capture); });
}

void onTheCore(benchmark::State& state, const Operation& operation) {
    IniBesideExecutable ini;
    writeSettled(ini, "[Sistema]\nPorta=COM1\n[Portas]\nCOM1=/dev/memoria\n");
    vaskor::SettingsFile settings({ini.Path()});
    vaskor::MemoryPrinter printer;
    PrinterSession session([&] { return settings.Load(); }, printer.Opener());
    // As toFile's calls find it after BarcodeSetup.
    if (!session.ConfigureBarcode(80, 2, 2, 0)) {
        state.SkipWithError("the printer in memory took no setup");
        return;
    }
    printer.ClearWritten();
    measure(
        state, [&] { return operation.core(session); }, [&] { return printer.Written().size(); });
}

// The part of every call that looks at the settings file: one stat while it is unchanged.
void SettingsLookup(benchmark::State& state) {
    IniBesideExecutable ini;
    writeSettled(ini, "[Sistema]\nPorta=COM1\n[Portas]\nCOM1=/dev/memoria\n");
    vaskor::SettingsFile settings({ini.Path()});
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.Load());
    }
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

// ---- At the wire ---------------------------------------------------------------

using vaskor::bench::PacedPrinter;

constexpr int kWireBaud = 115200;

// A till's receipt, a call a line: 66 calls, the cut and the drawer last.
std::vector<std::function<int32_t()>> tillReceipt() {
    static const std::string rule(48, '-');
    static const std::vector<std::string> items = [] {
        std::vector<std::string> lines;
        for (int n = 1; n <= 56; ++n) {
            char line[64];
            std::snprintf(line, sizeof line, "%03d Produto de teste numero %02d   1 UN x %5.2f\n",
                          n, n, 1.5 + n);
            lines.emplace_back(line);
        }
        return lines;
    }();
    std::vector<std::function<int32_t()>> calls = {
        [] { return Vaskor_EnviaBufferFormatado("MERCADO EXEMPLO\n", 2, 0, 0, 1, 1); },
        [] { return Vaskor_EnviaBufferFormatado("Rua das Flores, 123 - Centro\n", 2, 0, 0, 0, 0); },
        [] { return Vaskor_EnviaBuffer("CNPJ 12.345.678/0001-90\n"); },
        [] { return Vaskor_EnviaBuffer((rule + "\n").c_str()); },
    };
    for (const std::string& item : items) {
        calls.emplace_back([&item] { return Vaskor_EnviaBuffer(item.c_str()); });
    }
    calls.emplace_back([] { return Vaskor_EnviaBuffer((rule + "\n").c_str()); });
    calls.emplace_back(
        [] { return Vaskor_EnviaBufferFormatado("TOTAL R$ 1.680,00\n", 2, 0, 0, 1, 1); });
    calls.emplace_back(
        [] { return Vaskor_EnviaBuffer("Dinheiro R$ 1.700,00   Troco R$ 20,00\n"); });
    calls.emplace_back([] { return Vaskor_EnviaBuffer("Obrigado pela preferencia!\n\n\n"); });
    calls.emplace_back([] { return Vaskor_AcionaGuilhotina(1); });
    calls.emplace_back([] { return Vaskor_AcionaGaveta(); });
    return calls;
}

bool printReceipt(const std::vector<std::function<int32_t()>>& calls) {
    return std::ranges::all_of(calls, [](const auto& call) { return call() == 1; });
}

std::string portSettings(const PacedPrinter& printer, const std::string& extra) {
    return "[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" + printer.PortValue() +
           "\n[Serial]\nVelocidade=" + std::to_string(kWireBaud) + "\n[Impressora]\n" + extra;
}

void TillReceipt(benchmark::State& state, PacedPrinter::Line line, const std::string& extra) {
    using namespace std::chrono;
    PacedPrinter printer(line, kWireBaud);
    IniBesideExecutable ini;
    writeSettled(ini, portSettings(printer, extra));
    const auto calls = tillReceipt();
    // A first receipt counts the bytes of one.
    if (!printReceipt(calls)) {
        state.SkipWithError("a call failed");
        return;
    }
    const std::size_t bytes = printer.WaitUntilQuiet(milliseconds(300));
    const duration<double> wire(double(bytes) * 10.0 / kWireBaud);
    std::size_t expected = bytes;
    duration<double> whole{}, returned{};
    for (auto _ : state) {
        const auto start = steady_clock::now();
        if (!printReceipt(calls)) {
            state.SkipWithError("a call failed");
            return;
        }
        const auto callsDone = steady_clock::now();
        expected += bytes;
        const auto left = printer.WaitFor(expected, seconds(30));
        if (left == steady_clock::time_point{}) {
            state.SkipWithError("the printer did not get the whole receipt");
            return;
        }
        const auto end = std::max(left, callsDone);
        state.SetIterationTime(duration<double>(end - start).count());
        whole += end - start;
        returned += callsDone - start;
        std::this_thread::sleep_until(end); // the wire is idle again before the next receipt
    }
    const double iterations = double(state.iterations());
    state.counters["calls"] = double(calls.size());
    state.counters["bytes"] = double(bytes);
    state.counters["wire_ms"] = wire.count() * 1e3;
    state.counters["share_pct"] = 100.0 * whole.count() / iterations / wire.count();
    state.counters["calls_pct"] = 100.0 * returned.count() / iterations / wire.count();
}

// A printer that takes a line at once (a wire a thousand times faster): what the call
// itself costs, port included.
void OneLine(benchmark::State& state, PacedPrinter::Line line, const std::string& extra) {
    PacedPrinter printer(line, kWireBaud * 1000);
    IniBesideExecutable ini;
    writeSettled(ini, portSettings(printer, extra));
    for (auto _ : state) {
        if (Vaskor_EnviaBuffer("Obrigado pela preferencia!\n") != 1) {
            state.SkipWithError("the call failed");
            return;
        }
    }
}

void registerAtTheWire() {
    const std::pair<const char*, PacedPrinter::Line> lines[] = {
        {"Pty", PacedPrinter::Line::PseudoTerminal}, {"Tcp", PacedPrinter::Line::Network}};
    const std::pair<const char*, std::string> keeping[] = {
        {"", ""}, {"/EachCallOpensThePort", "TempoPortaAberta=0\n"}};
    for (const auto& [lineName, line] : lines) {
        for (const auto& [keepingName, extra] : keeping) {
            benchmark::RegisterBenchmark(
                (std::string("Wire/TillReceipt/") + lineName + keepingName).c_str(),
                [line, extra](benchmark::State& state) { TillReceipt(state, line, extra); })
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                (std::string("Port/OneLine/") + lineName + keepingName).c_str(),
                [line, extra](benchmark::State& state) { OneLine(state, line, extra); })
                ->Unit(benchmark::kMicrosecond);
        }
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
    for (const Operation& operation : kOperations) {
        benchmark::RegisterBenchmark(
            (std::string("Library/") + operation.name).c_str(),
            [&operation](benchmark::State& state) { onTheCore(state, operation); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Library/SettingsLookup", SettingsLookup)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("StatusReading/ResponsivePty", StatusReadingResponsivePrinter)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StatusReading/MissingDevice", StatusReadingMissingDevice)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StatusReading/RefusedTcp", StatusReadingMissingTcpPrinter)
        ->Unit(benchmark::kMillisecond);
    registerAtTheWire();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
