// SPDX-License-Identifier: MIT
#pragma once
// XML namespaces, which pugixml leaves to its user: an element is known by its namespace
// and its local name, whatever prefix the file gives it.

#include <pugixml.hpp>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace vaskor::xml {

// The name without its prefix: "nfe:infNFe" is "infNFe".
std::string_view LocalName(pugi::xml_node element);

// The namespace the element's prefix (or the default one) stands for, from the xmlns
// declarations on the element and its ancestors; empty when none is declared.
std::string_view NamespaceOf(pugi::xml_node element);

// An element child and the name it is known by.
using NamedChild = std::pair<std::string_view, pugi::xml_node>;

// Namespaces for a reader that looks up many fields below the same few parents: the scope
// at a parent is resolved once for all its children, and kept for the parents below it. For
// the elements of one document, which must outlive it.
class NamespaceScopes {
  public:
    // The element children of parent that are in the namespace uri, with their local
    // names, in document order, in place of what children held.
    void ChildrenIn(pugi::xml_node parent, std::string_view uri, std::vector<NamedChild>& children);

  private:
    struct Kept {
        const pugi::xml_node_struct* node = nullptr;
        std::string_view prefix;
        std::string_view uri;
    };

    // What the prefix stands for at node, from its declarations and its ancestors'.
    std::string_view inScope(pugi::xml_node node, std::string_view prefix);
    Kept& slotOf(pugi::xml_node node);

    std::array<Kept, 64> kept_{};
};

} // namespace vaskor::xml
