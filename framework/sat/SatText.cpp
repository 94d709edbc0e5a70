/*
 * Fits UTF-8 text to lines of a given number of columns, counting characters rather than bytes.
 * Quebra is the core: it breaks at spaces where it can and splits a word where it must. Agrupa,
 * AlinhaDireita and EsquerdaDireita build on it and rely on what it guarantees: at least one line
 * returned, and none wider than largura.
 */
#include "SatText.h"

namespace vaskor::sat {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte opens a character. "ã" is two
// bytes, and only the first counts as a column.
bool InicioDeCaractere(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Byte offset where column `coluna` starts (or the end of the text).
size_t DeslocamentoDaColuna(std::string_view texto, size_t coluna) {
    size_t colunas = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        // The count grows only at the start of a character, so the offset found never falls inside
        // one: column 1 of "ção" is byte 2.
        if (InicioDeCaractere(texto[i]) && colunas++ == coluna) {
            return i;
        }
    }
    return texto.size();
}

std::string_view SemEspacosNaDireita(std::string_view texto) {
    const size_t fim = texto.find_last_not_of(' ');
    return fim == std::string_view::npos ? std::string_view{} : texto.substr(0, fim + 1);
}

std::string_view SemEspacosNaEsquerda(std::string_view texto) {
    const size_t inicio = texto.find_first_not_of(' ');
    return inicio == std::string_view::npos ? std::string_view{} : texto.substr(inicio);
}

// The byte offset of the space where a too-long text breaks: the last space within
// the line that has something printable before it, or npos when a word must be split.
size_t PontoDeQuebra(std::string_view texto, size_t largura) {
    const size_t limite = DeslocamentoDaColuna(texto, largura);
    const size_t primeiroVisivel = texto.find_first_not_of(' ');
    // The search includes the byte at limite: in "abc def" with width 3 that is the space itself,
    // so "abc" fills its line exactly.
    const size_t espaco = texto.rfind(' ', limite);
    if (espaco == std::string_view::npos || espaco <= primeiroVisivel) {
        return std::string_view::npos;
    }
    return espaco;
}

} // namespace

size_t Largura(std::string_view texto) {
    size_t colunas = 0;
    for (char c : texto) {
        colunas += InicioDeCaractere(c);
    }
    return colunas;
}

// largura must be at least 1; with 0 the cut would take no bytes and the loop would not end.
std::vector<std::string> Quebra(std::string_view texto, size_t largura) {
    std::vector<std::string> linhas;
    texto = SemEspacosNaDireita(texto);
    // Wider than a line when something starts after its last column; measuring only that
    // far keeps a huge unbroken text linear.
    while (DeslocamentoDaColuna(texto, largura) < texto.size()) {
        const size_t espaco = PontoDeQuebra(texto, largura);
        if (espaco == std::string_view::npos) {
            const size_t corte = DeslocamentoDaColuna(texto, largura);
            linhas.emplace_back(texto.substr(0, corte));
            texto = texto.substr(corte);
        } else {
            linhas.emplace_back(SemEspacosNaDireita(texto.substr(0, espaco)));
            texto = SemEspacosNaEsquerda(texto.substr(espaco));
        }
    }
    if (!texto.empty() || linhas.empty()) {
        linhas.emplace_back(texto);
    }
    return linhas;
}

std::vector<std::string> Agrupa(const std::vector<std::string>& partes, std::string_view separador,
                                size_t largura) {
    std::vector<std::string> linhas;
    std::string atual;
    for (const std::string& parte : partes) {
        if (!atual.empty() && Largura(atual) + Largura(separador) + Largura(parte) <= largura) {
            atual += std::string(separador) + parte;
            continue;
        }
        if (!atual.empty()) {
            linhas.push_back(atual);
        }
        std::vector<std::string> pedacos = Quebra(parte, largura);
        // The last piece stays open so that the next parts can join it; only the earlier pieces
        // are final.
        atual = pedacos.back();
        pedacos.pop_back();
        linhas.insert(linhas.end(), pedacos.begin(), pedacos.end());
    }
    if (!atual.empty()) {
        linhas.push_back(atual);
    }
    return linhas;
}

std::vector<std::string> EsquerdaDireita(std::string_view esquerda, std::string_view direita,
                                         size_t largura) {
    std::vector<std::string> linhas = Quebra(esquerda, largura);
    const size_t ocupado = Largura(linhas.back());
    const size_t valor = Largura(direita);
    // At least one space must part label and value. "TOTAL R$" and "1.528,00" take 8 columns each,
    // so a width of 48 leaves 32 spaces between. Otherwise the value goes right-aligned below.
    if (ocupado + 1 + valor <= largura) {
        linhas.back() += std::string(largura - ocupado - valor, ' ') + std::string(direita);
        return linhas;
    }
    for (std::string& linha : AlinhaDireita(direita, largura)) {
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

std::vector<std::string> AlinhaDireita(std::string_view texto, size_t largura) {
    std::vector<std::string> linhas = Quebra(texto, largura);
    for (std::string& linha : linhas) {
        // The difference cannot go below zero, as Quebra returns no line wider than largura.
        linha.insert(0, largura - Largura(linha), ' ');
    }
    return linhas;
}

} // namespace vaskor::sat
