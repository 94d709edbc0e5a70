// SPDX-License-Identifier: MIT
#include "tools/service/Access.h"

#include <algorithm>
#include <cctype>

namespace vaskor::service {

namespace {

// Decides whether a request may go on, by its Host, its origin and its token. HostAllowed stands
// alone; the Access methods consult the token store and the settings in force. Authenticate strips
// the Bearer scheme and hands the token to AuthenticateToken, which checks that the token is used
// from the place it was issued for and settles the scopes of the resulting Caller.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isLoopbackOrAny(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address.empty() || address == "0.0.0.0" ||
           address == "::";
}

Problem unauthorized(std::string code, std::string detail) {
    return {401, std::move(code), std::move(detail)};
}

Problem forbidden(std::string code, std::string detail) {
    return {403, std::move(code), std::move(detail)};
}

} // namespace

bool HostAllowed(std::string_view host, const LocalEnd& local) {
    const std::string port = ":" + std::to_string(local.port);
    const std::string name = lowered(host);
    // The port must always be there: with port 9100, "LOCALHOST:9100" passes after lowering, while
    // a bare "localhost" does not.
    for (const char* loopback : {"127.0.0.1", "localhost", "[::1]"}) {
        if (name == loopback + port) {
            return true;
        }
    }
    // Loopback names were tried above, and an empty or wildcard address names no particular
    // interface, so nothing more can match.
    if (isLoopbackOrAny(local.address)) {
        return false;
    }
    // Only an IPv6 address contains colons, and a Host header writes it in brackets to keep them
    // apart from the port's.
    const bool v6 = local.address.find(':') != std::string::npos;
    return name == (v6 ? "[" + local.address + "]" : local.address) + port;
}

std::optional<Scopes> Access::ListedScopes(const std::string& origin) const {
    // This copy of the pointer keeps the map alive while found is read, even if the settings are
    // replaced meanwhile.
    const std::shared_ptr<const ServiceSettings> settings = settings_.Get();
    const auto found = settings->origins.find(origin);
    return found == settings->origins.end() ? std::nullopt : std::optional<Scopes>(found->second);
}

bool Access::OriginAllowed(const std::string& origin) const {
    // Being listed is what counts here: an origin listed with no scopes still passes.
    return ListedScopes(origin) || tokens_.OriginPaired(origin);
}

Checked<Caller> Access::Authenticate(std::string_view authorization,
                                     const std::string& origin) const {
    constexpr std::string_view kScheme = "bearer ";
    // A header with the scheme but no token after it is also refused as missing.
    if (authorization.size() <= kScheme.size() ||
        lowered(authorization.substr(0, kScheme.size())) != kScheme) {
        return unauthorized("token-ausente", "falta o cabecalho Authorization: Bearer TOKEN");
    }
    return AuthenticateToken(std::string(authorization.substr(kScheme.size())), origin);
}

Checked<Caller> Access::AuthenticateToken(const std::string& token,
                                          const std::string& origin) const {
    const std::optional<TokenInfo> info = tokens_.Verify(token);
    if (!info) {
        return unauthorized("token-invalido", "token desconhecido ou removido");
    }
    if (info->origin.empty() && !origin.empty()) {
        return forbidden("token-de-programa",
                         "um token de programa nao serve a uma pagina; a pagina se pareia");
    }
    // A page's token sent without any origin ends here too, since an empty origin differs from the
    // token's.
    if (!info->origin.empty() && info->origin != origin) {
        return forbidden("token-de-outra-origem", "este token pertence a outra origem");
    }
    Scopes scopes = info->scopes;
    // A listed token takes its scopes from the settings at each use, so an edited line takes
    // effect once the settings are replaced, without a new token.
    if (info->listed) {
        const std::optional<Scopes> listed = ListedScopes(info->origin);
        if (!listed) {
            return forbidden("origem-recusada", "a origem saiu de [Origens] de VASKOR.INI");
        }
        scopes = *listed;
    }
    return Caller{info->id, info->name, info->origin, scopes};
}

} // namespace vaskor::service
