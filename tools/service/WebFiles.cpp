// SPDX-License-Identifier: MIT
#include "tools/service/WebFiles.h"

#include <string_view>

namespace vaskor {
// Written by cmake/EmbedText.cmake from clients/js/ and tools/service/dashboard/.
std::string_view ClientModuleText();
std::string_view DashboardPageText();
std::string_view DashboardScriptText();
std::string_view DashboardStyleText();
} // namespace vaskor

namespace vaskor::service {

namespace {

struct WebFile {
    std::string_view path;
    std::string_view type;
    std::string_view (*text)();
    bool operatorsOnly; // the operator's page and its parts: loopback only
};

constexpr WebFile kFiles[] = {
    {"/v1/client.js", "text/javascript; charset=utf-8", &ClientModuleText, false},
    {"/", "text/html; charset=utf-8", &DashboardPageText, true},
    {"/painel.js", "text/javascript; charset=utf-8", &DashboardScriptText, true},
    {"/painel.css", "text/css; charset=utf-8", &DashboardStyleText, true},
};

bool onLoopback(const LocalEnd& local) {
    return local.address == "127.0.0.1" || local.address == "::1";
}

// The operator's page holds an administrator's token: it runs only its own script, talks
// only to this service, and no other site may frame it.
std::string operatorsPolicy(std::string_view host) {
    const std::string socket = "ws://" + std::string(host);
    return "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; "
           "connect-src 'self' " +
           socket + "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

} // namespace

std::optional<Response> ServedFile(const Request& request, const LocalEnd& local) {
    if (request.method() != http::verb::get) {
        return std::nullopt;
    }
    const std::string_view target = request.target();
    const std::string_view path = target.substr(0, target.find('?'));
    for (const WebFile& file : kFiles) {
        if (path != file.path) {
            continue;
        }
        if (file.operatorsOnly && !onLoopback(local)) {
            return std::nullopt; // from another machine, there is nothing here
        }
        Response response{http::status::ok, request.version()};
        response.set(http::field::content_type, file.type);
        response.set("X-Content-Type-Options", "nosniff");
        if (file.operatorsOnly) {
            response.set("Content-Security-Policy", operatorsPolicy(request[http::field::host]));
            response.set("Referrer-Policy", "no-referrer");
        } else {
            // Public code, for a module script of any page.
            response.set(http::field::access_control_allow_origin, "*");
        }
        response.body() = std::string(file.text());
        return response;
    }
    return std::nullopt;
}

} // namespace vaskor::service
