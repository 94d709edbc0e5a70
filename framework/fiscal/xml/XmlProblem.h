// SPDX-License-Identifier: MIT
#pragma once
// Why a file is no well-formed XML, in the operator's words: pugixml's status said in
// Portuguese, with the line and column where it was found.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace vaskor::xml {

// "fechamento de elemento nao corresponde a abertura (linha 3, coluna 7)"; text is the
// buffer that was parsed. A text that ends before its elements are closed is said to be
// truncated, whatever pugixml's status says of its last bytes.
std::string XmlProblem(const pugi::xml_parse_result& result, std::string_view text);

} // namespace vaskor::xml
