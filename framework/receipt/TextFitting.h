// SPDX-License-Identifier: MIT
#pragma once
// Fitting text to a column count. Texts are valid UTF-8 (the document model cleans
// them) and every code point takes one column: the printer's code table gives each
// character one byte and one cell.

#include <string>
#include <string_view>
#include <vector>

namespace vaskor::receipt {

size_t Width(std::string_view text);

// Word wrap: breaks at spaces, splits a word only when it is wider than a line, and
// keeps every character except the spaces where it breaks. Spaces inside a line that
// fits (alignment in notes) are kept. An empty text gives one empty line.
std::vector<std::string> Wrap(std::string_view text, size_t width);

// Parts kept whole where possible ("IE: 123"), joined by the separator, as many per
// line as fit; a line never starts or ends with the separator.
std::vector<std::string> PackParts(const std::vector<std::string>& parts,
                                   std::string_view separator, size_t width);

// A label on the left and a value at the right edge of the label's last line; when the
// value does not fit there, it follows on right-aligned lines of its own.
std::vector<std::string> LabelAndValue(std::string_view label, std::string_view value,
                                       size_t width);

// Wrapped, then each line pushed to the right edge.
std::vector<std::string> AlignRight(std::string_view text, size_t width);

// The parts that are not empty, joined by the separator (an address without the parts it
// lacks).
std::string JoinPresent(const std::vector<std::string>& parts, std::string_view separator);

} // namespace vaskor::receipt
