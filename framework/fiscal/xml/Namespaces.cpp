// SPDX-License-Identifier: MIT
#include "Namespaces.h"

#include <cstdint>

namespace vaskor::xml {

namespace {

std::string_view prefixOf(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view{} : name.substr(0, colon);
}

// Whether the attribute declares the prefix: "xmlns" the default namespace, "xmlns:p" p.
bool isDeclarationOf(std::string_view attribute, std::string_view prefix) {
    constexpr std::string_view kXmlns = "xmlns";
    if (prefix.empty()) {
        return attribute == kXmlns;
    }
    return attribute.size() == kXmlns.size() + 1 + prefix.size() && attribute.starts_with(kXmlns) &&
           attribute[kXmlns.size()] == ':' && attribute.ends_with(prefix);
}

// The namespace the element itself declares for the prefix, when it declares one.
bool declares(pugi::xml_node element, std::string_view prefix, std::string_view& uri) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (isDeclarationOf(attribute.name(), prefix)) {
            uri = attribute.value();
            return true;
        }
    }
    return false;
}

} // namespace

std::string_view LocalName(pugi::xml_node element) {
    const std::string_view name = element.name();
    return name.substr(name.find(':') + 1); // npos + 1 is 0: the whole name
}

std::string_view NamespaceOf(pugi::xml_node element) {
    const std::string_view prefix = prefixOf(element.name());
    std::string_view uri;
    for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent()) {
        if (declares(node, prefix, uri)) {
            return uri;
        }
    }
    return {};
}

void NamespaceScopes::ChildrenIn(pugi::xml_node parent, std::string_view uri,
                                 std::vector<NamedChild>& children) {
    children.clear();
    std::string_view scopePrefix;
    std::string_view scopeUri;
    bool resolved = false;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::string_view name = child.name();
        const std::string_view prefix = prefixOf(name);
        std::string_view childUri;
        if (!declares(child, prefix, childUri)) {
            // Children mostly share one prefix: the parent's scope is walked up to once.
            if (!resolved || prefix != scopePrefix) {
                scopePrefix = prefix;
                scopeUri = inScope(parent, prefix);
                resolved = true;
            }
            childUri = scopeUri;
        }
        if (childUri == uri) {
            children.emplace_back(name.substr(prefix.empty() ? 0 : prefix.size() + 1), child);
        }
    }
}

NamespaceScopes::Kept& NamespaceScopes::slotOf(pugi::xml_node node) {
    // Nodes lie some tens of bytes apart: the bits above that spread them over the slots.
    const auto address = reinterpret_cast<std::uintptr_t>(node.internal_object());
    return kept_[(address >> 6) % kept_.size()];
}

// Walks up only as far as the first ancestor already resolved or that declares the prefix,
// and keeps the answer for node.
std::string_view NamespaceScopes::inScope(pugi::xml_node node, std::string_view prefix) {
    std::string_view uri;
    for (pugi::xml_node at = node; at.type() == pugi::node_element; at = at.parent()) {
        if (const Kept& kept = slotOf(at);
            kept.node == at.internal_object() && kept.prefix == prefix) {
            uri = kept.uri;
            break;
        }
        if (declares(at, prefix, uri)) {
            break;
        }
    }
    if (node.type() == pugi::node_element) {
        slotOf(node) = {node.internal_object(), prefix, uri};
    }
    return uri;
}

} // namespace vaskor::xml
