// SPDX-License-Identifier: MIT
#include "framework/settings/SettingsFile.h"

#include "support/SettingsSearch.h"

namespace vaskor {

// The executable's folder does not change while the program runs: it is looked up once.
SettingsFile::SettingsFile() {
    for (const std::string& folder : PastasArquivoIni()) {
        candidates_.push_back(CaminhoArquivoIni(folder));
    }
}

SettingsFile::SettingsFile(std::vector<std::string> candidates, std::optional<std::string> portName)
    : candidates_(std::move(candidates)), portName_(std::move(portName)) {}

// With no file found the index is the count, so a file that appears later changes the identity and
// gets read.
SettingsFile::Identity SettingsFile::find() const {
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        if (std::optional<FileIdentity> file = IdentityOfFile(candidates_[i])) {
            return {i, file};
        }
    }
    return {candidates_.size(), std::nullopt};
}

std::shared_ptr<const LibrarySettings> SettingsFile::Load() {
    std::lock_guard lock(mutex_);
    // Taken before the file is read, so that a write during the read can show as a different
    // identity at the next call.
    const Identity now = find();
    if (settings_ && settled_ && now == identity_) {
        return settings_;
    }
    const bool found = now.candidate < candidates_.size();
    const std::string& path = candidates_[found ? now.candidate : 0];
    settings_ = std::make_shared<const LibrarySettings>(
        portName_ ? ReadLibrarySettings(path, *portName_) : ReadLibrarySettings(path));
    identity_ = now;
    // A file changed moments ago could change again without its identity showing it, so it is
    // parsed at every call until the change is old enough.
    settled_ = !found || ChangedLongAgo(*now.file);
    return settings_;
}

} // namespace vaskor
