// SPDX-License-Identifier: MIT
// arquivo:PATH, a capture of the bytes for tests and for users without a printer, or a
// FIFO that another program reads.

#include "framework/ports/Ports.h"

#include "framework/base/ReplyText.h"
#include "framework/ports/Deadline.h"
#include "support/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace vaskor {

namespace {

bool isFifo(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// One sender at a time, as a serial line or a USB printer is held: a job larger than a FIFO
// holds goes in several writes, and another sender's would come in between (in a file too,
// where a job may take more than one write). The next sender waits its turn as long as a
// write may wait for progress; a file system that keeps no locks lets every sender through.
bool takeTurn(int fd, std::chrono::milliseconds writeTimeout) {
    return LockExclusivelyBy(fd, Clock::now() + writeTimeout) || errno != EWOULDBLOCK;
}

FdPortTraits fifoTraits() {
    FdPortTraits traits;
    traits.pipe = true;
    traits.peerGone = "o programa que lia o FIFO fechou-o durante o envio";
    return traits;
}

} // namespace

bool IsFileValue(std::string_view value) {
    return HasPrefix(value, "arquivo:");
}

// A file named in the settings file is where it says from the settings file's folder, not
// from whatever folder the program runs in.
Result<PortTarget> ParseFileValue(std::string_view value, const std::string& baseFolder) {
    const std::string text(value);
    const std::filesystem::path path{std::string(value.substr(8))}; // after "arquivo:"
    if (path.empty()) {
        return SettingsWrong("porta.valor", "Arquivo nao informado em ", Quoted{text},
                             "; use arquivo:CAMINHO");
    }
    return PortTarget{
        kFileScheme, (path.is_absolute() ? path : baseFolder / path).string(), {}, 0, text, {}};
}

OpenedPort OpenFilePort(const PortTarget& target, const PortOptions& options) {
    const std::string& path = target.path;
    // Without O_NONBLOCK, opening a FIFO that nobody reads would wait for ever.
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644));
    if (!fd.Valid() && errno == ENXIO && isFifo(path)) {
        return Unreachable("porta.arquivo", "nenhum programa le o FIFO ", Quoted{path},
                           "; inicie o programa que o le antes de imprimir");
    }
    if (!fd.Valid()) {
        return Unreachable("porta.arquivo", "nao foi possivel abrir o arquivo ", Quoted{path},
                           " (" + SystemReason(errno) + ")");
    }
    if (!takeTurn(fd.Get(), options.writeTimeout)) {
        return Busy("porta.em-uso", "o arquivo ", Quoted{path},
                    " recebe o trabalho de outro programa ha mais de " +
                        std::to_string(options.writeTimeout.count()) + " ms; tente de novo");
    }
    struct stat info {};
    const bool fifo = fstat(fd.Get(), &info) == 0 && S_ISFIFO(info.st_mode);
    return OpenedPort(std::make_unique<FdTransport>(
        std::move(fd), fifo ? fifoTraits() : FdPortTraits{}, options.writeTimeout));
}

} // namespace vaskor
