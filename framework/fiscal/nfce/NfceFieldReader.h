// SPDX-License-Identifier: MIT
#pragma once
// The NF-e's own field types, read as its schema writes them: numbers in their decimal
// forms, date-times with their offsets, counters without leading zeros and the parties'
// CNPJ, CPF or foreign id. Elements are found in the NF-e's namespace.

#include "framework/fiscal/nfce/NfceDocument.h"
#include "framework/fiscal/xml/FieldReader.h"

#include <initializer_list>

namespace vaskor::nfce {

using xml::Presence;

enum class NumberForm {
    Money,     // TDec_1302: 0 or 2 decimals, kept with 2
    Quantity,  // TDec_1104v: 0 to 4 decimals
    UnitPrice, // TDec_1110v: 0 to 10 decimals
};

class NfceFieldReader : public xml::FieldReader {
  public:
    NfceFieldReader() : xml::FieldReader(kNfeNamespace) {}

    // A required number, or an optional one that is zero when absent.
    Decimal Number(pugi::xml_node parent, std::string_view name, const std::string& prefix,
                   NumberForm form, Presence presence = Presence::Required);
    // An optional number that may be left out.
    std::optional<Decimal> NumberIfPresent(pugi::xml_node parent, std::string_view name,
                                           const std::string& prefix, NumberForm form);

    DateTime Moment(pugi::xml_node parent, std::string_view name, const std::string& prefix);

    // 1 to maxDigits digits without leading zeros (nNF, serie), as written.
    std::string Counter(pugi::xml_node parent, std::string_view name, const std::string& prefix,
                        size_t maxDigits);

    // A required code that takes one of a few values.
    std::string Code(pugi::xml_node parent, std::string_view name, const std::string& prefix,
                     std::initializer_list<std::string_view> values, std::string_view meaning);

    // CNPJ, CPF or idEstrangeiro, whichever the group holds; Kind::None for none.
    PartyId Party(pugi::xml_node group, const std::string& prefix);
};

} // namespace vaskor::nfce
