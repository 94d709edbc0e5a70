// SPDX-License-Identifier: MIT
#include "tools/service/Problem.h"

#include <nlohmann/json.hpp>

namespace vaskor::service {

// Turns a refusal into the JSON body of its answer, with the title chosen by the HTTP status
// alone; 500 and statuses without a case share the default title.
std::string Problem::Title() const {
    switch (status) {
    case 400:
        return "Pedido mal formado";
    case 401:
        return "Falta a autorizacao";
    case 403:
        return "Proibido";
    case 404:
        return "Nao encontrado";
    case 405:
        return "Metodo nao permitido";
    case 409:
        return "Conflito";
    case 410:
        return "Expirado";
    case 413:
        return "Corpo grande demais";
    case 415:
        return "Tipo de conteudo nao aceito";
    case 422:
        return "Dados recusados";
    case 426:
        return "Upgrade necessario";
    case 429:
        return "Pedidos demais";
    case 431:
        return "Cabecalhos grandes demais";
    case 503:
        return "Servico indisponivel";
    default:
        return "Falha do servico";
    }
}

std::string Problem::Json() const {
    const nlohmann::ordered_json body = {
        {"type", Type()}, {"title", Title()}, {"status", status}, {"detail", detail}};
    // Compact, in the order written above, since ordered_json keeps insertion order. Invalid UTF-8
    // in detail becomes U+FFFD; the default handler would throw while the error is being answered.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vaskor::service
