// SPDX-License-Identifier: MIT
#pragma once
// The printer's character code tables and the transcoding of text into them.

#include <cstdint>
#include <string>
#include <string_view>

namespace vaskor {

// Values are the ESC t numbers.
enum class CodeTable : uint8_t { PC437 = 0, PC850 = 2, PC860 = 3 };

// UTF-8 text into the table's bytes. Bytes that are not valid UTF-8 are read as
// Windows-1252; a character the table lacks becomes '?'. Control characters pass.
std::string TranscodeToTable(std::string_view text, CodeTable table);

} // namespace vaskor
