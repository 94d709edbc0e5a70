// SPDX-License-Identifier: MIT
#include "DocumentFile.h"

#include "ReplyText.h"
#include "UniqueFd.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vaskor::receipt {

namespace {

// A path in a reply leaves room for the words around it within the 200 bytes.
constexpr std::size_t kPathInReply = 120;

// The two commonest causes get their own sentence with the path in it, as there the path or its
// rights are what the operator must look at; other errors give the system's reason. The caller
// hands over errno at once, before another call can change it.
Failure cannotOpen(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Refused("Arquivo XML nao encontrado: " + ShortenForReply(path, kPathInReply));
    case EACCES:
    case EPERM:
        return Refused("Sem permissao para ler o arquivo XML " +
                       ShortenForReply(path, kPathInReply));
    default:
        return Refused("Nao foi possivel abrir o arquivo XML: " + SystemReason(error));
    }
}

Result<std::string> readCapped(int fd, size_t sizeHint, size_t maxBytes) {
    std::string contents;
    // The hint only sets the capacity. What is returned follows the bytes read() delivers, so a
    // file that shrank since it was measured gives a shorter string.
    contents.reserve(sizeHint + 1);
    std::array<char, 65536> block;
    while (contents.size() <= maxBytes) {
        const size_t wanted = std::min(block.size(), maxBytes + 1 - contents.size());
        const ssize_t n = ::read(fd, block.data(), wanted);
        // A signal that arrives before any byte is read is no failure, so the same read is tried
        // again. errno means something only when n is negative, hence the order of the test.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Refused("Erro ao ler o arquivo XML: " + SystemReason(errno));
        }
        // Only zero marks the end of the file; a read shorter than wanted just goes round the loop
        // again.
        if (n == 0) {
            break;
        }
        contents.append(block.data(), static_cast<size_t>(n));
    }
    return contents;
}

} // namespace

// The division drops fractions, so a limit reads exactly only in whole units of 1048576 bytes:
// 5242880 gives "5 MB", 1572864 gives "1 MB".
Failure DocumentTooLarge(size_t maxBytes) {
    return Refused("Arquivo XML grande demais: limite de " +
                   std::to_string(maxBytes / (1024 * 1024)) + " MB");
}

Result<std::string> ReadDocumentFile(const std::string& path, size_t maxBytes) {
    if (path.empty()) {
        return Refused("Caminho do arquivo XML vazio");
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.Valid()) {
        return cannotOpen(errno, path);
    }
    struct stat info {};
    // Asking the open descriptor, not the path, ties the checks and the read to one file, even if
    // the path is replaced in between.
    if (::fstat(file.Get(), &info) != 0) {
        return cannotOpen(errno, path);
    }
    // A folder can be opened read-only without error, so it has to be caught here; it comes before
    // the general test to get its own message.
    if (S_ISDIR(info.st_mode)) {
        return Refused("O caminho indicado e uma pasta, nao um arquivo XML");
    }
    if (!S_ISREG(info.st_mode)) {
        return Refused("O caminho indicado nao e um arquivo comum");
    }
    // The size is meaningful because only regular files get this far. A file of exactly maxBytes
    // passes.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        return DocumentTooLarge(maxBytes);
    }
    return readCapped(file.Get(), static_cast<size_t>(info.st_size), maxBytes);
}

} // namespace vaskor::receipt
