#pragma once
// The CF-e-SAT extract: reads the XML document, lays the extract out and turns it
// into the ESC/POS bytes of one whole receipt, cut included.

#include <string>

namespace vaskor::sat {

enum class Extrato { Completo, Resumido };

struct Resultado {
    bool ok = false;
    std::string bytes;    // the whole receipt, when ok
    std::string mensagem; // the reply text for the operator
};

// colunas: characters per line in font A (48, 42 or 32).
Resultado MontaExtrato(const std::string& caminhoXml, Extrato tipo, int colunas);

} // namespace vaskor::sat
