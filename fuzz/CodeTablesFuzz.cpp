// Text into the printer's code tables, against glibc's iconv as an independent reference:
// each character of the text gives one byte, the table's own byte for it or '?', and no
// control byte appears that the text did not hold.

#include "CodeTables.h"
#include "FuzzSupport.h"

#include <iconv.h>

#include <array>
#include <map>
#include <optional>
#include <string>

namespace {

using vaskor::CodeTable;
using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;

constexpr std::array kTables = {CodeTable::PC437, CodeTable::PC850, CodeTable::PC860};

const char* IconvName(CodeTable table) {
    switch (table) {
    case CodeTable::PC850:
        return "IBM850";
    case CodeTable::PC860:
        return "IBM860";
    case CodeTable::PC437:
        break;
    }
    return "IBM437";
}

// One conversion of a whole buffer; nothing when iconv cannot convert all of it.
std::optional<std::string> Convert(const char* to, const char* from, std::string in) {
    const iconv_t converter = iconv_open(to, from);
    Check(converter != reinterpret_cast<iconv_t>(-1), "glibc has the code table", to);
    std::string out(8, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t done = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

// The byte iconv gives the character in the table, or '?' when the table lacks it.
char ExpectedByte(char32_t character, CodeTable table) {
    static std::map<std::pair<char32_t, CodeTable>, char> known;
    const auto [entry, added] = known.try_emplace({character, table}, '?');
    if (added) {
        const std::string utf32(reinterpret_cast<const char*>(&character), sizeof character);
        const std::optional<std::string> bytes = Convert(IconvName(table), "UTF-32LE", utf32);
        if (bytes && bytes->size() == 1) {
            entry->second = (*bytes)[0];
        }
    }
    return entry->second;
}

// A byte that starts no UTF-8 character is read as Windows-1252, as Windows programs wrote.
char32_t Windows1252(unsigned char byte) {
    static const std::array<char32_t, 256> characters = [] {
        std::array<char32_t, 256> table{};
        for (std::size_t b = 0; b < table.size(); ++b) {
            const std::optional<std::string> utf32 =
                Convert("UTF-32LE", "CP1252", std::string(1, static_cast<char>(b)));
            table[b] = 0xFFFD;
            if (utf32 && utf32->size() == sizeof(char32_t)) {
                std::copy(utf32->begin(), utf32->end(), reinterpret_cast<char*>(&table[b]));
            }
        }
        return table;
    }();
    return characters[byte];
}

std::string ControlBytes(std::string_view text) {
    std::string controls;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            controls += c;
        }
    }
    return controls;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vaskor::fuzz::Input input(data, size);
    const CodeTable table = kTables[input.Byte() % kTables.size()];
    const std::string_view text = input.Rest();
    const std::string out = vaskor::TranscodeToTable(text, table);

    Check(ControlBytes(out) == ControlBytes(text),
          "control bytes pass as they are and no other appears", Escaped(out));
    std::size_t at = 0;
    for (std::string_view rest = text; !rest.empty(); ++at) {
        const vaskor::fuzz::Utf8Character character = vaskor::fuzz::FirstUtf8Character(rest);
        const char32_t codePoint = character.length > 0
                                       ? character.codePoint
                                       : Windows1252(static_cast<unsigned char>(rest[0]));
        rest.remove_prefix(std::max<std::size_t>(character.length, 1));
        const char expected = codePoint < 0x80 ? char(codePoint) : ExpectedByte(codePoint, table);
        Check(at < out.size() && out[at] == expected,
              "each character becomes the table's byte for it, or '?'",
              Escaped(text) + " gives " + Escaped(out));
    }
    Check(at == out.size(), "one byte per character", Escaped(out));
    return 0;
}
