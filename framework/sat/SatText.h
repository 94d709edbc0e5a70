#pragma once
// Fitting text to a column count. Texts are valid UTF-8 (the document model cleans
// them) and every code point takes one column: the printer's code table gives each
// character one byte and one cell.

#include <string>
#include <string_view>
#include <vector>

namespace vaskor::sat {

size_t Largura(std::string_view texto);

// Word wrap: breaks at spaces, splits a word only when it is wider than a line, and
// keeps every character except the spaces where it breaks. Spaces inside a line that
// fits (alignment in notes) are kept. An empty text gives one empty line.
std::vector<std::string> Quebra(std::string_view texto, size_t largura);

// Parts kept whole where possible ("IE: 123"), joined by the separator, as many per
// line as fit; a line never starts or ends with the separator.
std::vector<std::string> Agrupa(const std::vector<std::string>& partes, std::string_view separador,
                                size_t largura);

// A label on the left and a value on the right edge; the label wraps, and the value
// goes on a line of its own when it does not fit beside the label's last line.
std::vector<std::string> EsquerdaDireita(std::string_view esquerda, std::string_view direita,
                                         size_t largura);

// Wrapped, then each line pushed to the right edge.
std::vector<std::string> AlinhaDireita(std::string_view texto, size_t largura);

} // namespace vaskor::sat
