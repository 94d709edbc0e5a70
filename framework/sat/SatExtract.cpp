/*
 * Runs the extract from XML file to printer bytes: check the column count, read the document, lay
 * it out, check the widths, encode. A failing step returns at once through Recusa with ok false,
 * no bytes and a reason, so bytes exist only for a layout that passed the checks.
 */
#include "SatExtract.h"

#include "SatDocument.h"
#include "SatEncoder.h"
#include "SatLayout.h"

namespace vaskor::sat {

namespace {

constexpr size_t maximoMensagem = 200;

Resultado Recusa(std::string mensagem) {
    // The limit counts bytes, not characters, so an accented letter in UTF-8 uses up two.
    if (mensagem.size() > maximoMensagem) {
        mensagem.resize(maximoMensagem);
    }
    return {false, {}, std::move(mensagem)};
}

std::string Descricao(const SatDocument& doc, Extrato tipo) {
    // A cancellation has one form of extract, so tipo plays no part in its text.
    if (doc.cancelamento) {
        return "Extrato do cancelamento do CF-e " + doc.numeroCfe;
    }
    return std::string(tipo == Extrato::Completo ? "Extrato completo" : "Extrato resumido") +
           " do CF-e " + doc.numeroCfe;
}

} // namespace

Resultado MontaExtrato(const std::string& caminhoXml, Extrato tipo, int colunas) {
    if (colunas != 48 && colunas != 42 && colunas != 32) {
        return Recusa("Colunas " + std::to_string(colunas) +
                      " nao suportado para o extrato SAT; use 48, 42 ou 32");
    }
    const Leitura leitura = LeDocumentoSat(caminhoXml);
    if (!leitura.documento) {
        return Recusa(leitura.erro);
    }
    const Layout layout = MontaLayout(*leitura.documento, tipo, colunas);
    // The layout fits lines by construction; this guards the paper against a slip
    // before a single byte leaves.
    if (const std::string problema = ProblemaDeLargura(layout); !problema.empty()) {
        return Recusa(problema + "; nada foi enviado");
    }
    return {true, CodificaEscPos(layout), Descricao(*leitura.documento, tipo) + " montado"};
}

} // namespace vaskor::sat
