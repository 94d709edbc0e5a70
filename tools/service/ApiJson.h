// SPDX-License-Identifier: MIT
#pragma once
// How the API writes its values: jobs and printer status as JSON objects.

#include "tools/service/Job.h"
#include "tools/service/PrinterGateway.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vaskor::service {

using JsonObject = nlohmann::ordered_json;

// {"reachable", "online", "paperEnd", "paperLow", "drawerOpen", "detail"}
JsonObject StatusJson(const PrinterStatus& status);
// {"id", "printer", "kind", "state", "createdAt", "updatedAt", "attempts", "detail",
//  "printerStatus", ...}
JsonObject JobJson(const Job& job);
// Whatever bytes a reply holds, valid UTF-8 JSON.
std::string Dump(const JsonObject& value);

} // namespace vaskor::service
