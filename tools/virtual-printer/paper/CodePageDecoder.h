// SPDX-License-Identifier: MIT
#pragma once
// Reads printed bytes back as Unicode through the printer's character code table
// (ESC t n). glibc iconv supplies the tables, so they are independent of the driver
// library's own encoder, Katakana apart; which number selects which table is the printer's
// (PrinterModel).

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace vaskor::vp {

// Page 1 of Epson's numbering, Katakana, whose box-drawing characters ReceiptLine draws its
// rules with. glibc iconv has no such table; the decoder has it built in under this name.
inline constexpr const char* kKatakanaTable = "KATAKANA";

class CodePageDecoder {
  public:
    // ESC t numbers and the glibc iconv names of the tables they select.
    explicit CodePageDecoder(std::map<int, std::string> tables);

    // A number the printer has a table for; any other falls back to its first table
    // (PC437 where it has it), as printers do.
    bool IsKnownTable(int n) const;

    // The table an unknown number selects, as people name it: "PC437".
    std::string FallbackName() const;

    // One character per byte. A byte the table leaves undefined reads as U+FFFD.
    std::u32string Decode(std::string_view bytes, int table) const;

  private:
    using Table = std::array<char32_t, 256>;
    const Table& TableFor(int n) const;

    std::map<int, const Table*> tables_;
    std::string fallbackName_;
};

} // namespace vaskor::vp
