// SPDX-License-Identifier: MIT
#include "framework/printer/BarcodeCharacters.h"

#include <string>

namespace vaskor {

namespace {

// Builds the refusals for barcode data: CharacterNotAllowed has describeCharacter quote the byte
// or give its code, as IsVisibleCharacter decides.
std::string describeCharacter(char c) {
    if (IsVisibleCharacter(c)) {
        return std::string("Caractere '") + c + "'";
    }
    // Through unsigned char, since a plain char may be signed: byte 0xC3 reads 195, not -61.
    return "Caractere de codigo " + std::to_string(static_cast<unsigned char>(c));
}

} // namespace

bool IsVisibleCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code > 0x20 && code < 0x7F;
}

Failure CharacterNotAllowed(std::string_view data, std::size_t index, std::string_view what) {
    // The index must lie inside the data; the reply counts positions from 1.
    return Refused("codigo-de-barras", describeCharacter(data[index]) + " na posicao " +
                                           std::to_string(index + 1) + " nao e permitido em " +
                                           std::string(what));
}

Failure NoBarcodeData(std::string_view what) {
    return Refused("codigo-de-barras",
                   std::string(what) + " sem dados: informe o conteudo do codigo");
}

} // namespace vaskor
