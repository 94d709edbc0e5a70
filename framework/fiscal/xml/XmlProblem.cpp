// SPDX-License-Identifier: MIT
#include "framework/fiscal/xml/XmlProblem.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vaskor::xml {

namespace {

// Builds the message from two parts: the place, counted from the result's byte offset into the
// parsed text, and the reason. The reason is the truncation wording when that offset falls at the
// end of the text, and otherwise the status looked up in a switch. The offset is clamped to the
// text before either part uses it. A status without a case of its own leaves the switch and gets
// the unknown-error wording.
const char* whatIsWrong(pugi::xml_parse_status status) {
    switch (status) {
    case pugi::status_ok:
        return "nenhum problema";
    case pugi::status_file_not_found:
        return "arquivo nao encontrado";
    case pugi::status_io_error:
        return "erro de leitura";
    case pugi::status_out_of_memory:
        return "memoria insuficiente";
    case pugi::status_internal_error:
        return "erro interno do leitor de XML";
    case pugi::status_unrecognized_tag:
        return "marcacao nao reconhecida";
    case pugi::status_bad_pi:
        return "instrucao de processamento malformada";
    case pugi::status_bad_comment:
        return "comentario malformado";
    case pugi::status_bad_cdata:
        return "secao CDATA malformada";
    case pugi::status_bad_doctype:
        return "declaracao DOCTYPE malformada";
    case pugi::status_bad_pcdata:
        return "texto malformado";
    case pugi::status_bad_start_element:
        return "abertura de elemento malformada";
    case pugi::status_bad_attribute:
        return "atributo malformado";
    case pugi::status_bad_end_element:
        return "fechamento de elemento malformado";
    case pugi::status_end_element_mismatch:
        return "fechamento de elemento nao corresponde a abertura";
    case pugi::status_append_invalid_root:
        return "raiz invalida";
    case pugi::status_no_document_element:
        return "nenhum elemento";
    }
    return "erro desconhecido";
}

// pugixml stops on the last byte of a text that ends before its elements are closed.
bool truncated(const pugi::xml_parse_result& result, std::size_t offset, std::string_view text) {
    // In a text of 10 bytes an error at offset 9 counts as truncation, one at offset 8 keeps its
    // own wording. A text without any element is exempt, since an empty one would pass the size
    // test too (0 + 1 >= 0).
    return result.status != pugi::status_no_document_element && offset + 1 >= text.size();
}

// "what (linha L, coluna C)" for the byte at offset; columns count bytes, as editors that
// show byte columns do.
std::string at(std::string_view what, std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n');
    const auto line = std::ranges::count(before, '\n') + 1;
    const std::size_t column =
        offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return std::string(what) + " (linha " + std::to_string(line) + ", coluna " +
           std::to_string(column) + ")";
}

// ---- References ----------------------------------------------------------------

constexpr std::array<std::string_view, 5> kPredefinedEntities = {"lt", "gt", "amp", "apos", "quot"};
// No name or character reference is longer: "&#x0010FFFF;" would be, and is refused too.
constexpr std::size_t kLongestReference = 12;

// XML 1.0's Char: what a character reference may stand for.
bool isXmlCharacter(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The number of "#65" or "#x41", past any leading zeros; nothing when it is none or holds
// more digits than a character needs.
std::optional<uint32_t> characterNumber(std::string_view reference) {
    const bool hex = reference.starts_with("#x");
    std::string_view digits = reference.substr(hex ? 2 : 1);
    if (digits.empty() || !std::ranges::all_of(digits, [&](char c) {
            return hex ? isHexDigit(c) : c >= '0' && c <= '9';
        })) {
        return std::nullopt;
    }
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 7) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (const char c : digits) {
        const uint32_t digit = c <= '9' ? uint32_t(c - '0') : uint32_t((c | 0x20) - 'a' + 10);
        value = value * (hex ? 16 : 10) + digit;
    }
    return value;
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// What is wrong with the reference that starts text (at its '&'); nothing when it is one of
// XML's five entities or a character XML allows.
const char* badReference(std::string_view text) {
    const std::size_t semicolon = text.substr(0, kLongestReference).find(';');
    const std::string_view name =
        semicolon == std::string_view::npos ? std::string_view{} : text.substr(1, semicolon - 1);
    if (name.starts_with('#')) {
        const std::optional<uint32_t> number = characterNumber(name);
        return number && isXmlCharacter(*number) ? nullptr
                                                 : "referencia a um caractere que o XML nao admite";
    }
    if (std::ranges::find(kPredefinedEntities, name) != kPredefinedEntities.end()) {
        return nullptr;
    }
    const bool isName = !name.empty() && std::ranges::all_of(name, isNameCharacter);
    return isName ? "entidade nao declarada" : "& fora de uma referencia";
}

// ---- The text, outside what pugixml checked ------------------------------------

struct Finding {
    const char* what = nullptr;
    std::size_t offset = 0;
};

// Walks the markup as pugixml has already found it well nested: comments, processing
// instructions and CDATA sections are passed over whole, tags to their '>' (quotes kept
// apart, as an attribute value may hold one), and the depth says whether text is inside
// the document element.
// A stretch of the text the scan may leap over: from the document element's '<' to that of
// the last element within it, at that element's depth.
struct Leap {
    std::size_t from = 0;
    std::size_t to = 0;
    long depth = 0;
};

class TextScan {
  public:
    TextScan(std::string_view text, std::optional<Leap> leap) : text_(text), leap_(leap) {}

    std::optional<Finding> Run() {
        if (text_.starts_with("\xEF\xBB\xBF")) {
            at_ = 3;
        }
        while (at_ < text_.size() && !found_) {
            if (leap_ && at_ == leap_->from) {
                at_ = leap_->to;
                depth_ = leap_->depth;
                rootSeen_ = true;
                leap_.reset();
            }
            if (depth_ > 0) {
                at_ = nextMarkupOrReference();
                if (at_ >= text_.size()) {
                    break;
                }
            }
            const char c = text_[at_];
            if (c == '<') {
                markup();
            } else {
                if (c == '&') {
                    reference(at_);
                } else if (depth_ == 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                    found_ = Finding{"texto fora do elemento raiz", at_};
                }
                ++at_;
            }
        }
        return found_;
    }

  private:
    // Inside the document element only markup and references matter in the text: the next
    // '<' or '&', each looked for a block at a time (most documents have no '&' at all).
    std::size_t nextMarkupOrReference() {
        return std::min(std::min(text_.find('<', at_), text_.size()), nextAmpersand(at_));
    }

    std::size_t nextAmpersand(std::size_t from) {
        if (ampersand_ < from) {
            ampersand_ = std::min(text_.find('&', from), text_.size());
        }
        return ampersand_;
    }

    // Past the first `end` after the start, or to the end of the text.
    void skipPast(std::string_view end) {
        const std::size_t found = text_.find(end, at_ + 1);
        at_ = found == std::string_view::npos ? text_.size() : found + end.size();
    }

    void markup() {
        const std::string_view rest = text_.substr(at_);
        if (rest.starts_with("<!--")) {
            skipPast("-->");
        } else if (rest.starts_with("<?")) {
            skipPast("?>");
        } else if (rest.starts_with("<![CDATA[")) {
            if (depth_ == 0) {
                found_ = Finding{"texto fora do elemento raiz", at_};
            }
            skipPast("]]>");
        } else if (rest.starts_with("</")) {
            --depth_;
            skipPast(">");
        } else {
            startTag();
        }
    }

    void startTag() {
        if (depth_ == 0 && rootSeen_) {
            found_ = Finding{"mais de um elemento raiz", at_};
            return;
        }
        rootSeen_ = true;
        // To the first '>' outside quotes; a value is looked into only when an '&' lies
        // within it.
        const std::size_t size = text_.size();
        std::size_t i = at_ + 1;
        while (i < size && text_[i] != '>' && !found_) {
            if (text_[i] == '"' || text_[i] == '\'') {
                const std::size_t close = std::min(text_.find(text_[i], i + 1), size);
                if (nextAmpersand(i) < close) {
                    attributeValue(i + 1, close);
                }
                i = close;
            }
            ++i;
        }
        if (i >= text_.size() || text_[i - 1] != '/') {
            ++depth_;
        }
        at_ = i + 1;
    }

    void attributeValue(std::size_t from, std::size_t to) {
        const std::string_view value = text_.substr(0, to);
        for (std::size_t i = value.find('&', from); i != std::string_view::npos && !found_;
             i = value.find('&', i + 1)) {
            reference(i);
        }
    }

    void reference(std::size_t offset) {
        if (const char* problem = badReference(text_.substr(offset))) {
            found_ = Finding{problem, offset};
        }
    }

    std::string_view text_;
    std::optional<Leap> leap_;
    std::size_t at_ = 0;
    std::size_t ampersand_ = 0; // the next '&' after where it was last looked for
    long depth_ = 0;
    bool rootSeen_ = false;
    std::optional<Finding> found_;
};

// ---- Attributes ----------------------------------------------------------------

bool repeatsAnAttribute(pugi::xml_node element, std::vector<std::string_view>& names) {
    // Most elements have no attribute or one: nothing to sort.
    const pugi::xml_attribute first = element.first_attribute();
    if (!first || !first.next_attribute()) {
        return false;
    }
    names.clear();
    for (const pugi::xml_attribute attribute : element.attributes()) {
        names.emplace_back(attribute.name());
    }
    std::ranges::sort(names);
    return std::ranges::adjacent_find(names) != names.end();
}

// Every element once, in document order, without recursion: a document may nest deeper
// than a stack would take.
std::optional<Finding> repeatedAttribute(const pugi::xml_document& xml, const std::string& parsed) {
    std::vector<std::string_view> names;
    pugi::xml_node node = xml.first_child();
    while (node) {
        if (node.type() == pugi::node_element && repeatsAnAttribute(node, names)) {
            // The element's place is that of its name in the copy parsed in place, as in the
            // text; its '<' comes just before.
            const ptrdiff_t name = node.name() - parsed.data();
            return Finding{"atributo repetido", name > 0 ? std::size_t(name - 1) : 0};
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
        }
        node = node ? node.next_sibling() : node;
    }
    return std::nullopt;
}

} // namespace

std::string XmlProblem(const pugi::xml_parse_result& result, std::string_view text) {
    const auto offset =
        std::min(static_cast<std::size_t>(std::max<ptrdiff_t>(result.offset, 0)), text.size());
    return at(truncated(result, offset, text) ? "arquivo truncado: termina no meio do documento"
                                              : whatIsWrong(result.status),
              text, offset);
}

namespace {

// ---- What the scan need not read ----------------------------------------------

pugi::xml_node lastElementChild(pugi::xml_node node) {
    pugi::xml_node child = node.last_child();
    while (child && child.type() != pugi::node_element) {
        child = child.previous_sibling();
    }
    return child;
}

// Inside the document element the text can only hold references that are wrong: where
// there is no '&' between its start and the start of the last element within it, the scan
// leaps from one to the other, at that element's depth, and reads only what is left (the
// last element and everything after the document element's end). Positions are those of
// the names in the copy parsed in place, as in the text.
std::optional<Leap> leapOf(const pugi::xml_document& xml, std::string_view text,
                           const std::string& parsed) {
    const pugi::xml_node root = xml.document_element();
    pugi::xml_node last = root;
    long depth = 0;
    for (pugi::xml_node child = lastElementChild(last); child; child = lastElementChild(last)) {
        last = child;
        ++depth;
    }
    const auto startOf = [&](pugi::xml_node element) {
        return static_cast<std::size_t>(element.name() - parsed.data()) - 1;
    };
    if (!root || last == root) {
        return std::nullopt;
    }
    const Leap leap{startOf(root), startOf(last), depth};
    const bool tags = leap.from < leap.to && leap.to < text.size() && text[leap.from] == '<' &&
                      text[leap.to] == '<';
    if (!tags || text.substr(leap.from, leap.to - leap.from).find('&') != std::string_view::npos) {
        return std::nullopt;
    }
    return leap;
}

} // namespace

std::optional<std::string> LenientlyAccepted(const pugi::xml_document& xml, std::string_view text,
                                             const std::string& parsed) {
    std::optional<Finding> found = TextScan(text, leapOf(xml, text, parsed)).Run();
    if (!found) {
        found = repeatedAttribute(xml, parsed);
    }
    if (!found) {
        return std::nullopt;
    }
    return at(found->what, text, found->offset);
}

} // namespace vaskor::xml
