#pragma once
// The extract as a list of printed elements, independent of the printer language:
// text lines already fitted to the paper, the key's Code 128 symbols and the QR Code.
// A plain-text view shows it the way the paper will.

#include "SatDocument.h"
#include "SatExtract.h"

#include <string>
#include <variant>
#include <vector>

namespace vaskor::sat {

enum class Fonte { A, B }; // B is the narrow font: four columns where A has three
enum class Alinhamento { Esquerda, Centro };

struct LinhaTexto {
    std::string texto; // UTF-8, at most the font's column count
    bool negrito = false;
    Fonte fonte = Fonte::A;
    Alinhamento alinhamento = Alinhamento::Esquerda;
};

// Code 128 set C, centred, without human-readable text.
struct CodigoBarras {
    std::string digitos; // an even count
    int larguraModulo = 2;
    int altura = 50; // dots
};

// Model 2, centred.
struct CodigoQr {
    std::string conteudo;
    int tamanhoModulo = 4;
    char nivelCorrecao = 'M';
};

using Elemento = std::variant<LinhaTexto, CodigoBarras, CodigoQr>;

struct Layout {
    int colunas = 48; // font A
    std::vector<Elemento> elementos;
};

int ColunasFonte(int colunas, Fonte fonte);
int LarguraEmPontos(int colunas); // 12 dots per font A column at 203 dpi

Layout MontaLayout(const SatDocument& documento, Extrato tipo, int colunas);

// key|dEmi hEmi|vCFe|consumer document|assinaturaQRCODE
std::string ConteudoQrCode(const SatDocument& documento);

// Empty when every line and symbol fits the paper; otherwise what does not.
std::string ProblemaDeLargura(const Layout& layout);

// One line per element. A three-character gutter marks the style ("N" bold, "B" font B)
// before a '|'; text is placed as on paper (centred lines padded on the left); the
// symbols show as "[Code 128 C] digits" and "[QR Code M 4] payload".
std::string VisaoTexto(const Layout& layout);

} // namespace vaskor::sat
