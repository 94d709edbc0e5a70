#include "SettingsFile.h"

#include "GlobalTools.h"

#include <chrono>
#include <ctime>

namespace vaskor {

namespace {

std::chrono::nanoseconds sinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// File times come from a clock that moves in ticks, so a rewrite of the same size in the
// tick in which the file was read would leave its identity as it was. A file last changed
// well before it was read is safe; one changed just before is read again at the next call,
// until it is old enough. Whole seconds mean a file system that keeps no finer times.
bool changedLongAgo(const timespec& changed) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::chrono::nanoseconds tick =
        changed.tv_nsec == 0 ? std::chrono::seconds(2) : std::chrono::milliseconds(20);
    return sinceEpoch(now) - sinceEpoch(changed) > tick;
}

} // namespace

bool SettingsFile::Identity::operator==(const Identity& other) const {
    return candidate == other.candidate && device == other.device && inode == other.inode &&
           size == other.size && sinceEpoch(modified) == sinceEpoch(other.modified) &&
           sinceEpoch(changed) == sinceEpoch(other.changed);
}

// The executable's folder does not change while the program runs: it is looked up once.
SettingsFile::SettingsFile() {
    for (const std::string& folder : PastasArquivoIni()) {
        candidates_.push_back(CaminhoArquivoIni(folder));
    }
}

SettingsFile::SettingsFile(std::vector<std::string> candidates)
    : candidates_(std::move(candidates)) {}

SettingsFile::Identity SettingsFile::find() const {
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        struct stat info {};
        if (stat(candidates_[i].c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            return {i, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
        }
    }
    return {.candidate = candidates_.size()};
}

std::shared_ptr<const LibrarySettings> SettingsFile::Load() {
    std::lock_guard lock(mutex_);
    const Identity now = find();
    if (settings_ && settled_ && now == identity_) {
        return settings_;
    }
    const bool found = now.candidate < candidates_.size();
    settings_ = std::make_shared<const LibrarySettings>(
        ReadLibrarySettings(candidates_[found ? now.candidate : 0]));
    identity_ = now;
    settled_ = !found || changedLongAgo(now.changed);
    return settings_;
}

} // namespace vaskor
