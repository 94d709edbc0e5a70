// SPDX-License-Identifier: MIT
#pragma once
// XML namespaces, which pugixml leaves to its user: an element is known by its namespace
// and its local name, whatever prefix the file gives it.

#include <pugixml.hpp>

#include <string_view>

namespace vaskor::xml {

// The name without its prefix: "nfe:infNFe" is "infNFe".
std::string_view LocalName(pugi::xml_node element);

// The namespace the element's prefix (or the default one) stands for, from the xmlns
// declarations on the element and its ancestors; empty when none is declared.
std::string_view NamespaceOf(pugi::xml_node element);

} // namespace vaskor::xml
