// SPDX-License-Identifier: MIT
#include "framework/fiscal/xml/Namespaces.h"

#include <optional>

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

// The prefix an xmlns attribute declares ("" for the default namespace); nothing for any
// other attribute.
std::optional<std::string_view> declaredPrefix(pugi::xml_attribute attribute) {
    const std::string_view name = attribute.name();
    if (name == "xmlns") {
        return std::string_view{};
    }
    if (name.starts_with("xmlns:")) {
        return name.substr(6);
    }
    return std::nullopt;
}

std::optional<std::string_view> ownDeclaration(pugi::xml_node element, std::string_view prefix) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (declaredPrefix(attribute) == prefix) {
            return attribute.value();
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view LocalName(pugi::xml_node element) {
    const std::string_view name = element.name();
    return name.substr(name.find(':') + 1); // npos + 1 is 0: the whole name
}

std::string_view NamespaceOf(pugi::xml_node element) {
    return NamespaceResolver().Of(element);
}

// The element's own attributes are read each time: an item is asked for once or twice, its
// ancestors for every item. The children of one parent are mostly asked for one after
// another (a reader indexing them): the parent's scope is walked up to once for them.
std::string_view NamespaceResolver::Of(pugi::xml_node element) {
    const std::string_view prefix = prefixOf(element);
    if (const std::optional<std::string_view> own = ownDeclaration(element, prefix)) {
        return *own;
    }
    const pugi::xml_node parent = element.parent();
    if (parent.internal_object() != lastParent_ || prefix != lastPrefix_) {
        lastParent_ = parent.internal_object();
        lastPrefix_ = prefix;
        lastUri_ = inScopeAt(parent, prefix);
    }
    return lastUri_;
}

std::string_view NamespaceResolver::inScopeAt(pugi::xml_node node, std::string_view prefix) {
    for (; node.type() == pugi::node_element; node = node.parent()) {
        const Declarations& declarations = declaredOn(node);
        if (const auto found = declarations.find(prefix); found != declarations.end()) {
            return found->second;
        }
    }
    return {};
}

// The first declaration of a prefix holds, as ownDeclaration finds it.
const NamespaceResolver::Declarations& NamespaceResolver::declaredOn(pugi::xml_node ancestor) {
    const auto [kept, isNew] = ancestors_.try_emplace(ancestor.internal_object());
    if (isNew) {
        for (const pugi::xml_attribute attribute : ancestor.attributes()) {
            if (const std::optional<std::string_view> prefix = declaredPrefix(attribute)) {
                kept->second.try_emplace(*prefix, attribute.value());
            }
        }
    }
    return kept->second;
}

} // namespace vaskor::xml
