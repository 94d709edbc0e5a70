// SPDX-License-Identifier: MIT
#pragma once
// The printer's character code tables and the transcoding of text into them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

// Values are the ESC t numbers.
enum class CodeTable : uint8_t { PC437 = 0, PC850 = 2, PC860 = 3 };

inline constexpr std::array kCodeTables = {CodeTable::PC437, CodeTable::PC850, CodeTable::PC860};

// Its ESC t number.
constexpr int32_t CodeTableNumber(CodeTable table) {
    return static_cast<int32_t>(table);
}
const char* CodeTableName(CodeTable table); // "PC437"
std::optional<CodeTable> CodeTableNumbered(int32_t number);
// By its code page, as people write it: "437", "PC437" or "pc437".
std::optional<CodeTable> CodeTableNamed(std::string_view name);
// "0 (PC437), 2 (PC850) ou 3 (PC860)", for a reply that asks for a valid number.
std::string CodeTableChoices();

// UTF-8 text into the table's bytes. Bytes that are not valid UTF-8 are read as
// Windows-1252; a character the table lacks becomes '?'. Control characters pass.
std::string TranscodeToTable(std::string_view text, CodeTable table);

struct TableText {
    std::string bytes;     // as TranscodeToTable gives them
    std::u32string absent; // the characters printed as '?', each once, in the text's order
};
TableText TranscodeNotingAbsent(std::string_view text, CodeTable table);

bool TableHas(CodeTable table, char32_t character);

} // namespace vaskor
