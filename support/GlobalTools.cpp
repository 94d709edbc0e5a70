// SPDX-License-Identifier: MIT
#include "GlobalTools.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>

// Fits text to fixed widths, converts typed numbers with a fallback, and works out where
// VASKOR.INI is. The padding helpers build on CompletaCaracter, which returns exactly largura
// bytes: longer text loses its end, shorter text is filled on the right. For the settings file,
// PastasArquivoIni turns the executable's folder and the fixed folders into an ordered list, and
// LocalizaArquivoIni probes that list, giving a path even when no file is found. No state is kept
// between calls.
std::string CompletaCaracter(std::string_view texto, char preenchimento, int32_t largura) {
    if (largura <= 0) {
        return {};
    }
    const auto width = static_cast<std::size_t>(largura);
    std::string result(texto.substr(0, width));
    result.append(width - result.size(), preenchimento);
    return result;
}

std::string CompletaEspacos(std::string_view texto, int32_t largura) {
    return CompletaCaracter(texto, ' ', largura);
}

// Text shorter than quantidade comes back whole and unpadded; "abcde" with 2 gives "de".
std::string Direita(std::string_view texto, int32_t quantidade) {
    if (quantidade <= 0) {
        return {};
    }
    const auto count = static_cast<std::size_t>(quantidade);
    return std::string(count >= texto.size() ? texto : texto.substr(texto.size() - count));
}

// Text already as long as largura or longer is returned whole, where CompletaCaracter would cut
// it.
std::string CentralizaCaracter(std::string_view texto, char preenchimento, int32_t largura) {
    const auto length = static_cast<int64_t>(texto.size());
    if (largura <= length) {
        return std::string(texto);
    }
    // An odd gap puts the extra fill on the right: "abc" in 6 gets 3 / 2 = 1 before it, then 6 - 4
    // = 2 after it.
    const auto left = static_cast<int32_t>((largura - length) / 2);
    std::string result = CompletaCaracter({}, preenchimento, left);
    result += texto;
    result += CompletaCaracter({}, preenchimento, largura - static_cast<int32_t>(result.size()));
    return result;
}

std::string Centraliza(std::string_view texto, int32_t largura) {
    return CentralizaCaracter(texto, ' ', largura);
}

std::string DiretorioSistema() {
    return "/etc";
}

std::string DiretorioWindows() {
    return "/usr/local/etc";
}

std::string DiretorioExecutavel() {
    std::array<char, 4096> buffer{};
    // readlink adds no terminating null, so the returned length alone marks where the path ends.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return ".";
    }
    return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length)))
        .parent_path()
        .string();
}

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Digits after the prefix: a bit pattern of at most 32 bits.
std::optional<uint32_t> parseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint64_t>(digit);
        // Checked after each digit, so value is below 2^32 before the next multiplication and the
        // 64-bit arithmetic cannot wrap, however many digits come. Leading zeros cost nothing.
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

// Magnitude of a decimal number, limited so that -2147483648 still fits.
std::optional<uint64_t> parseDecimal(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // The sign is unknown here, so 2147483648 passes; StrToIntDef turns it down when there is
        // no minus.
        if (value > static_cast<uint64_t>(INT32_MAX) + 1) {
            return std::nullopt;
        }
    }
    return value;
}

// "$1F", "0x1F" and "x1F" all give "1F". A bare "$" gives an empty view, not nullopt, so parseHex
// then rejects it.
std::optional<std::string_view> hexDigitsAfterPrefix(std::string_view text) {
    for (std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
        if (text.starts_with(prefix)) {
            return text.substr(prefix.size());
        }
    }
    return std::nullopt;
}

} // namespace

// Only leading spaces are skipped: "12 " fails on its last character and gives padrao.
int32_t StrToIntDef(std::string_view texto, int32_t padrao) {
    std::size_t start = texto.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return padrao;
    }
    std::string_view rest = texto.substr(start);
    const bool negative = rest.front() == '-';
    if (rest.front() == '-' || rest.front() == '+') {
        rest.remove_prefix(1);
    }
    // A prefix settles the base: bad digits after it give padrao, with no second try as decimal.
    if (auto hexDigits = hexDigitsAfterPrefix(rest)) {
        const auto pattern = parseHex(*hexDigits);
        if (!pattern) {
            return padrao;
        }
        const auto value = static_cast<int32_t>(*pattern);
        // Subtracting as unsigned wraps instead of overflowing, even for 0x80000000. "$FFFFFFFF"
        // gives -1, and "-$FFFFFFFF" gives 1.
        return negative ? static_cast<int32_t>(0u - *pattern) : value;
    }
    const auto magnitude = parseDecimal(rest);
    if (!magnitude || (!negative && *magnitude > INT32_MAX)) {
        return padrao;
    }
    // Negated in 64 bits, because 2147483648 has no positive int32_t form to negate.
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(*magnitude)
                                         : static_cast<int64_t>(*magnitude));
}

std::string DiretorioConfiguracaoInstalacao(const std::string& pastaExecutavel) {
    std::filesystem::path folder = std::filesystem::path(pastaExecutavel).lexically_normal();
    // A trailing slash leaves an empty last part, which would never match the bin folder's name
    // below.
    if (!folder.has_filename()) {
        folder = folder.parent_path(); // "PREFIX/bin/"
    }
    const std::filesystem::path binaries(VASKOR_INSTALL_BINDIR);
    // An absolute bin or configuration folder does not hang under a prefix, so none can be worked
    // out from the executable's place.
    if (folder.relative_path().empty() || binaries.is_absolute() ||
        std::filesystem::path(VASKOR_INSTALL_SYSCONFDIR).is_absolute()) {
        return {};
    }
    // The prefix is what is left once the bin folder's own parts are taken off the end.
    std::filesystem::path prefix = folder;
    // Parts are compared from the last backwards. If the bin folder is "bin", "/opt/v/bin" leaves
    // "/opt/v", while "/opt/v/build" stops at once with an empty result.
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
        // Folders are compared as plain text, and the first occurrence keeps its place. An empty
        // name, as for an executable outside an install, is left out.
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
        // With an error code the check does not throw: a folder that cannot be examined counts as
        // holding no file, and the search goes on.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored)) {
            return candidate;
        }
    }
    // An empty list gives "./VASKOR.INI".
    return CaminhoArquivoIni(pastas.empty() ? std::string(".") : pastas.front());
}

std::string LocalizaArquivoIni(const std::string& pastaExecutavel, const std::string& pastaSistema,
                               const std::string& pastaWindows) {
    return LocalizaArquivoIni(PastasArquivoIni(pastaExecutavel, pastaSistema, pastaWindows));
}

std::string LocalizaArquivoIni() {
    return LocalizaArquivoIni(PastasArquivoIni());
}
