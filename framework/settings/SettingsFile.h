// SPDX-License-Identifier: MIT
#pragma once
// VASKOR.INI as the library reads it at every call: found where the program finds it, and
// parsed again only when it has changed, so that a call costs a stat while a change still
// counts from the next call.

#include "framework/settings/LibrarySettings.h"
#include "support/FileIdentity.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vaskor {

class SettingsFile {
  public:
    // VASKOR.INI in the first of the folders PastasArquivoIni gives that holds one (as
    // LocalizaArquivoIni finds it); defaults while none does.
    SettingsFile();
    // The first of these paths that exists; a single path for a file named by the user.
    // Without a port name, the printer is the one [Sistema] Porta names.
    explicit SettingsFile(std::vector<std::string> candidates,
                          std::optional<std::string> portName = std::nullopt);

    std::shared_ptr<const LibrarySettings> Load();

  private:
    // Which of the paths was found (the count when none), and the file's state.
    struct Identity {
        std::size_t candidate = 0;
        std::optional<FileIdentity> file;
        bool operator==(const Identity& other) const = default;
    };

    Identity find() const;

    std::vector<std::string> candidates_;
    std::optional<std::string> portName_;
    std::mutex mutex_;
    Identity identity_;
    bool settled_ = false; // a later change is sure to show in the identity
    std::shared_ptr<const LibrarySettings> settings_;
};

} // namespace vaskor
