#pragma once
// The text of a document's field made safe to print: valid UTF-8 without control
// characters, so that one code point is one printed cell and no stray command byte
// reaches the printer.

#include <string>
#include <string_view>

namespace vaskor::receipt {

enum class LineBreaks { Keep, AsSpaces };

// A byte that is not part of a UTF-8 character is read as Latin-1 (one byte, one
// character, the one cell the width checks count for it; below U+00A0 it becomes '?').
// Other control characters become spaces; a CR LF pair is one line break, and line
// breaks survive only where the field may hold them.
std::string CleanText(std::string_view text, LineBreaks lineBreaks);

// Without the spaces, tabs and line breaks around it.
std::string_view TrimBlanks(std::string_view text);

} // namespace vaskor::receipt
