// SPDX-License-Identifier: MIT
#include "Namespaces.h"

#include <string>

namespace vaskor::xml {

namespace {

// Splits element names at the first colon and finds the namespace by climbing from the element to
// its ancestors. The views returned point into the pugixml document and last no longer than it
// does.
std::string_view prefixOf(pugi::xml_node element) {
    const std::string_view name = element.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view{} : name.substr(0, colon);
}

} // namespace

std::string_view LocalName(pugi::xml_node element) {
    const std::string_view name = element.name();
    return name.substr(name.find(':') + 1); // npos + 1 is 0: the whole name
}

std::string_view NamespaceOf(pugi::xml_node element) {
    const std::string_view prefix = prefixOf(element);
    const std::string declaration =
        prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    // The nearest declaration wins, since an inner one overrides those further out. The document
    // node above the root is not an element and ends the climb.
    for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent()) {
        if (const pugi::xml_attribute attribute = node.attribute(declaration.c_str())) {
            return attribute.value();
        }
    }
    return {};
}

} // namespace vaskor::xml
