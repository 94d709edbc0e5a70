// SPDX-License-Identifier: MIT
#pragma once
// The service's own part of VASKOR.INI: [Servico] (its port, the printers it offers, the
// queue's and the door's limits) and [Origens] (the web origins the administrator allows at
// once, each with its scopes). Read again on SIGHUP.

#include "tools/service/Scopes.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor::service {

struct ServiceSettings {
    uint16_t port = 9191;                  // Porta: on 127.0.0.1 and [::1]
    std::vector<std::string> printers;     // Impressoras, else every name of [Portas]
    std::size_t queueLimit = 10000;        // TrabalhosNaFila: jobs waiting per printer
    int keepDays = 7;                      // DiasGuardados: finished jobs kept
    int requestsPerMinute = 600;           // PedidosPorMinuto: per token
    int drawerPulsesPerMinute = 6;         // GavetaPorMinuto: per printer
    int connections = 64;                  // Conexoes: open at once
    std::map<std::string, Scopes> origins; // [Origens], normalised
    std::vector<std::string> warnings;     // lines that were left out, and why
};

ServiceSettings ReadServiceSettings(const std::string& iniPath);

// An origin as a browser sends it: "scheme://host[:port]" in lower case, without a default
// port or a trailing slash. Nothing for what is no http or https origin.
std::optional<std::string> NormalizeOrigin(std::string_view text);

} // namespace vaskor::service
