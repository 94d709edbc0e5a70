// arquivo:PATH, a capture of the bytes for tests and for users without a printer.

#include "FdTransport.h"

#include <cerrno>
#include <fcntl.h>

namespace vaskor {

OpenedTransport OpenFilePort(const std::string& path) {
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
        return {nullptr,
                "nao foi possivel abrir o arquivo " + path + " (" + SystemReason(errno) + ")"};
    }
    // A regular file takes every byte at once, so its writes never wait.
    return {std::make_unique<FdTransport>(std::move(fd), FdTransport::Kind::File,
                                          std::chrono::milliseconds(0)),
            {}};
}

} // namespace vaskor
