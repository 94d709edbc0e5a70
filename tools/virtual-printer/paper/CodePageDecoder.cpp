// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/CodePageDecoder.h"

#include <iconv.h>

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

namespace vaskor::vp {
namespace {

// Turns single-byte printer text into Unicode by looking each byte up in a 256-entry table. The
// constructor resolves every table name through SharedTable, which builds a missing table with
// BuildTable, from iconv or from the built-in Katakana string, and keeps it for the whole process.
// Decoders hold only pointers into that shared store, so iconv runs while tables are built and
// Decode is plain indexing.
char32_t DecodeByte(iconv_t converter, unsigned char byte) {
    char in = static_cast<char>(byte);
    char32_t out = 0xFFFD;
    char* inPointer = &in;
    char* outPointer = reinterpret_cast<char*>(&out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    // Returns the converter to its initial state, so no byte's result depends on the one before
    // it.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
        static_cast<std::size_t>(-1)) {
        return 0xFFFD;
    }
    return out;
}

// The upper half of Katakana (0x80 to 0xFF), as escpos-printer-db's encoding data gives it
// (receipt-print-hq/escpos-printer-db, data/encoding.yml, CC BY 4.0): block elements and box
// drawing, the half-width katakana of JIS X 0201, more box drawing, card suits and kanji.
constexpr std::u32string_view kKatakanaUpperHalf =
    U"▁▂▃▄▅▆▇█▏▎▍▌▋▊▉┼┴┬┤├¯─│▕┌┐└┘╭╮╰╯"
    U" ｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ"
    U"ﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ"
    U"═╞╪╡◢◣◥◤♠♥♦♣●○╱╲╳円年月日時分秒〒市区町村人▓\u00A0";
// The copy to offset 0x80 has no bounds check: a longer string would write past the 256 entries, a
// shorter one leave zeros at the end.
static_assert(kKatakanaUpperHalf.size() == 128);

std::array<char32_t, 256> KatakanaTable() {
    std::array<char32_t, 256> table{};
    for (int byte = 0; byte < 0x80; ++byte) {
        table[byte] = char32_t(byte);
    }
    std::ranges::copy(kKatakanaUpperHalf, table.begin() + 0x80);
    return table;
}

std::array<char32_t, 256> BuildTable(const char* name) {
    if (std::string_view(name) == kKatakanaTable) {
        return KatakanaTable();
    }
    std::array<char32_t, 256> table{};
    // Naming the byte order keeps iconv from writing a byte-order mark, which would fill the four
    // bytes DecodeByte has for its one character.
    const iconv_t converter = iconv_open("UTF-32LE", name);
    for (int byte = 0; byte < 256; ++byte) {
        // Without a converter, ASCII still reads as itself: 0x41 gives U+0041, 0x80 gives U+FFFD.
        table[byte] = converter == reinterpret_cast<iconv_t>(-1)
                          ? (byte < 0x80 ? char32_t(byte) : char32_t(0xFFFD))
                          : DecodeByte(converter, static_cast<unsigned char>(byte));
    }
    if (converter != reinterpret_cast<iconv_t>(-1)) {
        iconv_close(converter);
    }
    return table;
}

// Each table is built once, whichever printers use it.
const std::array<char32_t, 256>& SharedTable(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::array<char32_t, 256>> built;
    const std::lock_guard lock(mutex);
    auto found = built.find(name);
    if (found == built.end()) {
        found = built.emplace(name, BuildTable(name.c_str())).first;
    }
    // The reference outlives the lock: map entries stay where they are when others are added, and
    // none is erased.
    return found->second;
}

} // namespace

CodePageDecoder::CodePageDecoder(std::map<int, std::string> tables) {
    for (const auto& [number, name] : tables) {
        tables_.emplace(number, &SharedTable(name));
    }
    if (tables_.empty()) {
        tables_.emplace(0, &SharedTable("IBM437"));
    }
    const auto first = tables.begin();
    const std::string name = first == tables.end() ? "IBM437" : first->second;
    // IBM437 is known to people as PC437; CP1252 keeps its name.
    fallbackName_ = name.starts_with("IBM") ? "PC" + name.substr(3) : name;
}

std::string CodePageDecoder::FallbackName() const {
    return fallbackName_;
}

bool CodePageDecoder::IsKnownTable(int n) const {
    return tables_.contains(n);
}

const CodePageDecoder::Table& CodePageDecoder::TableFor(int n) const {
    const auto found = tables_.find(n);
    // The constructor leaves at least one table, so begin() is valid. It is the lowest number:
    // with tables 0 and 16, 5 selects 0.
    return *(found != tables_.end() ? found : tables_.begin())->second;
}

std::u32string CodePageDecoder::Decode(std::string_view bytes, int table) const {
    const Table& characters = TableFor(table);
    std::u32string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // char may be signed; without the cast, byte 0x80 would index far outside the table.
        text.push_back(characters[static_cast<unsigned char>(byte)]);
    }
    return text;
}

} // namespace vaskor::vp
