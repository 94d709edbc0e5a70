// SPDX-License-Identifier: MIT
#pragma once
// The settings a command prints with: VASKOR.INI found where the library finds it, or the
// file --ini names, and the port of [Sistema] Porta, or the one --port names.

#include "LibrarySettings.h"
#include "Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor::cli {

struct PortChoice {
    std::optional<std::string> iniPath; // --ini
    std::optional<std::string> port;    // --port
};

struct ChosenSettings {
    std::string iniPath; // the file read, or where the library would look first
    bool iniFound = false;
    std::vector<std::string> searched; // the folders looked in; none when --ini named it
    std::shared_ptr<const LibrarySettings> settings;
};

// A port written as a [Portas] value ("/dev/ttyUSB0", "tcp://HOST:PORT", "arquivo:PATH")
// rather than as a name ("COM3").
bool IsPortValue(std::string_view port);

// Refused when --ini names no readable file, or --port a port that cannot be used: the
// user asked for it, so it is bad usage rather than a printer that cannot be reached. A
// port value given on the command line takes relative files from the working folder.
Result<ChosenSettings> ChooseSettings(const PortChoice& choice);

// The settings with the port named by its value, as ChooseSettings takes --port.
LibrarySettings WithPortValue(LibrarySettings settings, const std::string& value,
                              const std::string& baseFolder);

} // namespace vaskor::cli
