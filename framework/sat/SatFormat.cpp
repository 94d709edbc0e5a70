/*
 * Reads decimal amounts from text into scaled integers and writes amounts, documents, dates and
 * keys in their printed form. LeDecimal answers malformed text with nullopt, while the formatting
 * functions do not check their input. Partes splits an amount for both amount formats, and Mascara
 * serves the documents, the series and the date.
 */
#include "SatFormat.h"

#include "Digits.h"

#include <algorithm>

namespace vaskor::sat {

namespace {

constexpr size_t maxDigitosInteiros = 13;

int64_t Potencia10(int expoente) {
    int64_t resultado = 1;
    for (int i = 0; i < expoente; ++i) {
        resultado *= 10;
    }
    return resultado;
}

std::string AgrupaMilhares(std::string_view inteiros) {
    std::string resultado;
    for (size_t i = 0; i < inteiros.size(); ++i) {
        // A point goes in whenever the digits still to write are a multiple of three: in "1528"
        // three remain at i = 1, giving "1.528".
        if (i > 0 && (inteiros.size() - i) % 3 == 0) {
            resultado += '.';
        }
        resultado += inteiros[i];
    }
    return resultado;
}

// Splits a non-negative scaled value into its integer and decimal digit strings.
std::pair<std::string, std::string> Partes(Decimal valor) {
    const int64_t escala = Potencia10(valor.casas);
    std::string decimais = std::to_string(valor.unidades % escala);
    // The remainder loses its leading zeros: {152805, 2} leaves 5, which is padded back to "05".
    decimais.insert(0, static_cast<size_t>(valor.casas) - decimais.size(), '0');
    return {std::to_string(valor.unidades / escala), decimais};
}

std::string Mascara(std::string_view digitos, std::string_view mascara) {
    std::string resultado;
    size_t proximo = 0;
    for (char c : mascara) {
        // When the digits run out, the remaining '#' stay in the result; digits beyond the mask
        // are dropped.
        resultado += (c == '#' && proximo < digitos.size()) ? digitos[proximo++] : c;
    }
    return resultado;
}

} // namespace

std::optional<Decimal> LeDecimal(std::string_view texto, int minCasas, int maxCasas) {
    const size_t ponto = texto.find('.');
    if (ponto == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view inteiros = texto.substr(0, ponto);
    const std::string_view decimais = texto.substr(ponto + 1);
    const int casas = static_cast<int>(decimais.size());
    if (!AllDigits(inteiros) || inteiros.size() > maxDigitosInteiros || !AllDigits(decimais) ||
        casas < minCasas || casas > maxCasas) {
        return std::nullopt;
    }
    int64_t unidades = 0;
    for (char c : std::string(inteiros) + std::string(decimais)) {
        unidades = unidades * 10 + (c - '0');
    }
    return Decimal{unidades, casas};
}

Decimal Soma(Decimal a, Decimal b) {
    return {a.unidades + b.unidades, a.casas};
}

std::string FormataValor(Decimal valor) {
    const auto [inteiros, decimais] = Partes(valor);
    return AgrupaMilhares(inteiros) + (decimais.empty() ? "" : "," + decimais);
}

std::string FormataQuantidade(Decimal quantidade) {
    auto [inteiros, decimais] = Partes(quantidade);
    // For "2500" this leaves "25". For "0000" the search returns npos, and npos + 1 wraps to 0, so
    // everything is erased and the comma goes too.
    decimais.erase(decimais.find_last_not_of('0') + 1);
    return AgrupaMilhares(inteiros) + (decimais.empty() ? "" : "," + decimais);
}

std::string FormataCpf(std::string_view digitos) {
    return Mascara(digitos, "###.###.###-##");
}
std::string FormataCnpj(std::string_view digitos) {
    return Mascara(digitos, "##.###.###/####-##");
}
std::string FormataCep(std::string_view digitos) {
    return Mascara(digitos, "#####-###");
}
std::string FormataSerie(std::string_view digitos) {
    return Mascara(digitos, "###.###.###");
}

std::string FormataDataHora(std::string_view data, std::string_view hora) {
    // The date is turned to day, month, year first, because Mascara fills its places strictly from
    // left to right. A data of fewer than six characters makes substr throw.
    const std::string dataHora = std::string(data.substr(6, 2)) + std::string(data.substr(4, 2)) +
                                 std::string(data.substr(0, 4)) + std::string(hora);
    return Mascara(dataHora, "##/##/#### - ##:##:##");
}

std::string ChaveEmGrupos(std::string_view chave) {
    std::string resultado;
    for (size_t i = 0; i < chave.size(); i += 4) {
        resultado += (i > 0 ? " " : "") + std::string(chave.substr(i, 4));
    }
    return resultado;
}

int DigitoVerificadorChave(std::string_view primeiros43) {
    int soma = 0;
    int peso = 2;
    for (auto c = primeiros43.rbegin(); c != primeiros43.rend(); ++c) {
        soma += (*c - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // A remainder of 4 gives 7; remainders 0 and 1 give 11 and 10, which do not fit one digit and
    // become 0.
    const int digito = 11 - soma % 11;
    return digito >= 10 ? 0 : digito;
}

} // namespace vaskor::sat
