// SPDX-License-Identifier: MIT
#include "support/SettingsSearch.h"
#include "support/GlobalTools.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <unistd.h>

// Builds the ordered list of folders that may hold VASKOR.INI and picks the file from it. The
// overloads without arguments gather the running program's folders and pass them to the overloads
// that take folders, so the same search works on any folders given. No result is kept between
// calls: each one reads the disk again.
std::string DiretorioExecutavel() {
    std::array<char, 4096> buffer{};
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return ".";
    }
    // readlink adds no terminating null, so the string is built from the returned length.
    return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length)))
        .parent_path()
        .string();
}

std::string DiretorioConfiguracaoInstalacao(const std::string& pastaExecutavel) {
    std::filesystem::path folder = std::filesystem::path(pastaExecutavel).lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path(); // "PREFIX/bin/"
    }
    const std::filesystem::path binaries(VASKOR_INSTALL_BINDIR);
    // The root folder has no parts to strip, and an absolute bin or configuration folder does not
    // lie under a prefix.
    if (folder.relative_path().empty() || binaries.is_absolute() ||
        std::filesystem::path(VASKOR_INSTALL_SYSCONFDIR).is_absolute()) {
        return {};
    }
    // The prefix is what is left once the bin folder's own parts are taken off the end.
    std::filesystem::path prefix = folder;
    // Compared from the end backwards: with "bin", /opt/x/bin leaves /opt/x, while /opt/x/build
    // fails at its first part.
    for (auto part = binaries.end(); part != binaries.begin();) {
        --part;
        if (prefix.filename() != *part) {
            return {};
        }
        prefix = prefix.parent_path();
    }
    // GNU's rule, which the install follows: /usr keeps its settings in /etc.
    if (prefix == "/usr" || prefix == "/") {
        return "/etc";
    }
    return (prefix / VASKOR_INSTALL_SYSCONFDIR).string();
}

std::vector<std::string> PastasArquivoIni(const std::string& pastaExecutavel,
                                          const std::string& pastaSistema,
                                          const std::string& pastaWindows) {
    std::vector<std::string> folders;
    for (const std::string& folder : {pastaExecutavel, pastaSistema, pastaWindows,
                                      DiretorioConfiguracaoInstalacao(pastaExecutavel)}) {
        // Empty is what a folder outside an install gives. A repeated folder keeps its first,
        // higher place.
        if (!folder.empty() && std::ranges::find(folders, folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    return folders;
}

std::vector<std::string> PastasArquivoIni() {
    return PastasArquivoIni(DiretorioExecutavel(), DiretorioSistema(), DiretorioWindows());
}

std::string CaminhoArquivoIni(const std::string& pasta) {
    return pasta + "/VASKOR.INI";
}

std::string LocalizaArquivoIni(const std::vector<std::string>& pastas) {
    for (const std::string& folder : pastas) {
        const std::string candidate = CaminhoArquivoIni(folder);
        std::error_code ignored;
        // With the error_code an unreadable folder counts as holding no file instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ignored)) {
            return candidate;
        }
    }
    // This path may not exist; the caller gets a name in any case.
    return CaminhoArquivoIni(pastas.empty() ? std::string(".") : pastas.front());
}

std::string LocalizaArquivoIni(const std::string& pastaExecutavel, const std::string& pastaSistema,
                               const std::string& pastaWindows) {
    return LocalizaArquivoIni(PastasArquivoIni(pastaExecutavel, pastaSistema, pastaWindows));
}

std::string LocalizaArquivoIni() {
    return LocalizaArquivoIni(PastasArquivoIni());
}
