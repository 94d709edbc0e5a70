// SPDX-License-Identifier: MIT
#include "framework/images/ImageFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace vaskor::images {

namespace {

// Opens a picture's file and reads it whole through one descriptor, turning failures into replies
// for the user. Open examines the descriptor rather than the path, so a file put in its place
// afterwards does not change what is read. The object it returns owns that descriptor and the
// identity taken from it, whose size tells ReadAll how much to ask for. A missing file or folder
// gets its own wording, other errors the system's reason.
Failure cannotOpen(const std::string& name, int error) {
    if (error == ENOENT || error == ENOTDIR) {
        return Refused("imagem.arquivo", "Arquivo de imagem ", Quoted{name}, " nao encontrado");
    }
    return Refused("imagem.arquivo", "Nao foi possivel abrir o arquivo de imagem ", Quoted{name},
                   " (" + SystemReason(error) + ")");
}

} // namespace

ImageFile::ImageFile(UniqueFd fd, FileIdentity identity, std::string name)
    : fd_(std::move(fd)), identity_(identity), name_(std::move(name)) {}

Result<ImageFile> ImageFile::Open(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    if (path.empty()) {
        return Refused("imagem.arquivo", "Caminho do arquivo de imagem vazio");
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    // fstat is skipped when the open failed, so errno still tells why. A path such as "logos/" has
    // no file name, and the reply then shows the whole path.
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) {
        return cannotOpen(name.empty() ? path : name, errno);
    }
    // Opening a folder for reading succeeds, so it has to be told apart here.
    if (S_ISDIR(info.st_mode)) {
        return Refused("imagem.arquivo", Quoted{path}, " e uma pasta, nao um arquivo de imagem");
    }
    // The size checks below mean something only for a regular file; a pipe or device has no such
    // length.
    if (!S_ISREG(info.st_mode)) {
        return Refused("imagem.arquivo", Quoted{path}, " nao e um arquivo comum");
    }
    if (info.st_size == 0) {
        return Refused("imagem.arquivo", "O arquivo de imagem ", Quoted{name}, " esta vazio");
    }
    // Exactly 67,108,864 bytes still passes; shifting back by 20 bits gives the 64 shown in the
    // reply.
    if (info.st_size > kMostBytes) {
        return Refused("imagem.arquivo", "O arquivo de imagem ", Quoted{name},
                       " e grande demais; o limite e " + std::to_string(kMostBytes >> 20) + " MB");
    }
    return ImageFile(std::move(fd), IdentityOf(info), std::move(name));
}

// As many bytes as the file had when it was opened: a file that grows meanwhile is read
// as it was, one that shrinks is short and fails to decode.
Result<std::string> ImageFile::ReadAll() const {
    std::string bytes(static_cast<std::size_t>(identity_.size), '\0');
    std::size_t done = 0;
    // pread may return less than asked: if 60 of 100 bytes arrive, the next call asks for 40 at
    // offset 60. Passing the offset leaves the descriptor's own position alone, so a second
    // ReadAll starts from the beginning again.
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd_.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Refused("imagem.arquivo", "Erro ao ler o arquivo de imagem ", Quoted{name_},
                           " (" + SystemReason(errno) + ")");
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    // Drops the zero bytes that were not filled when the file ended early.
    bytes.resize(done);
    return bytes;
}

} // namespace vaskor::images
