/*
 * Validates text for nine linear symbologies and for QR Code, and hands out printer bytes only
 * when the checks have passed. EncodeBarcode picks an encoder per symbology. The check helpers
 * return an optional text in which a value means refusal, and the encoders turn the outcome into
 * an EncodedBarcode through refused or accepted. UPC-E numbers pass through their UPC-A form,
 * while Code 128 text gets a code set in front and then goes through a writer. FitBarcodeSetup
 * differs in that it clamps bad values and reports them instead of refusing. No state is kept
 * between calls.
 */
#include "Barcodes.h"

#include "Digits.h"

#include <algorithm>
#include <array>
#include <optional>

namespace vaskor {

namespace {

constexpr std::size_t kMaxLength = 255; // n of GS k is one byte

EncodedBarcode refused(std::string erro) {
    return {false, {}, std::move(erro)};
}

// Does no checking of its own, so callers must have validated the data. The enum value goes out
// unchanged as the symbology number of the command.
EncodedBarcode accepted(Symbology symbology, std::string_view data) {
    return {true, escpos::Barcode(static_cast<uint8_t>(symbology), data), {}};
}

// A character as an operator can find it in the text: itself when printable, else its code.
std::string describeCharacter(char c) {
    // Where char is signed, bytes from 0x80 up are negative; the cast makes 0xC3 read as 195
    // instead of -61. A space also falls to the numeric form, as code 32, because it would be
    // invisible between quotes.
    const auto code = static_cast<unsigned char>(c);
    if (code > 0x20 && code < 0x7F) {
        return std::string("Caractere '") + c + "'";
    }
    return "Caractere de codigo " + std::to_string(code);
}

// The index is zero-based and must lie inside data, while the text counts positions from 1.
std::string notAllowed(std::string_view data, std::size_t index, const char* what) {
    return describeCharacter(data[index]) + " na posicao " + std::to_string(index + 1) +
           " nao e permitido em " + what;
}

// The first character the predicate refuses, as a reply text; nothing when all pass.
template <typename Allowed>
std::optional<std::string> firstRefused(std::string_view data, const char* what, Allowed allowed) {
    // Stops at the first refusal, so the reply names one character even when several are bad.
    // Empty data passes, which leaves emptiness to the length checks.
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (!allowed(data[i])) {
            return notAllowed(data, i, what);
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkLength(std::string_view data, const char* what, std::size_t least,
                                       std::size_t most) {
    if (data.size() >= least && data.size() <= most) {
        return std::nullopt;
    }
    // Reached with empty data only when least is above zero; it gets its own text because a count
    // of 0 would help the operator less.
    if (data.empty()) {
        return std::string(what) + " sem dados: informe o conteudo do codigo";
    }
    return std::string(what) + " aceita de " + std::to_string(least) + " a " +
           std::to_string(most) + " caracteres; recebeu " + std::to_string(data.size());
}

// Modulo-10 check digit of EAN and UPC: weights 3 and 1 alternating from the right.
char checkDigit(std::string_view digits) {
    // The caller must have checked that these are all digits. For 7351353 the sum from the right
    // is 9+5+9+1+15+3+21 = 63, which gives 7.
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        // Flips between 3 and 1. Starting from the right keeps the weights correct for bodies of
        // 7, 11 and 12 digits alike.
        weight = 4 - weight;
    }
    // The outer modulo matters when the sum is a multiple of 10: 10 - 0 would be 10, which is no
    // single digit, and becomes 0.
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::optional<std::string> wrongCheckDigit(std::string_view body, char given, const char* what) {
    const char expected = checkDigit(body);
    if (given == expected) {
        return std::nullopt;
    }
    return std::string("Digito verificador de ") + what + " errado: " + given + "; o certo e " +
           expected;
}

// Digits only, bodyLength of them or one more with a check digit that must be right.
std::optional<std::string> checkEanDigits(std::string_view data, const char* what,
                                          std::size_t bodyLength) {
    // Characters are checked before the length, so a stray letter is named even if the count is
    // wrong too. It also guarantees digits for the checksum arithmetic below.
    if (auto error = firstRefused(data, what, IsDigit)) {
        return error;
    }
    if (data.size() != bodyLength && data.size() != bodyLength + 1) {
        return std::string(what) + " precisa de " + std::to_string(bodyLength) + " ou " +
               std::to_string(bodyLength + 1) + " digitos; recebeu " + std::to_string(data.size());
    }
    if (data.size() == bodyLength + 1) {
        return wrongCheckDigit(data.substr(0, bodyLength), data.back(), what);
    }
    return std::nullopt;
}

// bodyLength leaves out the check digit. The data is passed on as received, so a check digit that
// the caller left out is not added here.
EncodedBarcode encodeEan(Symbology symbology, std::string_view data, std::size_t bodyLength) {
    if (auto error = checkEanDigits(data, SymbologyName(symbology), bodyLength)) {
        return refused(*error);
    }
    return accepted(symbology, data);
}

// The six UPC-E digits of an 11-digit UPC-A number (no check digit), when it has them.
std::optional<std::string> compressUpcA(std::string_view upcA) {
    const std::string_view maker = upcA.substr(1, 5);
    const std::string_view item = upcA.substr(6, 5);
    // One candidate per zero-suppression rule, in the order of the cases in ExpandUpcE. They are
    // built without testing whether the rule applies, so some are nonsense for a given number.
    std::array<std::string, 4> candidates = {
        std::string(maker.substr(0, 2)) + std::string(item.substr(2, 3)) + maker[2],
        std::string(maker.substr(0, 3)) + std::string(item.substr(3, 2)) + '3',
        std::string(maker.substr(0, 4)) + item[4] + '4',
        std::string(maker) + item[4],
    };
    for (const std::string& candidate : candidates) {
        // Expanding back is the real test. For 01234500006 the first three candidates expand to
        // other numbers, and the fourth, 123456, restores the input.
        if (ExpandUpcE(std::string(1, upcA[0]) + candidate) == upcA) {
            return candidate;
        }
    }
    return std::nullopt;
}

struct UpcANumber {
    std::string digits; // 11, without the check digit; empty when refused
    std::string erro;
};

// The 6-digit (number system 0), 7-digit (with number system) or 8-digit (with check
// digit) UPC-E form.
UpcANumber upcAFromShortForm(std::string_view data) {
    // encodeUpcE has already ensured 6 to 8 digits, so data[0] exists. A 6-digit number carries no
    // number system and is taken as 0.
    const char system = data.size() == 6 ? '0' : data[0];
    if (system != '0' && system != '1') {
        return {{}, std::string("UPC-E aceita sistema de numeracao 0 ou 1; recebeu ") + system};
    }
    const std::string_view body = data.size() == 6 ? data : data.substr(1, 6);
    std::string upcA = ExpandUpcE(std::string(1, system) + std::string(body));
    if (data.size() == 8) {
        // The check digit belongs to the expanded number, not to the six short digits. 01234565
        // expands to 01234500006, whose weighted sum of 45 gives the final 5.
        if (auto error = wrongCheckDigit(upcA, data[7], SymbologyName(Symbology::UpcE))) {
            return {{}, *error};
        }
    }
    return {upcA, {}};
}

// The 11- or 12-digit UPC-A form, which must be one that UPC-E can compress.
UpcANumber upcAFromLongForm(std::string_view data) {
    if (auto error = checkEanDigits(data, SymbologyName(Symbology::UpcE), 11)) {
        return {{}, *error};
    }
    std::string upcA(data.substr(0, 11));
    // Only the possibility of compression matters here; the compressed digits are dropped, since
    // the long form is what gets sent.
    if (!compressUpcA(upcA)) {
        return {{}, "O numero " + upcA + " nao pode ser escrito como UPC-E"};
    }
    return {upcA, {}};
}

// Sent in the UPC-A form with its check digit, which every printer takes.
EncodedBarcode encodeUpcE(std::string_view data) {
    if (auto error = firstRefused(data, SymbologyName(Symbology::UpcE), IsDigit)) {
        return refused(*error);
    }
    UpcANumber number;
    if (data.size() >= 6 && data.size() <= 8) {
        number = upcAFromShortForm(data);
    } else if (data.size() == 11 || data.size() == 12) {
        number = upcAFromLongForm(data);
    } else {
        number.erro = "UPC-E precisa de 6 a 8 digitos (ou 11 a 12 na forma UPC-A); recebeu " +
                      std::to_string(data.size());
    }
    // Empty digits are the failure signal shared by the three branches above, each of which then
    // leaves its reason in erro.
    if (number.digits.empty()) {
        return refused(number.erro);
    }
    // The check digit is computed afresh for each accepted form, so the command carries 12 digits
    // whichever length came in.
    return accepted(Symbology::UpcE, number.digits + checkDigit(number.digits));
}

// Lowercase letters are refused rather than converted. So is the asterisk, which Code 39 reserves
// for start and stop.
bool isCode39Character(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') ||
           std::string_view(" $%+-./").find(c) != std::string_view::npos;
}

// Without the cast, a signed char holding a byte of 0x80 or more would be negative and pass the
// comparison.
bool isAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// Covers the symbologies whose only rules are a length of 1 to 255 and a character set, the latter
// given as a plain function.
EncodedBarcode encodeSimple(Symbology symbology, std::string_view data, bool (*allowed)(char)) {
    const char* what = SymbologyName(symbology);
    if (auto error = checkLength(data, what, 1, kMaxLength)) {
        return refused(*error);
    }
    if (auto error = firstRefused(data, what, allowed)) {
        return refused(*error);
    }
    return accepted(symbology, data);
}

EncodedBarcode encodeItf(std::string_view data) {
    EncodedBarcode digits = encodeSimple(Symbology::Itf, data, IsDigit);
    // ITF encodes digits in pairs. Parity is tested only after the general checks succeed, so
    // their more specific error is not replaced; for an odd count the command already built is
    // discarded.
    if (digits.ok && data.size() % 2 != 0) {
        return refused("ITF precisa de uma quantidade par de digitos; recebeu " +
                       std::to_string(data.size()));
    }
    return digits;
}

bool isCodabarStartStop(char c) {
    return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd');
}

bool isCodabarData(char c) {
    return IsDigit(c) || std::string_view("$+-./:").find(c) != std::string_view::npos;
}

EncodedBarcode encodeCodabar(std::string_view data) {
    const char* what = SymbologyName(Symbology::Codabar);
    // Three is the least that holds a start letter, one data character and a stop letter. Passing
    // this check also makes front and back below valid to read.
    if (auto error = checkLength(data, what, 3, kMaxLength)) {
        return refused(*error);
    }
    if (!isCodabarStartStop(data.front()) || !isCodabarStartStop(data.back())) {
        return refused("CODABAR deve comecar e terminar com A, B, C ou D");
    }
    // Skips both ends, so A to D are refused anywhere inside: A12B3C fails at position 4.
    for (std::size_t i = 1; i + 1 < data.size(); ++i) {
        if (!isCodabarData(data[i])) {
            return refused(notAllowed(data, i, what));
        }
    }
    return accepted(Symbology::Codabar, data);
}

// Code 128 as printers take it: code-set selectors and functions written as "{X", set C
// digits packed in pairs, one byte each.
class Code128Writer {
  public:
    // Keeps a view, not a copy, so the text must outlive the writer.
    explicit Code128Writer(std::string_view data) : data_(data) {}

    // Appends to out_ as it goes and is meant to run once per writer. On an error, out_ holds only
    // part of the result and must not be used.
    std::optional<std::string> Write() {
        // The text is expected to open with a selector, which sets this before any data character
        // is examined.
        char set = 0;
        for (std::size_t i = 0; i < data_.size();) {
            if (data_[i] == '{') {
                if (auto error = writeCode(i, set)) {
                    return error;
                }
                i += 2;
            } else if (set == 'C') {
                // The bounds test comes first so that a lone last digit is refused without reading
                // past the end. Pairs are counted from the current position, so 123 fails at its
                // third digit.
                if (i + 1 >= data_.size() || !IsDigit(data_[i]) || !IsDigit(data_[i + 1])) {
                    return "CODE128 no conjunto C precisa de pares de digitos; veja a posicao " +
                           std::to_string(i + 1);
                }
                // Only what follows the first two bytes is kept, because writeCode has already put
                // the selector out and it must not be repeated for each pair.
                out_ += escpos::Code128SetC(data_.substr(i, 2)).substr(2);
                i += 2;
            } else if (!inSet(data_[i], set)) {
                return notAllowed(data_, i,
                                  set == 'A' ? "CODE128 conjunto A" : "CODE128 conjunto B");
            } else {
                out_ += data_[i++];
            }
        }
        return std::nullopt;
    }

    const std::string& Bytes() const { return out_; }

  private:
    // Set A covers codes 0 to 95, with control characters but no lowercase; set B covers 32 to
    // 127, with lowercase but no control characters.
    static bool inSet(char c, char set) {
        const auto code = static_cast<unsigned char>(c);
        return set == 'A' ? code < 0x60 : (code >= 0x20 && code < 0x80);
    }

    // Selectors and FNC1 work in every set. Set C lacks FNC2 to FNC4 and shift, and a literal
    // brace, code 0x7B, exists only in set B.
    static bool codeAllowed(char code, char set) {
        switch (code) {
        case 'A':
        case 'B':
        case 'C':
        case '1':
            return true;
        case '2':
        case '3':
        case '4':
        case 'S':
            return set != 'C';
        case '{':
            return set == 'B';
        default:
            return false;
        }
    }

    std::optional<std::string> writeCode(std::size_t at, char& set) {
        // A brace at the very end yields a zero code, which codeAllowed refuses, so the caller's
        // step of two never runs past the end.
        const char code = at + 1 < data_.size() ? data_[at + 1] : '\0';
        const bool selector = code == 'A' || code == 'B' || code == 'C';
        if (!codeAllowed(code, set)) {
            return "Codigo '" + std::string(data_.substr(at, 2)) + "' na posicao " +
                   std::to_string(at + 1) + " nao e permitido em CODE128 (use {{ para uma chave)";
        }
        // The set changes only after the code has been accepted, and through the reference, so
        // Write judges the following characters by the new set.
        if (selector) {
            set = code;
        }
        out_ += '{';
        out_ += code;
        return std::nullopt;
    }

    std::string_view data_;
    std::string out_;
};

// Without a selector the data gets set C when it is an even run of digits, else set B.
std::string withCodeSet(std::string_view data) {
    // Set C needs whole pairs: 1234 becomes {C1234, while 123 becomes {B123. Callers must have
    // refused empty data before this.
    if (data.size() % 2 == 0 && AllDigits(data)) {
        return "{C" + std::string(data);
    }
    std::string out = "{B";
    for (char c : data) {
        out += c;
        // A single brace would be read by the writer as the start of a code, so plain text A{1
        // becomes {BA{{1.
        if (c == '{') {
            out += '{';
        }
    }
    return out;
}

// Only a selector at the very start counts. Text opening with another code, such as {1, is treated
// as plain and has its brace doubled.
bool hasCodeSet(std::string_view data) {
    return data.size() >= 2 && data[0] == '{' &&
           (data[1] == 'A' || data[1] == 'B' || data[1] == 'C');
}

EncodedBarcode encodeCode128(std::string_view data) {
    const char* what = SymbologyName(Symbology::Code128);
    if (data.empty() || data == "{A" || data == "{B" || data == "{C") {
        return refused(std::string(what) + " sem dados: informe o conteudo do codigo");
    }
    if (!hasCodeSet(data)) {
        // Checked before the selector goes in front, so positions are the operator's own.
        if (auto error = firstRefused(data, "CODE128 conjunto B", [](char c) {
                const auto code = static_cast<unsigned char>(c);
                return code >= 0x20 && code < 0x80;
            })) {
            return refused(*error);
        }
    }
    // This string owns the text that the writer views, so it has to stay alive until the last use
    // of the writer.
    const std::string selected = hasCodeSet(data) ? std::string(data) : withCodeSet(data);
    Code128Writer writer(selected);
    if (auto error = writer.Write()) {
        return refused(*error);
    }
    // The limit applies to encoded bytes, not typed characters. A run of 506 digits fits exactly,
    // as 2 selector bytes plus 253 pairs, while a literal brace costs two bytes.
    if (writer.Bytes().size() > kMaxLength) {
        return refused("CODE128 aceita ate 255 bytes de dados; recebeu " +
                       std::to_string(writer.Bytes().size()));
    }
    return accepted(Symbology::Code128, writer.Bytes());
}

// One row per error correction level; the three sizes are the limits for digits, for the
// alphanumeric set and for raw bytes.
struct QrCapacity {
    int level;
    const char* name;
    std::size_t numeric;
    std::size_t alphanumeric;
    std::size_t bytes;
};

// Version 40, the largest symbol, per error correction level.
constexpr std::array<QrCapacity, 4> kQrCapacities = {{
    {48, "L", 7089, 4296, 2953},
    {49, "M", 5596, 3391, 2331},
    {50, "Q", 3993, 2420, 1663},
    {51, "H", 3057, 1852, 1273},
}};

bool isQrAlphanumeric(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') ||
           std::string_view(" $%*+-./:").find(c) != std::string_view::npos;
}

struct QrLimit {
    std::size_t capacity;
    const char* unit;
};

// Tries the densest mode first, since digits are alphanumeric too and would otherwise get the
// smaller limit. One lowercase letter moves the whole text to bytes: at level M the limit falls
// from 3391 to 2331.
QrLimit qrLimit(const QrCapacity& level, std::string_view data) {
    if (AllDigits(data)) {
        return {level.numeric, "digitos"};
    }
    if (std::ranges::all_of(data, isQrAlphanumeric)) {
        return {level.alphanumeric, "caracteres alfanumericos"};
    }
    // Size is counted in bytes, so a multi-byte character uses up more than one unit of this
    // limit.
    return {level.bytes, "bytes"};
}

} // namespace

// The names appear in operator replies. A value cast from outside the enum gives a question mark
// instead of a null pointer.
const char* SymbologyName(Symbology symbology) {
    switch (symbology) {
    case Symbology::UpcA:
        return "UPC-A";
    case Symbology::UpcE:
        return "UPC-E";
    case Symbology::Ean13:
        return "EAN13";
    case Symbology::Ean8:
        return "EAN8";
    case Symbology::Code39:
        return "CODE39";
    case Symbology::Itf:
        return "ITF";
    case Symbology::Codabar:
        return "CODABAR";
    case Symbology::Code93:
        return "CODE93";
    case Symbology::Code128:
        return "CODE128";
    }
    return "?";
}

// Works on seven digits, the number system followed by the six short ones, and returns an empty
// string for other input. The result has the number system, five maker digits and five item
// digits.
std::string ExpandUpcE(std::string_view digits) {
    if (digits.size() != 7 || !AllDigits(digits)) {
        return {};
    }
    const std::string_view d = digits.substr(1);
    std::string maker;
    std::string item;
    // The last short digit tells where zeros were removed. For 0425261 it is 1, so the maker is
    // 42100, the item 00526 and the result 04210000526.
    switch (d[5]) {
    case '0':
    case '1':
    case '2':
        maker = std::string(d.substr(0, 2)) + d[5] + "00";
        item = "00" + std::string(d.substr(2, 3));
        break;
    case '3':
        maker = std::string(d.substr(0, 3)) + "00";
        item = "000" + std::string(d.substr(3, 2));
        break;
    case '4':
        maker = std::string(d.substr(0, 4)) + "0";
        item = "0000" + std::string(1, d[4]);
        break;
    // For 5 to 9 the last digit is itself the item number, and the maker keeps all five of its
    // digits.
    default:
        maker = std::string(d.substr(0, 5));
        item = "0000" + std::string(1, d[5]);
        break;
    }
    return digits[0] + maker + item;
}

// The EAN and UPC-A lengths passed on exclude the check digit. A value outside the enum matches no
// case and ends in the refusal at the bottom.
EncodedBarcode EncodeBarcode(Symbology symbology, std::string_view data) {
    switch (symbology) {
    case Symbology::UpcA:
        return encodeEan(symbology, data, 11);
    case Symbology::Ean13:
        return encodeEan(symbology, data, 12);
    case Symbology::Ean8:
        return encodeEan(symbology, data, 7);
    case Symbology::UpcE:
        return encodeUpcE(data);
    case Symbology::Code39:
        return encodeSimple(symbology, data, isCode39Character);
    case Symbology::Code93:
        return encodeSimple(symbology, data, isAscii);
    case Symbology::Itf:
        return encodeItf(data);
    case Symbology::Codabar:
        return encodeCodabar(data);
    case Symbology::Code128:
        return encodeCode128(data);
    }
    return refused("Simbologia desconhecida");
}

EncodedBarcode EncodeQrCode(int errorCorrection, int moduleSize, std::string_view data) {
    // The row found here both proves the level valid and supplies its capacities, so the search
    // has to come before the size check.
    const auto level = std::ranges::find(kQrCapacities, errorCorrection, &QrCapacity::level);
    if (level == kQrCapacities.end()) {
        return refused("Correcao de erro do QR Code deve ser de 48 a 51; recebeu " +
                       std::to_string(errorCorrection));
    }
    if (moduleSize < 1 || moduleSize > 16) {
        return refused("Tamanho do modulo do QR Code deve ser de 1 a 16; recebeu " +
                       std::to_string(moduleSize));
    }
    if (data.empty()) {
        return refused("QR Code sem dados: informe o conteudo do codigo");
    }
    const QrLimit limit = qrLimit(*level, data);
    if (data.size() > limit.capacity) {
        return refused(std::string("QR Code com correcao ") + level->name + " aceita ate " +
                       std::to_string(limit.capacity) + " " + limit.unit + "; recebeu " +
                       std::to_string(data.size()));
    }
    // Module size goes before error correction here, the reverse of this function's own
    // parameters; both are ints, so a swap could go unnoticed.
    return {true, escpos::QrCode(data, moduleSize, errorCorrection), {}};
}

// Nothing is refused: a height of 300 and a width of 1 give 255 and 2, with the text "altura 300
// ajustada para 255, largura 1 ajustada para 2".
FittedSetup FitBarcodeSetup(int32_t height, int32_t moduleWidth, int32_t hriPosition,
                            int32_t hriFont) {
    FittedSetup fitted;
    // Besides returning the clamped value it appends to the shared text, so the order of the calls
    // below is the order the operator reads.
    const auto fit = [&fitted](int32_t value, int32_t least, int32_t most, const char* what) {
        const int32_t clamped = std::clamp(value, least, most);
        if (clamped != value) {
            fitted.adjustments += (fitted.adjustments.empty() ? "" : ", ") + std::string(what) +
                                  " " + std::to_string(value) + " ajustada para " +
                                  std::to_string(clamped);
        }
        return clamped;
    };
    fitted.setup.height = fit(height, 1, 255, "altura");
    fitted.setup.moduleWidth = fit(moduleWidth, 2, 6, "largura");
    fitted.setup.hriPosition = fit(hriPosition, 0, 3, "posicao do texto");
    fitted.setup.hriFont = fit(hriFont, 0, 1, "fonte do texto");
    return fitted;
}

} // namespace vaskor
