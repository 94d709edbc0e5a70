// SPDX-License-Identifier: MIT
#pragma once
// A request on its way through the API, and the answers every handler builds.

#include "tools/service/Api.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vaskor::service {

struct Api::Call {
    const Request& request;
    std::string origin;                // as the browser sent it, normalised; empty when none came
    bool corsAllowed = false;          // the answer carries the CORS headers for origin
    std::vector<std::string> segments; // the path's, decoded
    std::map<std::string, std::string> query;
    std::vector<std::string> arguments; // the segments the route left open
    std::optional<Caller> caller;
};

Response JsonResponse(http::status status, const JsonObject& body);
Response ProblemResponse(const Problem& problem);
// The body as JSON; an empty body is an empty object.
Checked<JsonObject> JsonBody(const Request& request);

} // namespace vaskor::service
