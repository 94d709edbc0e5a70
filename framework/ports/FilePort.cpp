// SPDX-License-Identifier: MIT
// arquivo:PATH, a capture of the bytes for tests and for users without a printer, or a
// FIFO that another program reads.

#include "Ports.h"
#include "ReplyText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace vaskor {

namespace {

bool isFifo(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

FdPortTraits fifoTraits() {
    FdPortTraits traits;
    traits.pipe = true;
    traits.peerGone = "o programa que lia o FIFO fechou-o durante o envio";
    return traits;
}

} // namespace

OpenedPort OpenFilePort(const std::string& path, std::chrono::milliseconds writeTimeout) {
    // Without O_NONBLOCK, opening a FIFO that nobody reads would wait for ever.
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644));
    if (!fd.Valid() && errno == ENXIO && isFifo(path)) {
        return Unreachable("nenhum programa le o FIFO " + ShortenForReply(path) +
                           "; inicie o programa que o le antes de imprimir");
    }
    if (!fd.Valid()) {
        return Unreachable("nao foi possivel abrir o arquivo " + ShortenForReply(path) + " (" +
                           SystemReason(errno) + ")");
    }
    struct stat info {};
    const bool fifo = fstat(fd.Get(), &info) == 0 && S_ISFIFO(info.st_mode);
    return OpenedPort(std::make_unique<FdTransport>(
        std::move(fd), fifo ? fifoTraits() : FdPortTraits{}, writeTimeout));
}

} // namespace vaskor
