// SPDX-License-Identifier: MIT
#pragma once
// XML namespaces, which pugixml leaves to its user: an element is known by its namespace
// and its local name, whatever prefix the file gives it.

#include <pugixml.hpp>

#include <string_view>
#include <unordered_map>

namespace vaskor::xml {

// The name without its prefix: "nfe:infNFe" is "infNFe".
std::string_view LocalName(pugi::xml_node element);

// The namespace the element's prefix (or the default one) stands for, from the xmlns
// declarations on the element and its ancestors; empty when none is declared.
std::string_view NamespaceOf(pugi::xml_node element);

// The same for many elements of one document, as a reader that looks for each item among
// many siblings asks: each ancestor's declarations are read once and kept, so that a
// document of many items and many attributes costs one pass over them, not one per item.
// For one document, while it is loaded.
class NamespaceResolver {
  public:
    std::string_view Of(pugi::xml_node element);

  private:
    using Declarations = std::unordered_map<std::string_view, std::string_view>; // prefix: URI

    const Declarations& declaredOn(pugi::xml_node ancestor);

    std::unordered_map<const void*, Declarations> ancestors_;
};

} // namespace vaskor::xml
