// SPDX-License-Identifier: MIT
#pragma once
// Text taken from fiscal XML, made safe to print and to reply with.

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace vaskor::xml {

enum class LineBreaks { AsSpaces, Keep };

// Valid UTF-8 without control characters, so that one code point is one printed cell and
// no stray command byte reaches the printer. A byte that is not part of a UTF-8 character
// is read as Latin-1. Line breaks (CR LF, CR or LF) survive only where the field may hold
// them, as '\n'.
std::string CleanText(std::string_view text, LineBreaks lineBreaks);

// Without the blanks XML allows around a value: space, tab, CR and LF.
std::string_view TrimBlanks(std::string_view text);

// All of an element's text: a value may mix plain text and CDATA sections, and the first
// text lives in the element itself (parse_embed_pcdata).
std::string ElementText(pugi::xml_node element);

// Characters of a text cleaned by CleanText, as the schemas count their lengths.
size_t CharacterCount(std::string_view utf8);

// The same text in printable ASCII for a reply: accented Latin-1 letters lose their
// accents, any other character becomes '?'.
std::string AsciiApproximation(std::string_view utf8);

} // namespace vaskor::xml
