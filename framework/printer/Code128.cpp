// SPDX-License-Identifier: MIT
#include "framework/printer/Code128.h"

#include "framework/base/Digits.h"
#include "framework/printer/BarcodeCharacters.h"

namespace vaskor {

namespace {

// Counts the symbol characters for the width, and keeps the text they carry.
class Code128Reader {
  public:
    // Keeps a view, not a copy: the text must outlive the reader.
    explicit Code128Reader(std::string_view data) : data_(data) {}

    // Each turn consumes at least one byte or fails, so the loop ends. "{C1234" counts three
    // symbols, the selector and two pairs, and is (3 + 1) * 11 + 13 = 57 modules wide.
    Result<LinearBarcode> Read() {
        while (at_ < data_.size()) {
            const Result<> read = isCode(at_) ? readCode() : readCharacter(set_);
            if (!read) {
                return read.Error();
            }
        }
        // Selectors and function codes alone, such as "{B{1", carry nothing to print.
        if (dataCharacters_ == 0) {
            return NoBarcodeData(SymbologyName(Symbology::Code128));
        }
        // Eleven modules per character (the check character included) and 13 for the stop.
        return LinearBarcode{out_, (symbols_ + 1) * 11 + 13};
    }

    const std::string& Text() const { return text_; }

  private:
    // A doubled brace is data. A lone one at the very end counts as a code, so that readCode
    // refuses it.
    bool isCode(std::size_t at) const {
        return data_[at] == '{' && !(at + 1 < data_.size() && data_[at + 1] == '{');
    }

    // Without the cast, a byte from 0x80 up could be negative and pass for set A.
    static bool inSet(char c, char set) {
        const auto code = static_cast<unsigned char>(c);
        return set == 'A' ? code < 0x60 : (code >= 0x20 && code < 0x80);
    }

    // Set C has a symbol for function 1 but none for the other functions or the shift.
    bool codeAllowed(char code) const {
        switch (code) {
        case 'A':
        case 'B':
        case 'C':
            return code != set_; // no symbol character selects the set already in use
        case '1':
            return true;
        case '2':
        case '3':
        case '4':
        case 'S':
            return set_ != 'C';
        default:
            return false;
        }
    }

    // "'{x'", or "'{' e caractere de codigo N" when what follows the brace is no visible
    // character: a reply never carries a raw byte of the data.
    std::string describeCode(std::size_t at) const {
        if (at + 1 < data_.size() && !IsVisibleCharacter(data_[at + 1])) {
            return "'{' e caractere de codigo " +
                   std::to_string(static_cast<unsigned char>(data_[at + 1]));
        }
        return "'" + std::string(data_.substr(at, 2)) + "'";
    }

    Result<> readCode() {
        const std::size_t at = at_;
        const char code = at + 1 < data_.size() ? data_[at + 1] : '\0';
        const auto refused = [&](const char* why) {
            return Refused("codigo-de-barras", "Codigo " + describeCode(at) + " na posicao " +
                                                   std::to_string(at + 1) + why);
        };
        if (!codeAllowed(code)) {
            return refused(" nao e permitido em CODE128 (use {{ para uma chave)");
        }
        // Codes go out as written but never into text_, which is why the printed label lacks them.
        out_ += data_.substr(at, 2);
        at_ += 2;
        // The leading selector counts too: it is the symbol's start character.
        ++symbols_;
        if (code == 'A' || code == 'B' || code == 'C') {
            set_ = code;
        } else if (code == 'S') {
            // A shift acts on one data character, so neither the end of the data nor another code
            // may follow it.
            if (at_ >= data_.size() || isCode(at_)) {
                return refused(" precisa de um caractere em seguida");
            }
            // The other set is passed for this one character and set_ stays: in "{A{Sab" the 'a'
            // is read in set B, and the 'b' is then refused in set A.
            return readCharacter(set_ == 'A' ? 'B' : 'A');
        }
        return Done{};
    }

    // One data character of the set: a pair of digits in set C; in sets A and B a byte of
    // the set, "{{" standing for a brace.
    Result<> readCharacter(char set) {
        std::size_t length = 1;
        if (set == 'C') {
            // The length is tested first, so the second digit is never read past the end. "{C123"
            // takes 12 and is refused at position 5.
            if (at_ + 1 >= data_.size() || !IsDigit(data_[at_]) || !IsDigit(data_[at_ + 1])) {
                return Refused(
                    "codigo-de-barras",
                    "CODE128 no conjunto C precisa de pares de digitos; veja a posicao " +
                        std::to_string(at_ + 1));
            }
            // The printer gets the pair as one byte, while text_ keeps both digits.
            out_ += Code128Digits(data_.substr(at_, 2));
            length = 2;
            text_ += data_.substr(at_, 2);
        } else {
            if (!inSet(data_[at_], set)) {
                return CharacterNotAllowed(
                    data_, at_, set == 'A' ? "CODE128 conjunto A" : "CODE128 conjunto B");
            }
            // A brace reaches this point only as the first of two: both go to the printer, and the
            // text keeps one.
            length = data_[at_] == '{' ? 2 : 1;
            out_ += data_.substr(at_, length);
            text_ += data_[at_];
        }
        at_ += length;
        ++symbols_;
        ++dataCharacters_;
        return Done{};
    }

    std::string_view data_;
    std::size_t at_ = 0;
    char set_ = 0;
    std::string out_;
    std::string text_;
    int symbols_ = 0;
    int dataCharacters_ = 0;
};

// An even run of digits goes in set C, at half the symbols: "1234" takes two, not four. Other data
// goes in set B with its braces doubled, so "a{b" becomes "{Ba{{b" and no brace is taken for a
// code.
std::string withCodeSet(std::string_view data) {
    if (data.size() % 2 == 0 && AllDigits(data)) {
        return "{C" + std::string(data);
    }
    std::string out = "{B";
    for (char c : data) {
        out += c;
        if (c == '{') {
            out += '{';
        }
    }
    return out;
}

// Only a leading set selector makes the data count as already coded; a text starting with "{1" is
// plain data, its brace included.
bool hasCodeSet(std::string_view data) {
    return data.size() >= 2 && data[0] == '{' &&
           (data[1] == 'A' || data[1] == 'B' || data[1] == 'C');
}

bool inSetB(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 0x20 && code < 0x80;
}

} // namespace

Result<LinearBarcode> EncodeCode128(std::string_view data) {
    const char* what = SymbologyName(Symbology::Code128);
    if (data.empty()) {
        return NoBarcodeData(what);
    }
    // Checked before the selector goes in front, so positions are the operator's own.
    if (!hasCodeSet(data)) {
        if (Result<> characters = EveryCharacter(data, "CODE128 conjunto B", inSetB); !characters) {
            return characters.Error();
        }
    }
    // The temporary string lives until the end of this statement, long enough for Read, whose
    // result holds its own copy.
    Result<LinearBarcode> read =
        Code128Reader(hasCodeSet(data) ? std::string(data) : withCodeSet(data)).Read();
    // Measured after encoding, as the printer's count covers selectors, doubled braces and packed
    // pairs: 506 digits make 2 + 253 = 255 bytes and fit, 508 do not.
    if (read && read->data.size() > kMaxBarcodeLength) {
        return Refused("codigo-de-barras", "CODE128 aceita ate 255 bytes de dados; recebeu " +
                                               std::to_string(read->data.size()));
    }
    return read;
}

std::string Code128Text(std::string_view data) {
    const std::string selected = hasCodeSet(data) ? std::string(data) : withCodeSet(data);
    Code128Reader reader(selected);
    // Read has to run first, as it fills the text. Data that it refuses is shown as it came.
    return reader.Read() ? reader.Text() : std::string(data);
}

std::string Code128Digits(std::string_view digits) {
    std::string out;
    // Takes whole pairs and leaves out an odd last digit; the input must be digits. "1234" gives
    // the bytes 12 and 34, and "00" a zero byte, so the result goes by its length, not by a
    // terminator.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out += static_cast<char>((digits[i] - '0') * 10 + (digits[i + 1] - '0'));
    }
    return out;
}

} // namespace vaskor
