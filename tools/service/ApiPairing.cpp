// SPDX-License-Identifier: MIT
// Finding the service, pairing a page, and the administrator's pairings and tokens.

#include "tools/service/Api.h"
#include "tools/service/ApiCall.h"

#include <cstdio>

namespace vaskor::service {

namespace {

// Requests to pair from one origin a minute: a page asks once, a person retries a few times.
constexpr int kPairingsPerMinute = 6;
constexpr std::size_t kLongestName = 60;

JsonObject scopesJson(Scopes scopes) {
    JsonObject names = JsonObject::array();
    // Scopes are written in this fixed order whatever order they were granted in. A scope missing
    // from this list would be held by a token yet not appear in replies, so a new one must be
    // added here.
    for (Scope scope : {Scope::Print, Scope::Status, Scope::Raw, Scope::Drawer, Scope::Admin}) {
        if (scopes.Has(scope)) {
            names.push_back(ScopeName(scope));
        }
    }
    return names;
}

JsonObject tokenJson(const IssuedToken& issued) {
    // Carries the token itself, so it serves only the two replies that deliver one: pair for a
    // listed origin and pairPoll after approval. tokensList leaves the token out.
    return {{"token", issued.token}, {"scopes", scopesJson(issued.info.scopes)}};
}

Checked<std::string> pairingName(const JsonObject& body) {
    const auto name = body.find("name");
    // The type test must come before the get calls, which throw on a value that is not a string.
    if (name == body.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().size() > kLongestName) {
        return Problem{422, "pedido-invalido",
                       "o campo 'name' deve ser um texto de 1 a 60 caracteres (o caixa)"};
    }
    return name->get<std::string>();
}

// ["imprimir", "estado"], or the page's scopes when the body names none.
Checked<Scopes> grantedScopes(const JsonObject& body) {
    const auto scopes = body.find("scopes");
    if (scopes == body.end()) {
        // Only a missing field gets the default. An empty list is still passed to Scopes::Parse,
        // which decides on it.
        return kPageScopes;
    }
    std::string names;
    if (!scopes->is_array()) {
        return Problem{422, "pedido-invalido", "o campo 'scopes' deve ser uma lista de nomes"};
    }
    for (const auto& name : *scopes) {
        if (!name.is_string()) {
            return Problem{422, "pedido-invalido", "o campo 'scopes' deve ser uma lista de nomes"};
        }
        // Joins the names into the comma-separated text that Scopes::Parse reads: ["imprimir",
        // "estado"] becomes "imprimir,estado,", with a comma after the last name too.
        names += name.get<std::string>() + ",";
    }
    const Result<Scopes> parsed = Scopes::Parse(names);
    if (!parsed) {
        return Problem{422, "pedido-invalido", parsed.Reason()};
    }
    return parsed.Value();
}

Problem unknownPairing() {
    return {404, "pareamento-desconhecido", "nao ha pareamento pendente com este id"};
}

} // namespace

Response Api::hello(Call& call) {
    // A request without an origin, as from a program, is reported as not paired without asking
    // Access.
    const bool paired = !call.origin.empty() && parts_.access.OriginAllowed(call.origin);
    return JsonResponse(http::status::ok,
                        {{"service", "vaskor"}, {"version", VASKOR_VERSION}, {"paired", paired}});
}

Response Api::pair(Call& call) {
    // A token from pairing is tied to an origin. Browsers send "null" for pages with an opaque
    // origin, such as sandboxed frames, and unrelated pages would share it, so it is refused like
    // a missing one.
    if (call.origin.empty() || call.origin == "null") {
        return ProblemResponse({403, "pareamento-sem-origem",
                                "o pareamento e para paginas; um programa usa um token de "
                                "vaskor-service token add"});
    }
    const Checked<JsonObject> body = JsonBody(call.request);
    if (const Problem* problem = ProblemOf(body)) {
        return ProblemResponse(*problem);
    }
    const Checked<std::string> name = pairingName(std::get<JsonObject>(body));
    if (const Problem* problem = ProblemOf(name)) {
        return ProblemResponse(*problem);
    }
    // Counted per origin, and only after the body has passed its checks, so a malformed request
    // does not use up the allowance. A nonzero result is the wait in seconds.
    if (const int wait = parts_.limiter.Take("pair:" + call.origin, kPairingsPerMinute)) {
        return ProblemResponse(
            {429, "limite-de-pareamentos",
             "pedidos de pareamento demais; tente em " + std::to_string(wait) + " s", wait});
    }
    // An origin that Access lists needs no operator: it gets a token at once, with the scopes
    // listed for it, and status 200. Any other origin goes on to wait for approval and gets 202.
    if (const std::optional<Scopes> listed = parts_.access.ListedScopes(call.origin)) {
        return JsonResponse(
            http::status::ok,
            tokenJson(parts_.tokens.Add(std::get<std::string>(name), call.origin, *listed, true)));
    }
    const std::optional<Pairing> pairing =
        parts_.pairings.Ask(call.origin, std::get<std::string>(name));
    // No pairing comes back when too many are already waiting for the operator; the 60 is the
    // retry wait, in seconds.
    if (!pairing) {
        return ProblemResponse(
            {429, "limite-de-pareamentos", "ha pareamentos demais esperando o operador", 60});
    }
    // The same code goes to the service's log and to the page, so the operator can match the two
    // before approving and knows which page is asking.
    std::fprintf(stderr,
                 "vaskor-service: pairing asked by %s (%s): code %s; compare it with the page's "
                 "and approve it with: vaskor-service pairing approve %s\n",
                 call.origin.c_str(), pairing->name.c_str(), pairing->code.c_str(),
                 pairing->code.c_str());
    return JsonResponse(http::status::accepted,
                        {{"id", pairing->id},
                         {"code", pairing->code},
                         {"expiresIn", std::chrono::seconds(Pairings::kLifetime).count()}});
}

Response Api::pairPoll(Call& call) {
    // The origin goes along with the id, so the lookup can tie a pairing to the page that asked
    // for it.
    const PairingPoll poll = parts_.pairings.Poll(call.arguments[0], call.origin);
    switch (poll.outcome) {
    case PairingPoll::Outcome::Pending:
        // Still 202 while the operator has not decided, so the page knows to ask again; 200 comes
        // only with the token.
        return JsonResponse(http::status::accepted,
                            {{"state", "pending"}, {"expiresIn", poll.expiresIn}});
    case PairingPoll::Outcome::Token:
        return JsonResponse(http::status::ok, tokenJson(poll.token));
    case PairingPoll::Outcome::Refused:
        return ProblemResponse({403, "pareamento-recusado", "o operador recusou o pareamento"});
    case PairingPoll::Outcome::Gone:
        return ProblemResponse({410, "pareamento-expirado",
                                "o pareamento expirou ou seu token ja foi entregue; peca outro"});
    case PairingPoll::Outcome::Unknown:
        // An unknown id leaves the switch for the same 404 that approving or refusing an unknown
        // pairing gives.
        break;
    }
    return ProblemResponse(unknownPairing());
}

Response Api::pairingsList(Call&) {
    JsonObject pairings = JsonObject::array();
    for (const Pairing& pairing : parts_.pairings.Pending()) {
        pairings.push_back({{"id", pairing.id},
                            {"code", pairing.code},
                            {"origin", pairing.origin},
                            {"name", pairing.name},
                            {"createdAt", Rfc3339(pairing.createdAt)},
                            {"expiresAt", Rfc3339(pairing.expiresAt)}});
    }
    return JsonResponse(http::status::ok, pairings);
}

Response Api::pairingApprove(Call& call) {
    const Checked<JsonObject> body = JsonBody(call.request);
    if (const Problem* problem = ProblemOf(body)) {
        return ProblemResponse(*problem);
    }
    // An empty body counts as an empty object, so approving without a body grants kPageScopes. The
    // scopes are settled before Approve is called, so a bad list leaves the pairing pending.
    const Checked<Scopes> scopes = grantedScopes(std::get<JsonObject>(body));
    if (const Problem* problem = ProblemOf(scopes)) {
        return ProblemResponse(*problem);
    }
    // A false result means no pending pairing has this id, and the answer is 404.
    if (!parts_.pairings.Approve(call.arguments[0], std::get<Scopes>(scopes))) {
        return ProblemResponse(unknownPairing());
    }
    return JsonResponse(http::status::ok, {{"approved", true}});
}

Response Api::pairingRefuse(Call& call) {
    if (!parts_.pairings.Refuse(call.arguments[0])) {
        return ProblemResponse(unknownPairing());
    }
    return JsonResponse(http::status::ok, {{"refused", true}});
}

Response Api::tokensList(Call&) {
    JsonObject tokens = JsonObject::array();
    for (const TokenInfo& token : parts_.tokens.List()) {
        tokens.push_back(
            {{"id", token.id},
             {"name", token.name},
             {"origin", token.origin.empty() ? JsonObject(nullptr) : JsonObject(token.origin)},
             {"scopes", scopesJson(token.scopes)},
             {"listed", token.listed},
             {"createdAt", Rfc3339(token.createdAt)}});
    }
    return JsonResponse(http::status::ok, tokens);
}

Response Api::tokenRemove(Call& call) {
    const std::string& id = call.arguments[0];
    // At most 18 digits are accepted. The largest such number, 999999999999999999, fits in a
    // signed 64-bit integer, so std::stoll below cannot throw for range; the digit test likewise
    // rules out signs, spaces and text it could not convert.
    const bool numeric = !id.empty() && id.size() < 19 &&
                         std::ranges::all_of(id, [](char c) { return c >= '0' && c <= '9'; });
    // The numeric test must stay first, as it keeps std::stoll from running on other text. A
    // malformed id and an unknown one get the same 404.
    if (!numeric || !parts_.tokens.Remove(std::stoll(id))) {
        return ProblemResponse({404, "token-desconhecido", "nao ha token com este id"});
    }
    return JsonResponse(http::status::ok, {{"removed", true}});
}

} // namespace vaskor::service
