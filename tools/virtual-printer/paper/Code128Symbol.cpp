// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/Code128Symbol.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vaskor::vp {
namespace {

// Widths of the bars and spaces of symbol values 0 to 106, in modules, bar first.
constexpr std::array<std::string_view, 107> kPatterns{
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// Symbol values with a meaning of their own. FNC4 is 101 in set A and 100 in set B, the
// values that switch to the other of the two sets.
constexpr int kFnc3 = 96, kFnc2 = 97, kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101,
              kFnc1 = 102, kStartA = 103, kStop = 106;
// The remainder lies in 0 to 102, so the check character cannot take a start or stop pattern.
constexpr int kCheckModulus = 103;

bool IsCodeSet(char c) {
    return c == 'A' || c == 'B' || c == 'C';
}

int SwitchTo(char set) {
    return set == 'A' ? kCodeA : set == 'B' ? kCodeB : kCodeC;
}

// Reads the data into symbol values, and the text a printer shows under the bars.
class Code128Reader {
  public:
    // Keeps only a view: the data must outlive the reader. Read is meant to be called once, since
    // it appends to the values and text already there.
    explicit Code128Reader(std::string_view data) : data_(data) {}

    // All of the data read, or why it cannot be drawn.
    Result<> Read() {
        if (data_.size() < 2 || data_[0] != '{' || !IsCodeSet(data_[1])) {
            return Refused("barcode", "it must start with {A, {B or {C");
        }
        set_ = data_[1];
        // The start character also selects the set: 103 for A, 104 for B, 105 for C.
        values_.push_back(kStartA + (set_ - 'A'));
        // There is no step in the loop header: ReadCode and ReadCharacter move at_ past what they
        // accept.
        for (at_ = 2; at_ < data_.size();) {
            // Only set B contains a brace, so only there does "{{" stand for one. In sets A and C
            // a "{" is always taken as the start of a code.
            const bool literalBrace = set_ == 'B' && Next() == '{';
            const bool code = data_[at_] == '{' && !literalBrace;
            if (Result<> read = code ? ReadCode() : ReadCharacter(set_); !read) {
                return read;
            }
        }
        // Input such as "{B{1" reads without error but encodes no character.
        if (!hasData_) {
            return Refused("barcode", "it holds codes but no data");
        }
        return Done{};
    }

    const std::vector<int>& Values() const { return values_; }
    const std::string& Text() const { return text_; }

  private:
    // NUL stands for the end of the data; that is enough because callers only compare the result
    // with "{".
    char Next() const { return at_ + 1 < data_.size() ? data_[at_ + 1] : '\0'; }

    // Counted from 1 over the whole data, including the opening code set selection.
    std::string Position() const { return "position " + std::to_string(at_ + 1); }

    Result<> ReadCode() {
        if (at_ + 1 >= data_.size()) {
            return Refused("barcode", "it ends in the middle of a code");
        }
        const char code = data_[at_ + 1];
        if (IsCodeSet(code)) {
            // Selecting the current set again must add no value, because the number would mean
            // something else there: 100 is FNC4 within set B, and 99 is the digit pair 99 within
            // set C.
            if (code != set_) {
                values_.push_back(SwitchTo(code));
                set_ = code;
            }
            at_ += 2;
            return Done{};
        }
        // Handled before the set C test below, since FNC1 exists in all three sets.
        if (code == '1') {
            values_.push_back(kFnc1);
            at_ += 2;
            return Done{};
        }
        if (code != '2' && code != '3' && code != '4' && code != 'S') {
            const auto byte = static_cast<unsigned char>(code);
            const std::string shown = byte > 0x20 && byte < 0x7F
                                          ? "{" + std::string(1, code)
                                          : "{ and byte " + std::to_string(byte);
            return Refused("barcode", shown + " at " + Position() + " is not a Code 128 code");
        }
        // In set C the values 96 to 98 are digit pairs and 100 and 101 switch sets, so these codes
        // would be misread.
        if (set_ == 'C') {
            return Refused("barcode", "{" + std::string(1, code) + " at " + Position() +
                                          " does not exist in set C");
        }
        // Moved on only after the refusals above, whose Position() must still point at the brace.
        at_ += 2;
        switch (code) {
        case '2':
            values_.push_back(kFnc2);
            return Done{};
        case '3':
            values_.push_back(kFnc3);
            return Done{};
        case '4':
            values_.push_back(set_ == 'A' ? kCodeA : kCodeB);
            return Done{};
        default:
            values_.push_back(kShift);
            if (at_ >= data_.size()) {
                return Refused("barcode", "a shift must be followed by a character");
            }
            // Only this one character is read in the other set; set_ stays as it was, so the loop
            // carries on in the old set.
            return ReadCharacter(set_ == 'A' ? 'B' : 'A');
        }
    }

    // Reads one character in the given set, which differs from set_ after a shift. at_ must be
    // inside the data.
    Result<> ReadCharacter(char set) {
        const auto byte = static_cast<unsigned char>(data_[at_]);
        const std::optional<int> value = ValueIn(set, byte);
        if (!value) {
            return Refused("barcode", "byte " + std::to_string(byte) + " at " + Position() +
                                          " is not in set " + std::string(1, set));
        }
        values_.push_back(*value);
        hasData_ = true;
        if (set == 'C') {
            // One byte stands for two digits, with the leading zero kept: byte 7 shows as "07".
            text_ += char('0' + byte / 10);
            text_ += char('0' + byte % 10);
        } else {
            // Control characters and DEL have no glyph, so a space takes their place under the
            // bars.
            text_ += byte < 0x20 || byte == 0x7F ? ' ' : char(byte);
        }
        at_ += byte == '{' && set == 'B' ? 2 : 1; // "{{"
        return Done{};
    }

    // Maps a byte to its symbol value, or to nothing if the set lacks it. Set A puts 32 to 95 at 0
    // to 63 and the control characters at 64 to 95, so a line feed (10) is 74. Set B subtracts 32
    // throughout, so "a" (97) is 65. In set C the byte is the value.
    std::optional<int> ValueIn(char set, unsigned char byte) const {
        switch (set) {
        case 'A':
            return byte < 0x20   ? std::optional(byte + 64)
                   : byte < 0x60 ? std::optional(byte - 32)
                                 : std::nullopt;
        case 'B':
            // A single brace gets this far only after a shift from set A; the loop in Read sends
            // others to ReadCode.
            if (byte == '{' && Next() != '{') {
                return std::nullopt;
            }
            return byte >= 0x20 && byte < 0x80 ? std::optional(byte - 32) : std::nullopt;
        default:
            return byte <= 99 ? std::optional<int>(byte) : std::nullopt;
        }
    }

    std::string_view data_;
    std::size_t at_ = 0;
    char set_ = 0;
    std::vector<int> values_;
    std::string text_;
    bool hasData_ = false;
};

// Patterns alternate from a bar, so value 0, "212222", gives 11011001100. Six widths end on a
// space, which lets the next pattern open with a bar; the stop pattern has a seventh width and
// closes with one.
void AppendModules(std::vector<uint8_t>& dark, int value) {
    bool bar = true;
    for (const char width : kPatterns[std::size_t(value)]) {
        dark.insert(dark.end(), std::size_t(width - '0'), bar ? 1 : 0);
        bar = !bar;
    }
}

} // namespace

Result<SymbolModules> EncodeCode128(std::string_view data) {
    Code128Reader reader(data);
    if (Result<> read = reader.Read(); !read) {
        return read.Error();
    }
    const std::vector<int>& values = reader.Values();
    // The start value counts once and each later value is weighted by its position. "{BAB" gives
    // 104, 33, 34: 104 + 33 leaves 34, then 34 + 2 * 34 gives 102. Reducing at each step keeps the
    // sum small on long data. Read guarantees at least one value after the start, so the result is
    // always reduced.
    int check = values.front();
    for (std::size_t i = 1; i < values.size(); ++i) {
        check = (check + int(i) * values[i]) % kCheckModulus;
    }
    SymbolModules symbol;
    for (const int value : values) {
        AppendModules(symbol.dark, value);
    }
    AppendModules(symbol.dark, check);
    AppendModules(symbol.dark, kStop);
    symbol.rows = 1;
    // Taken once the stop pattern is in: characters are 11 modules wide and the stop 13, so "{BAB"
    // makes 4 * 11 + 13 = 57 columns.
    symbol.columns = int(symbol.dark.size());
    symbol.humanReadable = reader.Text();
    return symbol;
}

} // namespace vaskor::vp
