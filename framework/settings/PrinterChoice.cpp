// SPDX-License-Identifier: MIT
#include "framework/settings/PrinterChoice.h"

#include "support/SettingsSearch.h"

#include <filesystem>
#include <fstream>

namespace vaskor {

namespace {

// Turns a program's choice of settings file and port into one shared, read-only settings object.
// The path is settled first; the settings are then read as the file stands, with a port value laid
// over them, or for a port looked up by name. A port that was asked for and cannot be used is
// refused at the end, while a bad port from the file itself stays inside the settings and the call
// succeeds.
Result<std::string> settingsPath(const std::optional<std::string>& given,
                                 const std::vector<std::string>& searched) {
    if (!given) {
        return LocalizaArquivoIni(searched);
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(*given, error) || !std::ifstream(*given)) {
        return Refused("configuracao.arquivo", "O arquivo de configuracao ", Quoted{*given},
                       " nao pode ser lido");
    }
    return *given;
}

} // namespace

bool IsPortValue(std::string_view port) {
    return port.find_first_of("/:") != std::string_view::npos;
}

LibrarySettings WithPortValue(LibrarySettings settings, const std::string& value,
                              const std::string& baseFolder) {
    settings.portName = value;
    settings.port = ParsePortValue(value, baseFolder);
    return settings;
}

Result<ChosenSettings> ChooseSettings(const PrinterChoice& choice) {
    const std::vector<std::string> searched =
        choice.iniPath ? std::vector<std::string>() : PastasArquivoIni();
    const Result<std::string> path = settingsPath(choice.iniPath, searched);
    if (!path) {
        return path.Error();
    }
    LibrarySettings settings;
    if (!choice.port) {
        settings = ReadLibrarySettings(path.Value());
    } else if (IsPortValue(*choice.port)) {
        settings = WithPortValue(ReadLibrarySettings(path.Value()), *choice.port,
                                 std::filesystem::current_path().string());
        if (settings.port) {
            settings.port->givenIn = choice.portGivenIn; // advice points there, not at the file
        }
    } else {
        settings = ReadLibrarySettings(path.Value(), *choice.port);
    }
    if (choice.port && !settings.port) {
        Failure asked = settings.port.Error();
        // A name the file gives a value that is no port: the reply names the entry, as it
        // does for the port of [Sistema].
        if (!IsPortValue(*choice.port) && asked.code != kUnknownPortName) {
            asked.port = *choice.port;
        }
        return asked;
    }
    // Passing error selects the overload that does not throw; a path that cannot be examined then
    // counts as not found.
    std::error_code error;
    return ChosenSettings{path.Value(), std::filesystem::is_regular_file(path.Value(), error),
                          searched, std::make_shared<const LibrarySettings>(std::move(settings))};
}

} // namespace vaskor
