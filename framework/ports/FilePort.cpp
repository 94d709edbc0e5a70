// SPDX-License-Identifier: MIT
// arquivo:PATH, a capture of the bytes for tests and for users without a printer, or a
// FIFO that another program reads.

#include "Ports.h"

#include "Deadline.h"
#include "FileLock.h"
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
    if (!takeTurn(fd.Get(), writeTimeout)) {
        return Unreachable("o arquivo " + ShortenForReply(path) +
                           " recebe o trabalho de outro "
                           "programa ha mais de " +
                           std::to_string(writeTimeout.count()) + " ms; tente de novo");
    }
    struct stat info {};
    const bool fifo = fstat(fd.Get(), &info) == 0 && S_ISFIFO(info.st_mode);
    return OpenedPort(std::make_unique<FdTransport>(
        std::move(fd), fifo ? fifoTraits() : FdPortTraits{}, writeTimeout));
}

} // namespace vaskor
