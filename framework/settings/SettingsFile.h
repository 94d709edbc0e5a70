#pragma once
// VASKOR.INI as the library reads it at every call: found where the program finds it, and
// parsed again only when it has changed, so that a call costs a stat while a change still
// counts from the next call.

#include "LibrarySettings.h"

#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vaskor {

class SettingsFile {
  public:
    // VASKOR.INI in the first of the folders PastasArquivoIni gives that holds one (as
    // LocalizaArquivoIni finds it); defaults while none does.
    SettingsFile();
    // The first of these paths that exists; a single path for a file named by the user.
    explicit SettingsFile(std::vector<std::string> candidates);

    std::shared_ptr<const LibrarySettings> Load();

  private:
    // What tells one state of the file from another without reading it.
    struct Identity {
        std::size_t candidate = 0; // which of the paths was found; the count when none
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Identity& other) const;
    };

    Identity find() const;

    std::vector<std::string> candidates_;
    std::mutex mutex_;
    Identity identity_;
    bool settled_ = false; // a later change is sure to show in the identity
    std::shared_ptr<const LibrarySettings> settings_;
};

} // namespace vaskor
