// SPDX-License-Identifier: MIT
#pragma once
// Reading the fields of a fiscal XML document into its model: texts cleaned and held to
// their schema lengths, digits counted, and the first problem kept as the operator's reason
// ("Campo obrigatorio ausente: emit/xNome"). After a problem the values read are harmless
// defaults and the document is thrown away. A reader reads one document.

#include "framework/fiscal/xml/Namespaces.h"

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vaskor::xml {

enum class Presence { Required, Optional };

// "det[2]/prod" and "xProd" give "det[2]/prod/xProd".
std::string FieldPath(std::string_view prefix, std::string_view name);

class FieldReader {
  public:
    // Elements are found by local name in this namespace; an empty one finds them by their
    // whole name, for documents that declare no namespace (the CF-e).
    explicit FieldReader(std::string_view namespaceUri = {}) : namespace_(namespaceUri) {}

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(const std::string& message);

    pugi::xml_node Child(pugi::xml_node parent, std::string_view name) const;
    // At most `most` of them: a caller that refuses more than a number asks for one more.
    std::vector<pugi::xml_node> Children(pugi::xml_node parent, std::string_view name,
                                         std::size_t most = SIZE_MAX) const;

    // A group that must be there; a null node (harmless to read from) when it is not.
    pugi::xml_node Group(pugi::xml_node parent, std::string_view name, const std::string& path);

    // Free text that will be printed, at most maxLength characters as the schema says.
    std::string Text(pugi::xml_node parent, std::string_view name, const std::string& prefix,
                     size_t maxLength, Presence presence = Presence::Required);
    std::string Limited(std::string value, const std::string& path, size_t maxLength);

    // A field's text, cleaned and trimmed, for the caller to check.
    std::string Field(pugi::xml_node parent, std::string_view name, const std::string& prefix,
                      Presence presence);

    // Exactly count digits.
    std::string Digits(pugi::xml_node parent, std::string_view name, const std::string& prefix,
                       size_t count, Presence presence = Presence::Required);

    // A whole number from 1 to max in an attribute, such as an item's @nItem.
    int Ordinal(pugi::xml_node element, const char* attribute, const std::string& prefix, int max);

  protected:
    void Missing(const std::string& path);

  private:
    // The element children of one parent that may be looked up, in document order, each by
    // the name it is looked up by: its local name when it is in the reader's namespace, else
    // its whole name. Filled only as far as lookups have needed, so that a parent of
    // countless children costs no more than reading them would.
    struct ChildIndex {
        const pugi::xml_node_struct* parent = nullptr;
        pugi::xml_node next; // the first child not looked at yet
        std::vector<std::pair<std::string_view, pugi::xml_node>> children;
    };

    // Fields are read a few at a time below the same parents (an item's prod, its imposto):
    // each parent's children are named, and their namespace resolved, once for all of them.
    ChildIndex& indexOf(pugi::xml_node parent) const;
    // Adds the next child that may be looked up; false when there is none.
    bool extend(ChildIndex& index) const;
    void tooLong(const std::string& path, size_t maxLength);

    std::string namespace_;
    std::string error_;
    mutable NamespaceResolver namespaces_;
    mutable std::array<ChildIndex, 4> indexes_; // the parents read last
    mutable std::size_t nextIndex_ = 0;
};

} // namespace vaskor::xml
