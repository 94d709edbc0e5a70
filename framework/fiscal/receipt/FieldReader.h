#pragma once
// Reads a fiscal document's fields from its XML tree and checks each as its schema says:
// required or optional, a length in characters, a count of digits, an amount with its
// decimals. The first problem found is kept, naming the field by its path.

#include "ReceiptFormat.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <utility>

namespace vaskor::receipt {

enum class Presence { Required, Optional };

// "prefix/name", the way a reply names a field.
std::string FieldPath(std::string_view prefix, std::string_view name);

// All of an element's text: a note may mix plain text and CDATA sections, and the first
// text lives in the element itself (parse_embed_pcdata).
std::string ElementText(pugi::xml_node element);

// After a problem the values read are harmless defaults, and the caller throws the
// document away.
class FieldReader {
  public:
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // Keeps the message unless a problem was already found.
    void Fail(const std::string& message);

    // The child group; a missing one is a problem.
    pugi::xml_node Group(pugi::xml_node parent, const char* name, const std::string& path);

    // A field's text, cleaned (see CleanText) and trimmed, for the caller to check.
    std::string Field(pugi::xml_node parent, const char* name, const std::string& prefix,
                      Presence presence);

    // Free text a receipt prints, at most maxLength characters.
    std::string Text(pugi::xml_node parent, const char* name, const std::string& prefix,
                     size_t maxLength, Presence presence = Presence::Required);
    std::string Limited(std::string value, const std::string& path, size_t maxLength);

    // Exactly count ASCII digits.
    std::string Digits(pugi::xml_node parent, const char* name, const std::string& prefix,
                       size_t count, Presence presence = Presence::Required);

    // An amount with a point and minPlaces to maxPlaces decimals; zero when absent.
    Decimal Amount(pugi::xml_node parent, const char* name, const std::string& prefix,
                   Presence presence, int minPlaces = 2, int maxPlaces = 2);
    // The same, with the text as the document wrote it.
    std::pair<Decimal, std::string> AmountWithText(pugi::xml_node parent, const char* name,
                                                   const std::string& prefix, Presence presence,
                                                   int minPlaces = 2, int maxPlaces = 2);

    void Missing(const std::string& path);

  private:
    std::string error_;
};

} // namespace vaskor::receipt
