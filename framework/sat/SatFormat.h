#pragma once
// Field formats of the CF-e-SAT: exact decimal amounts read from the XML text and
// the ways the extract writes amounts, documents, dates and the access key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor::sat {

// An amount kept exact: "1528.00" is {152800, 2}. Never passes through floating point.
struct Decimal {
    int64_t unidades = 0; // the value times 10^casas
    int casas = 0;

    bool Positivo() const { return unidades > 0; }
};

// Reads `\d+\.\d{casas}` with one of the allowed decimal counts (minCasas..maxCasas).
// The integer part may hold at most 13 digits so that sums of 500 items stay exact.
std::optional<Decimal> LeDecimal(std::string_view texto, int minCasas, int maxCasas);

// Same number of decimals required; used for sums of money.
Decimal Soma(Decimal a, Decimal b);

// "1.528,00": thousands grouped with points, the decimals as written, a decimal comma.
std::string FormataValor(Decimal valor);
// Quantities drop trailing zeros: 1.0000 -> "1", 0.2500 -> "0,25".
std::string FormataQuantidade(Decimal quantidade);

std::string FormataCpf(std::string_view digitos);   // 111.222.333-96
std::string FormataCnpj(std::string_view digitos);  // 08.723.218/0001-86
std::string FormataCep(std::string_view digitos);   // 04362-060
std::string FormataSerie(std::string_view digitos); // 900.004.019
// dEmi YYYYMMDD and hEmi HHMMSS as "dd/mm/yyyy - hh:mm:ss".
std::string FormataDataHora(std::string_view data, std::string_view hora);
// The 44 digits in 11 groups of 4 separated by one space.
std::string ChaveEmGrupos(std::string_view chave);

// Modulo 11 with weights 2..9 from the right; 10 and 11 give 0.
int DigitoVerificadorChave(std::string_view primeiros43);

} // namespace vaskor::sat
