#include "SatExtract.h"

namespace vaskor::sat {

Resultado MontaExtrato(const std::string&, Extrato, int) {
    return {false, {}, "Extrato SAT ainda nao disponivel nesta versao"};
}

} // namespace vaskor::sat
