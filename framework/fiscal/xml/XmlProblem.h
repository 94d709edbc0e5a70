// SPDX-License-Identifier: MIT
#pragma once
// Why a file is no well-formed XML, in the operator's words: pugixml's status said in
// Portuguese, and what pugixml lets pass though XML forbids it, each with the line and
// column where it was found.

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vaskor::xml {

// "fechamento de elemento nao corresponde a abertura (linha 3, coluna 7)"; text is the
// buffer that was parsed. A text that ends before its elements are closed is said to be
// truncated, whatever pugixml's status says of its last bytes.
std::string XmlProblem(const pugi::xml_parse_result& result, std::string_view text);

// pugixml is lenient by design, and each of these would print what the file does not say:
// a second document element, text outside the document element, a reference to an entity
// (a fiscal document declares none, as it has no DTD) or to a character XML does not allow
// (&#0; would cut a name short), an '&' that starts no reference, and an attribute given
// twice on one element. The first of them with its place, for a document pugixml parsed
// from text (UTF-8, without a DOCTYPE); nothing when there is none. One pass over the text
// and one over the elements.
std::optional<std::string> LenientlyAccepted(const pugi::xml_document& xml, std::string_view text);

} // namespace vaskor::xml
