// SPDX-License-Identifier: MIT
#include "framework/fiscal/nfce/PaymentName.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vaskor::nfce {

// Finds a payment code in a fixed table by linear search and returns a fresh string with its name.
// Codes are compared as text, so "1" does not match "01". A new row needs the array size raised
// with it: a size above the number of rows would leave empty pairs at the end, and an empty code
// would match one.
std::string PaymentName(std::string_view code) {
    // The table's en dashes are hyphens here: the receipt's code table has no en dash.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kNames{{
        {"01", "Dinheiro"},
        {"02", "Cheque"},
        {"03", "Cartão de Crédito"},
        {"04", "Cartão de Débito"},
        {"05", "Cartão da Loja (Private Label) / Crediário"},
        {"10", "Vale Alimentação"},
        {"11", "Vale Refeição"},
        {"12", "Vale Presente"},
        {"13", "Vale Combustível"},
        {"14", "Duplicata Mercantil"},
        {"15", "Boleto Bancário"},
        {"16", "Depósito Bancário"},
        {"17", "Pagamento Instantâneo (PIX) - Dinâmico"},
        {"18", "Transferência bancária, Carteira Digital"},
        {"19", "Programa de fidelidade, Cashback, Crédito Virtual"},
        {"20", "Pagamento Instantâneo (PIX) - Estático"},
        {"21", "Crédito em Loja"},
        {"22", "Pagamento Eletrônico não Informado - falha de hardware do sistema emissor"},
        {"90", "Sem pagamento"},
        {"91", "Pagamento Posterior"},
        {"99", "Outros"},
    }};
    // The projection compares only the code of each pair.
    const auto known =
        std::ranges::find(kNames, code, &std::pair<std::string_view, std::string_view>::first);
    // An unlisted code thus prints the same name as "99".
    return std::string(known == kNames.end() ? "Outros" : known->second);
}

} // namespace vaskor::nfce
