// SPDX-License-Identifier: MIT
#include "XmlProblem.h"

#include <algorithm>

namespace vaskor::xml {

namespace {

// Builds the message from two parts: the place, counted from the result's byte offset into the
// parsed text, and the reason. The reason is the truncation wording when that offset falls at the
// end of the text, and otherwise the status looked up in a switch. The offset is clamped to the
// text before either part uses it. A status without a case of its own leaves the switch and gets
// the unknown-error wording.
const char* whatIsWrong(pugi::xml_parse_status status) {
    switch (status) {
    case pugi::status_ok:
        return "nenhum problema";
    case pugi::status_file_not_found:
        return "arquivo nao encontrado";
    case pugi::status_io_error:
        return "erro de leitura";
    case pugi::status_out_of_memory:
        return "memoria insuficiente";
    case pugi::status_internal_error:
        return "erro interno do leitor de XML";
    case pugi::status_unrecognized_tag:
        return "marcacao nao reconhecida";
    case pugi::status_bad_pi:
        return "instrucao de processamento malformada";
    case pugi::status_bad_comment:
        return "comentario malformado";
    case pugi::status_bad_cdata:
        return "secao CDATA malformada";
    case pugi::status_bad_doctype:
        return "declaracao DOCTYPE malformada";
    case pugi::status_bad_pcdata:
        return "texto malformado";
    case pugi::status_bad_start_element:
        return "abertura de elemento malformada";
    case pugi::status_bad_attribute:
        return "atributo malformado";
    case pugi::status_bad_end_element:
        return "fechamento de elemento malformado";
    case pugi::status_end_element_mismatch:
        return "fechamento de elemento nao corresponde a abertura";
    case pugi::status_append_invalid_root:
        return "raiz invalida";
    case pugi::status_no_document_element:
        return "nenhum elemento";
    }
    return "erro desconhecido";
}

// pugixml stops on the last byte of a text that ends before its elements are closed.
bool truncated(const pugi::xml_parse_result& result, std::size_t offset, std::string_view text) {
    // In a text of 10 bytes an error at offset 9 counts as truncation, one at offset 8 keeps its
    // own wording. A text without any element is exempt, since an empty one would pass the size
    // test too (0 + 1 >= 0).
    return result.status != pugi::status_no_document_element && offset + 1 >= text.size();
}

} // namespace

std::string XmlProblem(const pugi::xml_parse_result& result, std::string_view text) {
    // The negative case is cut to 0 before the cast; cast first, it would wrap to a huge number
    // and be reported as the end of the text.
    const auto offset =
        std::min(static_cast<std::size_t>(std::max<ptrdiff_t>(result.offset, 0)), text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n');
    const auto line = std::ranges::count(before, '\n') + 1;
    // Counted in bytes from 1, so an accented letter in UTF-8 moves the column by two. An error at
    // offset 7 whose last line feed is at offset 3 is in column 7 - 4 + 1 = 4; without a line feed
    // before it the line starts at 0.
    const std::size_t column =
        offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    const std::string what = truncated(result, offset, text)
                                 ? "arquivo truncado: termina no meio do documento"
                                 : whatIsWrong(result.status);
    return what + " (linha " + std::to_string(line) + ", coluna " + std::to_string(column) + ")";
}

} // namespace vaskor::xml
