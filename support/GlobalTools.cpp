// SPDX-License-Identifier: MIT
#include "support/GlobalTools.h"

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
