// SPDX-License-Identifier: MIT
#pragma once
// vaskor-service's command line: the service itself, or one of the administrator's commands
// on its state folder.

#include "framework/base/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace vaskor::service {

struct Options {
    std::optional<std::string> iniPath;  // --ini
    std::optional<std::string> stateDir; // --state
    std::vector<std::string> listen;     // --listen, each
    std::optional<std::string> scopes;   // --escopos
    bool help = false;
    bool version = false;
    std::vector<std::string> command; // "token add NAME", ...; empty for the service
};

Result<Options> ParseOptions(const std::vector<std::string>& arguments);

// --state, else systemd's $STATE_DIRECTORY, else /var/lib/vaskor-service.
std::string StateFolder(const Options& options);
// --ini, else VASKOR.INI where the library finds it.
std::string SettingsPath(const Options& options);

extern const char* const kUsage;

} // namespace vaskor::service
