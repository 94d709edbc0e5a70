// SPDX-License-Identifier: MIT
#pragma once
// "HOST[:PORT]" as network ports and CUPS servers are written: a name, an IPv4 address or an
// IPv6 address in brackets, and a port from 1 to 65535.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

struct Server {
    std::string host;
    uint16_t port = 0;
};

// More than one ':' outside brackets: an IPv6 address, whose last group would pass for a
// port ("fe80::1" read as host "fe80:", port 1).
bool UnbracketedIpv6(std::string_view text);

// Nothing when the text is not such an address, an IPv6 address without brackets included.
std::optional<Server> ParseServer(std::string_view text, uint16_t defaultPort);

} // namespace vaskor
