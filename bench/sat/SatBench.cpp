// Time to read and lay out a CF-e-SAT extract, and the bytes it takes on the wire.
// Goal: under 5 ms for 500 items. Figures are printed, not asserted:
//   build/bin/sat_bench
// Most of a 500-item run is the parse tree's memory. Where page faults are dear (some
// virtual machines) glibc handing that memory back after every iteration dominates;
//   MALLOC_TRIM_THRESHOLD_=268435456 MALLOC_MMAP_THRESHOLD_=268435456 build/bin/sat_bench
// shows the work itself.
#include "SatDocument.h"
#include "SatEncoder.h"
#include "SatExtract.h"
#include "SatLayout.h"
#include "SatText.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace vaskor::sat;

std::string LeArquivo(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    std::ostringstream conteudo;
    conteudo << arquivo.rdbuf();
    return conteudo.str();
}

// The fixture's last item repeated up to 500 items, written once to a temporary file.
const std::string& Documento500Itens() {
    static const std::string caminho = [] {
        std::string xml = LeArquivo(SAT_FIXTURE);
        const size_t inicio = xml.find("<det nItem=\"3\">");
        const size_t fim = xml.find("<total>");
        const std::string item = xml.substr(inicio, fim - inicio);
        std::string itens;
        for (int n = 3; n <= 500; ++n) {
            std::string copia = item;
            copia.replace(copia.find("\"3\""), 3, "\"" + std::to_string(n) + "\"");
            itens += copia;
        }
        xml.replace(inicio, fim - inicio, itens);
        const std::string destino =
            (std::filesystem::temp_directory_path() / "sat-bench-500-itens.xml").string();
        std::ofstream(destino, std::ios::binary) << xml;
        return destino;
    }();
    return caminho;
}

// Bytes of printable content (text, barcode data, QR payload) against the whole receipt:
// the difference is what the commands cost.
void ContaBytes(benchmark::State& estado, const std::string& caminho, Extrato tipo) {
    const Leitura leitura = LeDocumentoSat(caminho);
    if (!leitura.documento) {
        return;
    }
    const Layout layout = MontaLayout(*leitura.documento, tipo, 48);
    size_t conteudo = 0;
    for (const Elemento& elemento : layout.elementos) {
        if (const auto* linha = std::get_if<LinhaTexto>(&elemento)) {
            conteudo += Largura(linha->texto) + 1; // one byte per character
        } else if (const auto* barras = std::get_if<CodigoBarras>(&elemento)) {
            conteudo += barras->digitos.size() / 2;
        } else if (const auto* qr = std::get_if<CodigoQr>(&elemento)) {
            conteudo += qr->conteudo.size();
        }
    }
    const size_t total = CodificaEscPos(layout).size();
    estado.counters["itens"] = static_cast<double>(leitura.documento->itens.size());
    estado.counters["bytes"] = static_cast<double>(total);
    estado.counters["comandos"] = static_cast<double>(total - conteudo);
}

void LeEMonta(benchmark::State& estado, const std::string& caminho, Extrato tipo) {
    if (!std::filesystem::exists(caminho)) {
        estado.SkipWithError(("ausente: " + caminho).c_str());
        return;
    }
    for (auto _ : estado) {
        const Leitura leitura = LeDocumentoSat(caminho);
        benchmark::DoNotOptimize(MontaLayout(*leitura.documento, tipo, 48));
    }
    ContaBytes(estado, caminho, tipo);
}

void ExtratoInteiro(benchmark::State& estado, const std::string& caminho, Extrato tipo) {
    if (!std::filesystem::exists(caminho)) {
        estado.SkipWithError(("ausente: " + caminho).c_str());
        return;
    }
    for (auto _ : estado) {
        benchmark::DoNotOptimize(MontaExtrato(caminho, tipo, 48));
    }
    ContaBytes(estado, caminho, tipo);
}

void Amostra31Itens(benchmark::State& estado) {
    LeEMonta(estado, SAT_SAMPLE_31, Extrato::Completo);
}
void Sintetico500Itens(benchmark::State& estado) {
    LeEMonta(estado, Documento500Itens(), Extrato::Completo);
}
void Sintetico500ItensResumido(benchmark::State& estado) {
    LeEMonta(estado, Documento500Itens(), Extrato::Resumido);
}
void Amostra31ItensComBytes(benchmark::State& estado) {
    ExtratoInteiro(estado, SAT_SAMPLE_31, Extrato::Completo);
}
void Sintetico500ItensComBytes(benchmark::State& estado) {
    ExtratoInteiro(estado, Documento500Itens(), Extrato::Completo);
}

BENCHMARK(Amostra31Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sintetico500Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sintetico500ItensResumido)->Unit(benchmark::kMicrosecond);
BENCHMARK(Amostra31ItensComBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sintetico500ItensComBytes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
