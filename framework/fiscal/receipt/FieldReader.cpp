/*
 * Turns elements of an XML tree into checked strings and decimals, noting a problem instead of
 * stopping at it. Text, Digits and the amount readers all get their content from Field, which
 * gathers and cleans it and reports a required one that is empty; each then applies its own rule
 * and reports through Fail. Since the first message wins, the order in which the caller reads
 * fields decides which problem is shown. Reading can go on after a problem, so the caller may test
 * Failed once at the end.
 */
#include "FieldReader.h"

#include "Digits.h"
#include "ReceiptText.h"
#include "TextCleaning.h"

namespace vaskor::receipt {

std::string FieldPath(std::string_view prefix, std::string_view name) {
    return std::string(prefix) + "/" + std::string(name);
}

// A null node has an empty value and no children, so an absent element gives "". Text inside
// nested elements is left out; plain text and CDATA join in document order, so a<![CDATA[b]]>c
// gives "abc".
std::string ElementText(pugi::xml_node element) {
    std::string text = element.value();
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

// Later problems are often consequences of the first, such as the fields of a missing group, so
// they must not replace it. An empty message would leave Failed() false.
void FieldReader::Fail(const std::string& message) {
    if (error_.empty()) {
        error_ = message;
    }
}

void FieldReader::Missing(const std::string& path) {
    Fail("Campo obrigatorio ausente: " + path);
}

// The null node returned for a missing group can still be read from: its children are null too,
// and the complaints they cause are dropped by Fail.
pugi::xml_node FieldReader::Group(pugi::xml_node parent, const char* name,
                                  const std::string& path) {
    const pugi::xml_node group = parent.child(name);
    if (!group) {
        Missing(path);
    }
    return group;
}

std::string FieldReader::Field(pugi::xml_node parent, const char* name, const std::string& prefix,
                               Presence presence) {
    // An absent element and one left empty by cleaning are the same from here on; Required rejects
    // both.
    std::string value =
        CleanText(TrimBlanks(ElementText(parent.child(name))), LineBreaks::AsSpaces);
    if (value.empty() && presence == Presence::Required) {
        Missing(FieldPath(prefix, name));
    }
    return value;
}

std::string FieldReader::Text(pugi::xml_node parent, const char* name, const std::string& prefix,
                              size_t maxLength, Presence presence) {
    return Limited(Field(parent, name, prefix, presence), FieldPath(prefix, name), maxLength);
}

std::string FieldReader::Limited(std::string value, const std::string& path, size_t maxLength) {
    // Measured with Width because size() counts bytes, and "ã" takes two in UTF-8. A value that is
    // too long is reported but returned uncut.
    if (Width(value) > maxLength) {
        Fail("Campo " + path + " invalido: mais de " + std::to_string(maxLength) + " caracteres");
    }
    return value;
}

std::string FieldReader::Digits(pugi::xml_node parent, const char* name, const std::string& prefix,
                                size_t count, Presence presence) {
    const std::string value = Field(parent, name, prefix, presence);
    // Empty text passes: if the field was required, Field has already reported it, and if
    // optional, the caller gets "".
    if (!value.empty() && (value.size() != count || !AllDigits(value))) {
        Fail("Campo " + FieldPath(prefix, name) + " invalido: esperados " + std::to_string(count) +
             " digitos");
    }
    return value;
}

Decimal FieldReader::Amount(pugi::xml_node parent, const char* name, const std::string& prefix,
                            Presence presence, int minPlaces, int maxPlaces) {
    return AmountWithText(parent, name, prefix, presence, minPlaces, maxPlaces).first;
}

std::pair<Decimal, std::string> FieldReader::AmountWithText(pugi::xml_node parent, const char* name,
                                                            const std::string& prefix,
                                                            Presence presence, int minPlaces,
                                                            int maxPlaces) {
    const std::string text = Field(parent, name, prefix, presence);
    if (text.empty()) {
        // The zero carries minPlaces so that it can be added to amounts of the same scale: with 2
        // it is {0, 2} and prints as "0,00".
        return {Decimal{0, minPlaces}, text};
    }
    const std::optional<Decimal> amount = ParseDecimal(text, minPlaces, maxPlaces);
    if (!amount) {
        // Equal limits are named once, as "2"; limits of 2 and 10 read "2 ou 10".
        const std::string places =
            minPlaces == maxPlaces ? std::to_string(minPlaces)
                                   : std::to_string(minPlaces) + " ou " + std::to_string(maxPlaces);
        Fail("Campo " + FieldPath(prefix, name) + " invalido: esperado numero com ponto e " +
             places + " casas decimais");
        return {Decimal{0, minPlaces}, text};
    }
    return {*amount, text};
}

} // namespace vaskor::receipt
