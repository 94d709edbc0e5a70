// SPDX-License-Identifier: MIT
#pragma once
// The printer's character code tables, the numbers printers give them, and the transcoding
// of text into them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

// Values are the numbers the library's callers give tables by (Vaskor_EnviaBufferFormatado),
// which are the ESC t numbers of most ESC/POS printers; a printer profile may number them
// otherwise (TableNumbers).
enum class CodeTable : uint8_t { PC437 = 0, PC850 = 2, PC860 = 3 };

inline constexpr std::array kCodeTables = {CodeTable::PC437, CodeTable::PC850, CodeTable::PC860};

// Its number for the library's callers.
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

// The ESC t number a printer gives each table, where it has the table. Without a profile
// each table has the number CodeTableNumber gives it.
class TableNumbers {
  public:
    TableNumbers();

    std::optional<uint8_t> Of(CodeTable table) const;
    void Set(CodeTable table, std::optional<uint8_t> number);
    bool HasAny() const;
    bool Has(CodeTable table) const { return Of(table).has_value(); }

    // The table text asked for in a table prints in: that one where the printer has it,
    // else the nearest it has for Portuguese: PC850 and PC860 stand in for each other (both
    // hold every Portuguese letter), PC437 comes last.
    CodeTable Serving(CodeTable asked) const;

    bool operator==(const TableNumbers&) const = default;

  private:
    std::array<std::optional<uint8_t>, kCodeTables.size()> numbers_;
};

} // namespace vaskor
