// SPDX-License-Identifier: MIT
#pragma once
// The printer a program prints to: VASKOR.INI found where the library finds it, or a file
// the program names, and the port of [Sistema] Porta, or the one the program names (a
// name of [Portas], or a port value given on its own).

#include "framework/base/Result.h"
#include "framework/settings/LibrarySettings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor {

struct PrinterChoice {
    std::optional<std::string> iniPath; // the settings file, when the program names one
    std::optional<std::string> port;    // a name of [Portas], or a port value
    // Where the program was given the port ("--port"), for the advice of replies.
    std::string portGivenIn = "--port";
};

struct ChosenSettings {
    std::string iniPath; // the file read, or where the library would look first
    bool iniFound = false;
    std::vector<std::string> searched; // the folders looked in; none when the file was named
    std::shared_ptr<const LibrarySettings> settings;
};

// A port written as a [Portas] value ("/dev/ttyUSB0", "tcp://HOST:PORT", "arquivo:PATH")
// rather than as a name ("COM3").
bool IsPortValue(std::string_view port);

// Refused when the file named is no readable file, or the port named cannot be used: the
// program was asked for it, so it is bad usage rather than a printer that cannot be
// reached. A port value given on its own takes relative files from the working folder.
Result<ChosenSettings> ChooseSettings(const PrinterChoice& choice);

// The settings with the port named by its value, as ChooseSettings takes it.
LibrarySettings WithPortValue(LibrarySettings settings, const std::string& value,
                              const std::string& baseFolder);

} // namespace vaskor
