#pragma once
// A fiscal document's XML parsed as its reader takes it: well formed, without a DTD.

#include "Result.h"

#include <pugixml.hpp>

#include <string>

namespace vaskor::receipt {

// Parses contents in place (the tree's text points into contents, which must outlive it)
// and gives the document element. Refused for blank contents, XML that is not well
// formed, and a DOCTYPE: pugixml neither loads external entities nor expands declared
// ones, and no fiscal document has a reason to carry them. Every text of an element is
// kept in the element itself (parse_embed_pcdata).
Result<pugi::xml_node> ParseXmlInPlace(pugi::xml_document& xml, std::string& contents);

} // namespace vaskor::receipt
