// SPDX-License-Identifier: MIT
#pragma once
// Reads printed bytes back as Unicode through the printer's character code table
// (ESC t n). glibc iconv supplies the tables, so they are independent of the driver
// library's own encoder.

#include <array>
#include <string>
#include <string_view>

namespace vaskor::vp {

class CodePageDecoder {
  public:
    // Tables the printer knows; any other n falls back to PC437, as printers do.
    static bool IsKnownTable(int n);

    // One character per byte. A byte the table leaves undefined reads as U+FFFD.
    static std::u32string Decode(std::string_view bytes, int table);

  private:
    using Table = std::array<char32_t, 256>;
    static const Table& TableFor(int n);
};

} // namespace vaskor::vp
