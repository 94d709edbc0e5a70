// SPDX-License-Identifier: MIT
#include "framework/fiscal/nfce/NfceFieldReader.h"

#include "framework/base/Digits.h"

#include <algorithm>

namespace vaskor::nfce {

namespace {

// Reads typed NF-e fields on top of the base reader: each method fetches an element's text, checks
// its form and, when the form is wrong, reports the field's path and what was expected through
// Fail. A method still returns something after a failure, be it a zero, a default DateTime or the
// text as read, so a run of fields can be read without testing each one, but no value may be used
// before the failure state is checked. The limits for the number forms sit in one rule, which
// serves both the parser and the error message.
struct FormRule {
    size_t integerDigits;
    int maxPlaces;
    const char* expected; // for the reason
};

FormRule ruleOf(NumberForm form) {
    switch (form) {
    case NumberForm::Money:
        return {13, 2, "esperado valor como 1234.56"};
    case NumberForm::Quantity:
        return {11, 4, "esperada quantidade com ate 4 casas decimais"};
    case NumberForm::UnitPrice:
        break;
    }
    return {11, 10, "esperado valor com ate 10 casas decimais"};
}

// A lone "0" passes while "00" and "05" do not; the size test comes first so that front() is not
// called on empty text.
bool leadingZero(std::string_view integerDigits) {
    return integerDigits.size() > 1 && integerDigits.front() == '0';
}

// The schema's pattern: no sign, no exponent, no leading zero, a point and at least one
// decimal when there are decimals. Money is kept with 2 decimals whether it was written
// "12" or "12.00", so that amounts add up.
std::optional<Decimal> parseNumber(std::string_view text, NumberForm form) {
    const FormRule rule = ruleOf(form);
    // Without a point, find gives npos and the whole text counts as integer digits.
    const std::string_view integerDigits = text.substr(0, text.find('.'));
    if (integerDigits.size() > rule.integerDigits || leadingZero(integerDigits)) {
        return std::nullopt;
    }
    std::optional<Decimal> value = fiscal::ParseDecimal(text, 0, rule.maxPlaces);
    if (!value || form != NumberForm::Money) {
        return value;
    }
    // Money takes no decimals or two, so "12.5" is refused although the parser was allowed 0 to 2
    // places.
    if (value->places == 1) {
        return std::nullopt;
    }
    // "12" arrives as 12 units with 0 places and leaves as 1200 units with 2.
    return value->places == 2 ? value : Decimal{value->units * 100, 2};
}

bool isCnpj(std::string_view text) {
    const auto digitOrCapital = [](char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); };
    // The length is tested first, so both substr calls stay within the text.
    return text.size() == 14 && std::ranges::all_of(text.substr(0, 12), digitOrCapital) &&
           AllDigits(text.substr(12));
}

constexpr size_t kForeignIdLength = 20;

} // namespace

Decimal NfceFieldReader::Number(pugi::xml_node parent, std::string_view name,
                                const std::string& prefix, NumberForm form, Presence presence) {
    // Zero money also carries 2 places, to match the amounts that parseNumber returns.
    const Decimal zero{0, form == NumberForm::Money ? 2 : 0};
    const std::string text = Field(parent, name, prefix, presence);
    if (text.empty()) {
        return zero;
    }
    const std::optional<Decimal> value = parseNumber(text, form);
    if (!value) {
        Fail("Campo " + xml::FieldPath(prefix, name) + " invalido: " + ruleOf(form).expected);
        return zero;
    }
    return *value;
}

std::optional<Decimal> NfceFieldReader::NumberIfPresent(pugi::xml_node parent,
                                                        std::string_view name,
                                                        const std::string& prefix,
                                                        NumberForm form) {
    // Presence is decided by the element, not its text: a written 0.00 comes back as a value, and
    // only an absent element gives nullopt.
    if (!Child(parent, name)) {
        return std::nullopt;
    }
    return Number(parent, name, prefix, form);
}

DateTime NfceFieldReader::Moment(pugi::xml_node parent, std::string_view name,
                                 const std::string& prefix) {
    const std::string text = Field(parent, name, prefix, Presence::Required);
    if (text.empty()) {
        return {};
    }
    // Text that is there but does not parse is reported here; empty text has already returned
    // above without a second message.
    const std::optional<DateTime> moment = ParseDateTime(text);
    if (!moment) {
        Fail("Campo " + xml::FieldPath(prefix, name) +
             " invalido: esperada data e hora como 2026-11-14T09:30:15-03:00");
        return {};
    }
    return *moment;
}

std::string NfceFieldReader::Counter(pugi::xml_node parent, std::string_view name,
                                     const std::string& prefix, size_t maxDigits) {
    const std::string text = Field(parent, name, prefix, Presence::Required);
    // With maxDigits 3, "0" and "120" pass, while "007" and "1200" fail.
    if (!text.empty() && (!AllDigits(text) || text.size() > maxDigits || leadingZero(text))) {
        Fail("Campo " + xml::FieldPath(prefix, name) + " invalido: esperado numero de ate " +
             std::to_string(maxDigits) + " digitos, sem zeros a esquerda");
    }
    return text;
}

std::string NfceFieldReader::Code(pugi::xml_node parent, std::string_view name,
                                  const std::string& prefix,
                                  std::initializer_list<std::string_view> values,
                                  std::string_view meaning) {
    const std::string text = Field(parent, name, prefix, Presence::Required);
    // The comparison is exact text, and a refused code is still returned as read.
    if (!text.empty() && std::ranges::find(values, text) == values.end()) {
        Fail("Campo " + xml::FieldPath(prefix, name) + " invalido: esperado " +
             std::string(meaning));
    }
    return text;
}

PartyId NfceFieldReader::Party(pugi::xml_node group, const std::string& prefix) {
    // The first element found in the order CNPJ, CPF, idEstrangeiro decides the kind, even if its
    // content then fails the check.
    if (Child(group, "CNPJ")) {
        std::string number = Field(group, "CNPJ", prefix, Presence::Required);
        if (!number.empty() && !isCnpj(number)) {
            Fail("Campo " + xml::FieldPath(prefix, "CNPJ") +
                 " invalido: esperados 12 letras maiusculas ou digitos e 2 digitos");
        }
        return {PartyId::Kind::Cnpj, std::move(number)};
    }
    if (Child(group, "CPF")) {
        return {PartyId::Kind::Cpf, Digits(group, "CPF", prefix, 11)};
    }
    if (Child(group, "idEstrangeiro")) {
        // Optional because the id may be empty; Kind::Foreign still tells such a party from one
        // with no id element.
        return {PartyId::Kind::Foreign,
                Text(group, "idEstrangeiro", prefix, kForeignIdLength, Presence::Optional)};
    }
    return {};
}

} // namespace vaskor::nfce
