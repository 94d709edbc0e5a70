// SPDX-License-Identifier: MIT
#include "tools/service/Api.h"

#include "tools/service/ApiCall.h"
#include "tools/service/WebFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vaskor::service {

// Answers the service's HTTP requests from a table of routes. Handle checks the Host, offers the
// request to ServedFile, splits the target, finds the route, and then settles the origin, the
// preflight and the method before refusedCaller looks at the token and the handler runs. A Call
// carries what each step learned to the next, and respond finishes every answer. A WebSocket takes
// another way: RefuseUpgrade checks the request, and Listener checks the token.
struct Api::Route {
    http::verb method;
    std::vector<std::string_view> pattern; // after /v1; "{}" takes any one segment
    bool open = false;                     // hello and pair: any origin, no token
    Scopes anyOf;                          // a token needs one of these; none: any token
    Handler handler;
};

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned because tolower is undefined for the negative values a plain char
    // can hold.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Gives -1 for anything that is not a hexadecimal digit, which percentDecoded uses as its test.
// 'F' is lowered first and gives 5 + 10 = 15.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "%2F" gives 2 * 16 + 15 = 47, a slash. An escape that is cut short or not hexadecimal stays as
// written, and the result is not decoded again: "%2541" becomes "%41".
std::string percentDecoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skips the two digits; the loop's own step skips the percent sign.
            i += 2;
        } else {
            out += plusIsSpace && text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// Keeps empty parts: "/v1/jobs" gives "", "v1" and "jobs", and an empty text gives one empty part.
// Callers drop the ones they do not want.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator find gives npos, which min turns into the end of the text;
        // start then passes the size and the loop ends.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

void readTarget(std::string_view target, Api::Call& call) {
    const std::size_t question = target.find('?');
    const std::string_view path = target.substr(0, question);
    // Splitting comes before decoding, so an encoded slash stays inside its segment. Empty
    // segments are dropped, so "/v1//jobs/" reads as "/v1/jobs".
    for (const std::string& segment : split(path, '/')) {
        if (!segment.empty()) {
            call.segments.push_back(percentDecoded(segment, false));
        }
    }
    if (question == std::string_view::npos) {
        return;
    }
    for (const std::string& pair : split(target.substr(question + 1), '&')) {
        const std::size_t equals = pair.find('=');
        if (!pair.empty()) {
            // A name without "=" gets an empty value, and a repeated name keeps its last one. Only
            // in the query does "+" mean a space.
            call.query[percentDecoded(pair.substr(0, equals), true)] =
                equals == std::string::npos ? "" : percentDecoded(pair.substr(equals + 1), true);
        }
    }
}

// "/v1/jobs/7/reprint" has four segments and the pattern {"jobs", "{}", "reprint"} three, the
// extra one being "v1"; the match takes "7" as its argument.
bool matches(const std::vector<std::string_view>& pattern, const std::vector<std::string>& path,
             std::vector<std::string>& arguments) {
    if (path.size() != pattern.size() + 1 || path[0] != "v1") {
        return false;
    }
    std::vector<std::string> taken;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == "{}") {
            taken.push_back(path[i + 1]);
        } else if (pattern[i] != path[i + 1]) {
            return false;
        }
    }
    // Written only on a full match, so a pattern that fails halfway leaves the caller's arguments
    // alone.
    arguments = std::move(taken);
    return true;
}

// application/json, with parameters (charset=utf-8) or without.
bool isJson(std::string_view contentType) {
    std::string type = lowered(contentType.substr(0, contentType.find(';')));
    // For a type that is all blanks find gives npos and everything is erased; on the next line
    // npos + 1 wraps to 0, which is harmless on the empty string.
    type.erase(0, type.find_first_not_of(" \t"));
    type.erase(type.find_last_not_of(" \t") + 1);
    return type == "application/json";
}

Problem notFound() {
    return {404, "rota-desconhecida", "nao ha nada neste endereco; veja man vaskor-service"};
}

} // namespace

// The 11 is HTTP/1.1. The length and the connection headers are still to come from respond.
Response JsonResponse(http::status status, const JsonObject& body) {
    Response response{status, 11};
    response.set(http::field::content_type, "application/json");
    response.body() = Dump(body);
    return response;
}

// The status decides the extra headers: 401 names the Bearer scheme the client must use, and a
// wait above zero becomes Retry-After in seconds.
Response ProblemResponse(const Problem& problem) {
    Response response{static_cast<http::status>(problem.status), 11};
    response.set(http::field::content_type, "application/problem+json");
    if (problem.retryAfter > 0) {
        response.set(http::field::retry_after, std::to_string(problem.retryAfter));
    }
    if (problem.status == 401) {
        response.set(http::field::www_authenticate, "Bearer");
    }
    response.body() = problem.Json();
    return response;
}

// An empty body counts as an empty object, so a POST with nothing to say need not send "{}". Text
// that does not parse gives 400; valid JSON that is no object, such as a list, gives 422.
Checked<JsonObject> JsonBody(const Request& request) {
    if (request.body().empty()) {
        return JsonObject::object();
    }
    // The false turns off exceptions: a failed parse returns a discarded value, tested next.
    JsonObject body = JsonObject::parse(request.body(), nullptr, false);
    if (body.is_discarded()) {
        return Problem{400, "json-invalido", "o corpo nao e JSON valido"};
    }
    if (!body.is_object()) {
        return Problem{422, "pedido-invalido", "o corpo deve ser um objeto JSON"};
    }
    return body;
}

const std::vector<Api::Route>& Api::routes() {
    using http::verb;
    // Built at the first call and never changed, so Handle may keep a pointer to a row. Rows that
    // share a path, such as GET and DELETE of a job, are told apart by method.
    static const std::vector<Route> table = {
        {verb::get, {"hello"}, true, {}, &Api::hello},
        {verb::post, {"pair"}, true, {}, &Api::pair},
        {verb::get, {"pair", "{}"}, true, {}, &Api::pairPoll},
        {verb::get,
         {"printers"},
         false,
         {Scope::Print, Scope::Status, Scope::Admin},
         &Api::printersList},
        {verb::get,
         {"printers", "{}", "status"},
         false,
         {Scope::Status, Scope::Admin},
         &Api::printerStatus},
        {verb::post, {"printers", "{}", "jobs"}, false, {}, &Api::submitJob},
        {verb::get, {"jobs"}, false, {}, &Api::jobsList},
        {verb::get, {"jobs", "{}"}, false, {}, &Api::jobGet},
        {verb::delete_, {"jobs", "{}"}, false, {}, &Api::jobCancel},
        {verb::post, {"jobs", "{}", "reprint"}, false, {}, &Api::jobReprint},
        {verb::get, {"pairings"}, false, {Scope::Admin}, &Api::pairingsList},
        {verb::post, {"pairings", "{}", "approve"}, false, {Scope::Admin}, &Api::pairingApprove},
        {verb::post, {"pairings", "{}", "refuse"}, false, {Scope::Admin}, &Api::pairingRefuse},
        {verb::get, {"tokens"}, false, {Scope::Admin}, &Api::tokensList},
        {verb::delete_, {"tokens", "{}"}, false, {Scope::Admin}, &Api::tokenRemove},
        {verb::get, {"events"}, false, {}, &Api::eventsWithoutUpgrade},
        {verb::post, {"render"}, false, {Scope::Print, Scope::Admin}, &Api::render},
        {verb::get, {"jobs", "{}", "paper"}, false, {}, &Api::jobPaper},
    };
    return table;
}

std::optional<Response> Api::refusedBeforeRoute(Call& call, const LocalEnd& local) {
    const Request& request = call.request;
    // Before anything else, so that a page of a rebound name learns nothing at all.
    if (!HostAllowed(request[http::field::host], local)) {
        return ProblemResponse({403, "host-recusado",
                                "o cabecalho Host deve ser 127.0.0.1, localhost ou [::1] com a "
                                "porta do servico"});
    }
    // Set before any route is known, because the origin check and the token check both depend on
    // it.
    call.origin = OriginOf(request);
    return std::nullopt;
}

std::string Api::OriginOf(const Request& request) {
    if (request.find(http::field::origin) == request.end()) {
        // A browser sends no Origin with a GET of a page to its own origin, which here is the
        // operator's page; it tells so itself, and no page can say it for another origin.
        return request["Sec-Fetch-Site"] == "same-origin"
                   ? "http://" + lowered(request[http::field::host])
                   : std::string();
    }
    const std::string_view origin = request[http::field::origin];
    // "null" (a sandboxed frame, a file) and anything malformed stay as sent: never allowed.
    const std::string normal = NormalizeOrigin(origin).value_or(std::string(origin));
    // An Origin header that is present but empty must not come out as an empty string, which
    // callers take for a request without an origin and let past the origin check.
    return normal.empty() ? "null" : normal;
}

// Gives the refusal, or nothing when the handler may run. After a pass on a route that is not
// open, call.caller is set.
std::optional<Response> Api::refusedCaller(Call& call, const Route& route) {
    const Request& request = call.request;
    // A form or a no-cors request of another site cannot send this type, so cannot act.
    if (request.method() == http::verb::post && !isJson(request[http::field::content_type])) {
        return ProblemResponse({415, "tipo-de-conteudo", "o corpo deve ser application/json"});
    }
    // Stands after the content type test, so an open POST such as pair has to be JSON too.
    if (route.open) {
        return std::nullopt;
    }
    Checked<Caller> caller =
        parts_.access.Authenticate(request[http::field::authorization], call.origin);
    if (const Problem* problem = ProblemOf(caller)) {
        return ProblemResponse(*problem);
    }
    call.caller = std::get<Caller>(caller);
    // Each token has its own allowance, counted after authentication and before the scopes, so
    // requests refused for lack of scope use it up as well. The limit is read anew each time and
    // follows replaced settings.
    const int wait = parts_.limiter.Take("token:" + std::to_string(call.caller->tokenId),
                                         parts_.settings.Get()->requestsPerMinute);
    if (wait > 0) {
        return ProblemResponse(
            {429, "limite-de-pedidos",
             "pedidos demais deste token; tente de novo em " + std::to_string(wait) + " s", wait});
    }
    const Scopes& scopes = call.caller->scopes;
    // One scope in common is enough: the list of printers accepts Print, Status or Admin, so a
    // token with Status alone passes and one with Raw alone gets 403.
    if (!route.anyOf.Empty() &&
        std::ranges::none_of(
            std::initializer_list<Scope>{Scope::Print, Scope::Status, Scope::Raw, Scope::Drawer,
                                         Scope::Admin},
            [&](Scope scope) { return route.anyOf.Has(scope) && scopes.Has(scope); })) {
        return ProblemResponse(
            {403, "escopo-insuficiente", "este token nao tem o escopo " + route.anyOf.Text()});
    }
    return std::nullopt;
}

// Every answer of Handle and RefuseUpgrade goes through here, refusals included, so none may be
// cached and a page of an allowed origin can read its errors.
Response Api::respond(Call& call, Response response) {
    response.set(http::field::cache_control, "no-store");
    if (call.corsAllowed) {
        // Repeats the header as the browser sent it, not the normalized form, since the browser
        // compares it with its own. Vary tells caches that the answer depends on it.
        response.set(http::field::access_control_allow_origin, call.request[http::field::origin]);
        response.set(http::field::vary, "Origin");
        response.set(http::field::access_control_expose_headers, "Retry-After, Location");
    }
    response.keep_alive(call.request.keep_alive());
    // Must follow the last change to the body, because it derives the length header from it.
    response.prepare_payload();
    return response;
}

Response Api::Handle(const Request& request, const LocalEnd& local) {
    Call call{request, {}, false, {}, {}, {}, {}};
    if (std::optional<Response> refused = refusedBeforeRoute(call, local)) {
        return respond(call, std::move(*refused));
    }
    // Tried before the routes, so a request that ServedFile answers needs neither a token nor the
    // origin check below.
    if (std::optional<Response> file = ServedFile(request, local)) {
        return respond(call, std::move(*file));
    }
    readTarget(request.target(), call);
    const bool preflight = request.method() == http::verb::options;
    // The route of the method, else any of the path (a preflight's, or a 405's).
    const Route* found = nullptr;
    // Gathers the methods of every row that fits the path: for a job it becomes "GET, DELETE",
    // used by the preflight and by the 405.
    std::string allowed;
    for (const Route& route : routes()) {
        std::vector<std::string> arguments;
        if (matches(route.pattern, call.segments, arguments)) {
            allowed += (allowed.empty() ? "" : ", ") + std::string(http::to_string(route.method));
            // The first row of the path is kept until one with the right method replaces it, and
            // the arguments are always those of the row kept.
            if (!found || route.method == request.method()) {
                found = &route;
                call.arguments = std::move(arguments);
            }
        }
    }
    if (!found) {
        return respond(call, ProblemResponse(notFound()));
    }
    // A page of an origin the shop does not know gets no CORS answer, and nothing happens.
    if (!call.origin.empty()) {
        // Settled before the preflight, the method and the token, so that all their answers carry
        // the CORS headers for an allowed page.
        call.corsAllowed = found->open || parts_.access.OriginAllowed(call.origin);
        if (!call.corsAllowed) {
            return respond(call, ProblemResponse({403, "origem-recusada",
                                                  "a origem " + call.origin.substr(0, 100) +
                                                      " nao esta pareada nem em [Origens]"}));
        }
    }
    // A preflight carries no token, so it is answered before authentication and never reaches a
    // handler. For a path without a route the 404 has already been given.
    if (preflight) {
        Response response{http::status::no_content, 11};
        response.set(http::field::access_control_allow_methods, allowed + ", OPTIONS");
        response.set(http::field::access_control_allow_headers,
                     "Authorization, Content-Type, Idempotency-Key");
        response.set(http::field::access_control_max_age, "600");
        // Answered only when the browser asks whether a page may reach a private network address.
        if (request.find("Access-Control-Request-Private-Network") != request.end()) {
            response.set("Access-Control-Allow-Private-Network", "true");
        }
        return respond(call, std::move(response));
    }
    if (found->method != request.method()) {
        Response response =
            ProblemResponse({405, "metodo-nao-permitido", "use " + allowed + " neste endereco"});
        response.set(http::field::allow, allowed + ", OPTIONS");
        return respond(call, std::move(response));
    }
    // Covers authentication as well as the handler, since both may use the store. The cause goes
    // to stderr; the client gets a general 503 and is told to wait 5 seconds.
    try {
        if (std::optional<Response> refused = refusedCaller(call, *found)) {
            return respond(call, std::move(*refused));
        }
        return respond(call, (this->*(found->handler))(call));
    } catch (const StorageError& error) {
        std::fprintf(stderr, "vaskor-service: %s\n", error.what());
        return respond(call, ProblemResponse({503, "falha-ao-gravar",
                                              "o servico nao conseguiu gravar no disco", 5}));
    }
}

// Nothing returned means the upgrade may go ahead. The token is not checked here: it comes in the
// first message and goes to Listener, which needs the same origin that OriginOf gives.
std::optional<Response> Api::RefuseUpgrade(const Request& request, const LocalEnd& local) {
    Call call{request, {}, false, {}, {}, {}, {}};
    if (std::optional<Response> refused = refusedBeforeRoute(call, local)) {
        return respond(call, std::move(*refused));
    }
    readTarget(request.target(), call);
    std::vector<std::string> arguments;
    if (!matches({"events"}, call.segments, arguments)) {
        return respond(call, ProblemResponse(notFound()));
    }
    // WebSockets are not covered by CORS: the origin is checked here, by the service itself.
    if (!call.origin.empty() && !parts_.access.OriginAllowed(call.origin)) {
        return respond(call, ProblemResponse({403, "origem-recusada",
                                              "a origem " + call.origin.substr(0, 100) +
                                                  " nao esta pareada nem em [Origens]"}));
    }
    return std::nullopt;
}

Checked<Caller> Api::Listener(const std::string& token, const std::string& origin) {
    return parts_.access.AuthenticateToken(token, origin);
}

// Reached by a GET that came through Handle as a plain request; 426 with the Upgrade header names
// the protocol to switch to.
Response Api::eventsWithoutUpgrade(Call&) {
    Response response =
        ProblemResponse({426, "websocket", "GET /v1/events abre um WebSocket: peca o Upgrade"});
    response.set(http::field::upgrade, "websocket");
    return response;
}

} // namespace vaskor::service
