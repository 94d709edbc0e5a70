// SPDX-License-Identifier: MIT
#include "framework/ports/NetworkAddress.h"

#include "framework/base/Digits.h"
#include "support/IntegerText.h"

#include <algorithm>

namespace vaskor {

namespace {

struct HostAndPort {
    std::string_view host;
    std::string_view port;
    bool hasPort = false;
};

// "HOST", "HOST:PORT", "[V6]" or "[V6]:PORT".
HostAndPort splitHostAndPort(std::string_view text) {
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) {
            return {};
        }
        const std::string_view after = text.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) {
            return {};
        }
        return {text.substr(1, close - 1), after.empty() ? after : after.substr(1), !after.empty()};
    }
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return {text, {}, false};
    }
    return {text.substr(0, colon), text.substr(colon + 1), true};
}

} // namespace

bool UnbracketedIpv6(std::string_view text) {
    return !text.starts_with('[') && std::ranges::count(text, ':') > 1;
}

std::optional<Server> ParseServer(std::string_view text, uint16_t defaultPort) {
    if (UnbracketedIpv6(text)) {
        return std::nullopt;
    }
    const HostAndPort parts = splitHostAndPort(text);
    const int32_t port = !parts.hasPort          ? defaultPort
                         : AllDigits(parts.port) ? StrToIntDef(parts.port, -1)
                                                 : -1;
    if (parts.host.empty() || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return Server{std::string(parts.host), static_cast<uint16_t>(port)};
}

} // namespace vaskor
