// SPDX-License-Identifier: MIT
#pragma once
// The files the service serves itself, compiled in: the client module any page may import
// (GET /v1/client.js), and the operator's page (GET /, with its script and style), which
// opens only on the till itself: on a loopback address.

#include "tools/service/Access.h"
#include "tools/service/Http.h"

#include <optional>

namespace vaskor::service {

// The file the request asks for; nothing when it asks for none of them.
std::optional<Response> ServedFile(const Request& request, const LocalEnd& local);

} // namespace vaskor::service
