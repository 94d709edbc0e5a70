// SPDX-License-Identifier: MIT
#include "framework/receiptline/ReceiptLineDocument.h"

#include "framework/receiptline/UnicodeText.h"
#include "support/Base64.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace vaskor::receiptline {

namespace {

using Text = std::u32string_view;

// The document's line, then what is wrong with it; values the document wrote are quoted
// (short, and with control characters as escapes, in the 200-byte reply).
template <typename... Parts> Failure atLine(int number, Parts&&... parts) {
    return Refused("receiptline.documento", "ReceiptLine linha ", std::to_string(number), ": ",
                   std::forward<Parts>(parts)...);
}

Quoted quoted(Text text) {
    return {ToUtf8(text), 24};
}

// Returns a view into the same characters, as the other helpers that return Text do, so the text
// behind it must stay alive while the view is used.
Text trimmed(Text text) {
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Empty text does not count as a run, or a blank line would read as a rule.
bool allOf(Text text, char32_t character) {
    return !text.empty() && std::ranges::all_of(text, [&](char32_t c) { return c == character; });
}

bool isControl(char32_t character) {
    return character < 0x20 || character == 0x7F;
}

std::u32string lowered(Text text) {
    std::u32string lower(text);
    for (char32_t& c : lower) {
        c = (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
    }
    return lower;
}

int hexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return int(c - U'0');
    }
    c = lowered(Text(&c, 1))[0];
    return (c >= U'a' && c <= U'f') ? int(c - U'a') + 10 : -1;
}

// \xNN at text[0] ('\\'): the character, or nothing when two hex digits do not follow.
std::optional<char32_t> hexEscape(Text text) {
    // Both callers have already seen the 'x' at text[1], so only the two digits are checked: \x1B
    // gives 1 * 16 + 11 = 27.
    if (text.size() < 4 || hexDigit(text[2]) < 0 || hexDigit(text[3]) < 0) {
        return std::nullopt;
    }
    return char32_t(hexDigit(text[2]) * 16 + hexDigit(text[3]));
}

constexpr std::string_view kBadHex = "\\x precisa de dois algarismos hexadecimais";

// Splits at the separator where no backslash escapes it.
std::vector<Text> splitUnescaped(Text text, char32_t separator) {
    // The escapes stay in the parts, for readGlyphs or unescapedValue to resolve: a\|b|c gives
    // a\|b and c. There is always at least one part, an empty one for empty text.
    std::vector<Text> parts;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\\') {
            ++i;
        } else if (text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool hasUnescaped(Text text, char32_t a, char32_t b) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\\') {
            ++i;
        } else if (text[i] == a || text[i] == b) {
            return true;
        }
    }
    return false;
}

// An odd number of backslashes before the last character escapes it, while an even number are
// escaped backslashes themselves: a\| does not end in a free pipe, a\\| does.
bool endsWithUnescaped(Text text, char32_t character) {
    if (text.empty() || text.back() != character) {
        return false;
    }
    const auto backslashes =
        std::find_if(text.rbegin() + 1, text.rend(), [](char32_t c) { return c != U'\\'; }) -
        (text.rbegin() + 1);
    return backslashes % 2 == 0;
}

// ---- text columns ----

// A run of carets toggles a size: the same count again turns it off.
Style sized(Style style, int carets, int& current) {
    // One caret is double width, two are double height, three are 2 by 2, and from there both
    // sides grow by one up to 6 by 6 at seven. The count is capped before it is compared, so nine
    // carets close what seven opened.
    const int count = std::min(carets, 7);
    current = count == current ? 0 : count;
    style.width = current == 0 ? 1 : (current < 2 ? current + 1 : current - 1);
    style.height = current == 0 ? 1 : (current < 3 ? current : current - 1);
    return style;
}

// Reads one column in a single pass. Each glyph takes the style as it stands at that point, and a
// format mark changes the style for what follows without becoming a glyph; marks left open end
// with the column.
Result<std::vector<Glyph>> readGlyphs(Text text, int number) {
    std::vector<Glyph> glyphs;
    Style style;
    int carets = 0;
    auto add = [&](char32_t c) {
        if (!isControl(c) || c == kBreak) {
            glyphs.push_back({c, style});
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\\') {
            if (i + 1 == text.size()) {
                break;
            }
            const char32_t escaped = text[i + 1];
            if (escaped == U'x') {
                const std::optional<char32_t> code = hexEscape(text.substr(i));
                if (!code) {
                    return atLine(number, kBadHex);
                }
                // add lets kBreak through, so the control characters that an escape by number can
                // give are stopped here first.
                if (!isControl(*code)) {
                    add(*code);
                }
                // Three here and one from the loop pass the four characters of \xNN. The character
                // it gave is plain text, even when it looks like a format mark.
                i += 3;
                continue;
            }
            ++i;
            if (escaped == U'n') {
                // Any other escaped character is dropped together with its backslash, where
                // unescapedValue keeps both.
                add(kBreak);
            } else if (std::u32string_view(U"\\|{}-=~_\"`^").find(escaped) != Text::npos) {
                add(escaped);
            }
        } else if (c == U'_') {
            style.underline = !style.underline;
        } else if (c == U'"') {
            style.bold = !style.bold;
        } else if (c == U'`') {
            style.invert = !style.invert;
        } else if (c == U'^') {
            const size_t end = std::min(text.find_first_not_of(U'^', i), text.size());
            style = sized(style, int(end - i), carets);
            i = end - 1;
        } else if (c == U'~') {
            add(U' ');
        } else {
            add(c);
        }
    }
    return glyphs;
}

// Space on both sides of the text, or on neither, centres it; space after it only is
// left, before it only is right. A column at the line's edge takes the side its pipe does
// not have: "Total|" is right, "|Total" left.
Alignment alignmentOf(Text raw, bool leftEdge, bool rightEdge) {
    // The line comes in trimmed, so space on its outer ends is gone and an edge column is judged
    // by its inner side. In Name|Price the first is right and the second left; in Name | Price the
    // first is left and the second right.
    bool spaceBefore = !raw.empty() && IsWhiteSpace(raw.front());
    bool spaceAfter = !raw.empty() && IsWhiteSpace(raw.back());
    if (leftEdge && !rightEdge && !spaceAfter) {
        spaceBefore = true;
    }
    if (rightEdge && !leftEdge && !spaceBefore) {
        spaceAfter = true;
    }
    if (spaceBefore == spaceAfter) {
        return Alignment::Center;
    }
    return spaceAfter ? Alignment::Left : Alignment::Right;
}

Result<TextLine> readTextLine(Text line, int number) {
    // The left pipe goes first, so a line of a single pipe is not counted on both sides.
    const bool leftPipe = !line.empty() && line.front() == U'|';
    if (leftPipe) {
        line.remove_prefix(1);
    }
    const bool rightPipe = endsWithUnescaped(line, U'|');
    if (rightPipe) {
        line.remove_suffix(1);
    }
    const std::vector<Text> raws = splitUnescaped(line, U'|');
    TextLine text;
    for (size_t i = 0; i < raws.size(); ++i) {
        // The glyphs come from the trimmed text, the alignment from the raw one, whose spaces
        // decide it.
        Result<std::vector<Glyph>> glyphs = readGlyphs(trimmed(raws[i]), number);
        if (!glyphs) {
            return glyphs.Error();
        }
        const bool leftEdge = i == 0 && !leftPipe;
        const bool rightEdge = i + 1 == raws.size() && !rightPipe;
        text.columns.push_back(
            {std::move(glyphs.Value()), alignmentOf(raws[i], leftEdge, rightEdge)});
    }
    return text;
}

// ---- properties ----

// A value with its escapes: \\ \| \{ \} \; \n and \xNN; control characters stay, since
// that is how a command carries its bytes.
Result<std::u32string> unescapedValue(Text text, int number) {
    std::u32string value;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and stands for itself.
        if (text[i] != U'\\' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        const char32_t escaped = text[i + 1];
        if (escaped == U'x') {
            const std::optional<char32_t> code = hexEscape(text.substr(i));
            if (!code) {
                return atLine(number, kBadHex);
            }
            value += *code;
            i += 3;
            continue;
        }
        ++i;
        if (escaped == U'n') {
            value += U'\n';
        } else if (std::u32string_view(U"\\|{};").find(escaped) != Text::npos) {
            value += escaped;
        } else {
            value += U'\\';
            value += escaped;
        }
    }
    return value;
}

Result<Alignment> alignmentValue(const std::u32string& value, int number) {
    const std::u32string lower = lowered(value);
    if (lower == U"left") {
        return Alignment::Left;
    }
    if (lower == U"center") {
        return Alignment::Center;
    }
    if (lower == U"right") {
        return Alignment::Right;
    }
    return atLine(number, "align '", quoted(value), "' invalido (left, center ou right)");
}

Result<int> borderValue(const std::u32string& value, int number) {
    // Each name lands on the number the layout counts with, so space and 1 are the same gap, as
    // are none and 0.
    static constexpr std::array<std::pair<std::u32string_view, int>, 6> kBorders = {
        {{U"line", kLineBorder}, {U"space", 1}, {U"none", 0}, {U"0", 0}, {U"1", 1}, {U"2", 2}}};
    const std::u32string lower = lowered(value);
    for (const auto& [name, border] : kBorders) {
        if (lower == name) {
            return border;
        }
    }
    return atLine(number, "border '", quoted(value), "' invalido (line, space, none, 0, 1 ou 2)");
}

Result<bool> wrapValue(const std::u32string& value, int number) {
    const std::u32string lower = lowered(value);
    if (lower == U"wrap" || lower == U"nowrap") {
        return lower == U"wrap";
    }
    return atLine(number, "text '", quoted(value), "' invalido (wrap ou nowrap)");
}

bool allDigits(Text text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

// A number of digits, held at most: no width or dimension beyond that means anything.
int numberOf(Text digits) {
    constexpr int kMost = 100000;
    int number = 0;
    for (const char32_t c : digits) {
        // Capping at each digit keeps the number far from overflow: it never passes 100000 * 10 +
        // 9 before the min. No digits at all give 0, which widthsValue uses for an empty token.
        number = std::min(kMost, number * 10 + int(c - U'0'));
    }
    return number;
}

// Split as the reference splits them: at each comma and at each run of white space, so
// "3, *" is three widths, the middle one empty (0, a hidden column).
std::vector<Text> widthTokens(Text text) {
    std::vector<Text> tokens;
    size_t start = 0;
    // i runs one past the end, so the last token is pushed by the same code as the others; a
    // separator at the very end adds an empty token.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U',' && !IsWhiteSpace(text[i])) {
            continue;
        }
        tokens.push_back(text.substr(start, i - start));
        if (i < text.size() && text[i] != U',') {
            while (i + 1 < text.size() && IsWhiteSpace(text[i + 1])) {
                ++i;
            }
        }
        start = i + 1;
    }
    return tokens;
}

Result<Widths> widthsValue(const std::u32string& value, int number) {
    if (lowered(value) == U"auto") {
        return Widths{};
    }
    Widths widths{false, {}};
    for (const Text token : widthTokens(value)) {
        if (token == U"*") {
            widths.values.push_back(kShare);
        } else if (token.empty() || allDigits(token)) {
            widths.values.push_back(numberOf(token));
        } else {
            return atLine(number, "width '", quoted(token), "' invalido (auto, * ou um numero)");
        }
    }
    return widths;
}

struct SymbolName {
    std::u32string_view name;
    Symbol symbol;
};
// jan and nw7 are second names for the symbols listed just before them.
constexpr std::array<SymbolName, 10> kSymbols = {{{U"upc", Symbol::Upc},
                                                  {U"ean", Symbol::Ean},
                                                  {U"jan", Symbol::Ean},
                                                  {U"code39", Symbol::Code39},
                                                  {U"itf", Symbol::Itf},
                                                  {U"codabar", Symbol::Codabar},
                                                  {U"nw7", Symbol::Codabar},
                                                  {U"code93", Symbol::Code93},
                                                  {U"code128", Symbol::Code128},
                                                  {U"qrcode", Symbol::QrCode}}};

// The first number of a range sets what the range is for; one number may set two.
struct OptionNumbers {
    bool module = false, height = false, cell = false;

    // 2 sets only the module width, 3 or 4 the module width and the cell size, 5 to 8 the cell
    // size, and 24 to 240 the height. So 2 5 100 fills all three, while in 3 4 the 4 finds both
    // its places taken and returns false, which optionValue turns into a refusal.
    bool take(int value, CodeOption& option) {
        bool used = false;
        if (!module && value >= 2 && value <= 4) {
            option.moduleWidth = value, module = used = true;
        }
        if (!height && value >= 24 && value <= 240) {
            option.height = value, height = used = true;
        }
        if (!cell && value >= 3 && value <= 8) {
            option.cellSize = value, cell = used = true;
        }
        return used;
    }
};

Result<CodeOption> optionValue(const std::u32string& value, int number) {
    // Starts from the defaults each time, so a later option property replaces an earlier one whole
    // and does not add to it.
    CodeOption option;
    OptionNumbers numbers;
    bool typed = false;
    for (const Text token : widthTokens(value)) {
        const std::u32string lower = lowered(token);
        const auto* symbol = std::ranges::find(kSymbols, Text(lower), &SymbolName::name);
        if (lower.empty()) {
            continue;
        }
        // Only the first symbol name is taken as one; a second falls through the tests below and
        // is refused.
        if (symbol != kSymbols.end() && !typed) {
            option.symbol = symbol->symbol;
            typed = true;
        } else if (lower == U"hri" || lower == U"nohri") {
            option.text = lower == U"hri";
        } else if (lower.size() == 1 && Text(U"lmqh").find(lower[0]) != Text::npos) {
            option.level = char(lower[0] - U'a' + 'A');
        } else if (!(allDigits(token) && numbers.take(numberOf(token), option))) {
            return atLine(number, "option '", quoted(token),
                          "' invalido (um tipo, hri, nohri, l, m, q, h, modulo 2-4, altura "
                          "24-240 ou celula 3-8)");
        }
    }
    return option;
}

Result<std::string> imageValue(const std::u32string& value, int number) {
    const std::optional<std::string> png = DecodeBase64(ToUtf8(value), Blanks::Skipped);
    if (!png) {
        return atLine(number, "image nao e base64");
    }
    // The signature holds no zero byte, so the view made from the literal has its full eight
    // bytes. The test looks no further into the picture.
    static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
    if (!png->starts_with(kPngSignature)) {
        return atLine(number, "image nao e um PNG");
    }
    return *png;
}

// Raw bytes, one a character; a character past U+00FF is no byte.
Result<std::string> commandValue(const std::u32string& value, int number) {
    std::string bytes;
    for (const char32_t c : value) {
        if (c > 0xFF) {
            return atLine(number, "command tem caracteres que nao sao bytes (use \\xNN)");
        }
        // One character, one byte: \x1B@ arrives as U+001B and '@' and leaves as the bytes 27 and
        // 64.
        bytes += char(c);
    }
    return bytes;
}

// Passes a refusal on and leaves the member as it was. A member that holds a value is what tells
// the layout that the property was given.
template <typename T> Result<Done> store(std::optional<T>& member, Result<T> value) {
    if (!value) {
        return value.Error();
    }
    member = std::move(value.Value());
    return Done{};
}

// Keys are matched exactly, so Align is unknown although the value Left is accepted. A key given
// twice keeps the last value.
Result<Done> setMember(Properties& properties, Text key, const std::u32string& value, int number) {
    if (key == U"align" || key == U"a") {
        return store(properties.alignment, alignmentValue(value, number));
    }
    if (key == U"width" || key == U"w") {
        return store(properties.widths, widthsValue(value, number));
    }
    if (key == U"border" || key == U"b") {
        return store(properties.border, borderValue(value, number));
    }
    if (key == U"text" || key == U"t") {
        return store(properties.wrap, wrapValue(value, number));
    }
    if (key == U"option" || key == U"o") {
        return store(properties.option, optionValue(value, number));
    }
    if (key == U"image" || key == U"i") {
        return store(properties.image, imageValue(value, number));
    }
    if (key == U"code" || key == U"c") {
        properties.code = ToUtf8(value);
        return Done{};
    }
    if (key == U"command" || key == U"x") {
        return store(properties.command, commandValue(value, number));
    }
    if (key == U"comment" || key == U"_") {
        // A comment is read and dropped, but its value was unescaped before, so a bad \x in it
        // still refuses the document.
        return Done{};
    }
    return atLine(number, "propriedade desconhecida '", quoted(key), "'");
}

Result<Properties> readProperties(Text inner, int number) {
    Properties properties;
    // Splitting comes before unescaping, so \; stays inside its value.
    for (const Text member : splitUnescaped(inner, U';')) {
        const Text text = trimmed(member);
        // Empty members are passed over, so a closing semicolon or an empty {} is accepted.
        if (text.empty()) {
            continue;
        }
        // Only the first colon divides: c:a:b is the key c with the value a:b.
        const size_t colon = text.find(U':');
        if (colon == Text::npos) {
            return atLine(number, "propriedade '", quoted(text), "' sem ':'");
        }
        // Trimmed before unescaping, so a space written as \x20 at either end survives.
        const Text value = trimmed(text.substr(colon + 1));
        if (value.empty()) {
            return atLine(number, "propriedade '", quoted(text), "' sem valor");
        }
        Result<std::u32string> unescaped = unescapedValue(value, number);
        if (!unescaped) {
            return unescaped.Error();
        }
        if (Result<Done> set =
                setMember(properties, trimmed(text.substr(0, colon)), unescaped.Value(), number);
            !set) {
            return set.Error();
        }
    }
    return properties;
}

// A property is a line of its own, "{...}" with no other brace unescaped; a brace anywhere
// else makes the reference drop the whole line, which no author means.
bool isPropertyLine(Text line) {
    // A free pipe also rules the line out, which then meets the brace check in readLine and is
    // refused.
    return line.size() >= 2 && line.front() == U'{' && endsWithUnescaped(line, U'}') &&
           !hasUnescaped(line.substr(1, line.size() - 2), U'{', U'}') &&
           !hasUnescaped(line, U'|', U'|');
}

// The order decides: runs of - or = are taken first, a single one being enough, then properties,
// then stray braces are refused, so readTextLine never sees a free brace. A blank line passes all
// these tests and becomes a text line with one empty column.
Result<Statement> readLine(Text line, int number) {
    line = trimmed(line);
    if (allOf(line, U'-')) {
        return Statement{Rule{}};
    }
    if (allOf(line, U'=')) {
        return Statement{Cut{}};
    }
    if (isPropertyLine(line)) {
        Result<Properties> properties = readProperties(line.substr(1, line.size() - 2), number);
        if (!properties) {
            return properties.Error();
        }
        return Statement{std::move(properties.Value())};
    }
    if (hasUnescaped(line, U'{', U'}')) {
        return atLine(number,
                      "{ ou } fora de uma propriedade de linha inteira (escreva \\{ ou \\})");
    }
    Result<TextLine> text = readTextLine(line, number);
    if (!text) {
        return text.Error();
    }
    return Statement{std::move(text.Value())};
}

// Lines end at \n, \r\n or \r.
std::vector<Text> splitLines(Text text) {
    std::vector<Text> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n' || text[i] == U'\r') {
            lines.push_back(text.substr(start, i - start));
            // The \n of a \r\n pair is passed over, or each such ending would count as two lines.
            if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // Text that ends in a line break leaves an empty last line, which is read as a blank text
    // line.
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

// Runs the whole reading: size, byte order mark, UTF-8, composition, then line by line up to the
// first refusal. The size is checked on the raw bytes, before the work of decoding and copying
// them.
Result<Document> ReadReceiptLine(std::string_view text) {
    if (text.size() > kMostDocumentBytes) {
        return Refused("receiptline.tamanho", "documento ReceiptLine com mais de 1 MiB (",
                       std::to_string(text.size()), " bytes)");
    }
    // The three bytes are the UTF-8 byte order mark, which is no part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const Decoded decoded = DecodeText(text);
    if (decoded.badLine != 0) {
        return atLine(decoded.badLine, "o texto nao e UTF-8");
    }
    // Composed before parsing, so a letter and a combining accent that have a single composed
    // character become one glyph and take one place in the layout.
    const std::u32string normal = NormaliseNfc(decoded.text);
    Document document;
    int number = 0;
    // The lines are views into normal, which has to outlive the loop. Numbers count from 1 and
    // include blank lines, so refusals name the line as an editor shows it.
    for (const Text line : splitLines(normal)) {
        Result<Statement> statement = readLine(line, ++number);
        if (!statement) {
            return statement.Error();
        }
        document.lines.push_back({number, std::move(statement.Value())});
    }
    return document;
}

} // namespace vaskor::receiptline
