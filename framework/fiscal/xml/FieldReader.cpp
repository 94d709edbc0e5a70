// SPDX-License-Identifier: MIT
#include "FieldReader.h"

#include "Digits.h"
#include "XmlText.h"

#include <algorithm>

namespace vaskor::xml {

std::string FieldPath(std::string_view prefix, std::string_view name) {
    return std::string(prefix) + "/" + std::string(name);
}

void FieldReader::Fail(const std::string& message) {
    if (error_.empty()) {
        error_ = message;
    }
}

const FieldReader::ChildIndex& FieldReader::indexOf(pugi::xml_node parent) const {
    const auto kept = std::ranges::find(indexes_, parent.internal_object(), &ChildIndex::parent);
    if (kept != indexes_.end()) {
        return *kept;
    }
    ChildIndex& index = indexes_[nextIndex_];
    nextIndex_ = (nextIndex_ + 1) % indexes_.size();
    index.parent = parent.internal_object();
    if (!namespace_.empty()) {
        scopes_.ChildrenIn(parent, namespace_, index.children);
        return index;
    }
    index.children.clear();
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            index.children.emplace_back(child.name(), child);
        }
    }
    return index;
}

pugi::xml_node FieldReader::Child(pugi::xml_node parent, std::string_view name) const {
    const auto& children = indexOf(parent).children;
    const auto found = std::ranges::find(children, name, &NamedChild::first);
    return found == children.end() ? pugi::xml_node() : found->second;
}

std::vector<pugi::xml_node> FieldReader::Children(pugi::xml_node parent,
                                                  std::string_view name) const {
    std::vector<pugi::xml_node> found;
    for (const auto& [childName, child] : indexOf(parent).children) {
        if (childName == name) {
            found.push_back(child);
        }
    }
    return found;
}

pugi::xml_node FieldReader::Group(pugi::xml_node parent, std::string_view name,
                                  const std::string& path) {
    const pugi::xml_node group = Child(parent, name);
    if (!group) {
        Missing(path);
    }
    return group;
}

std::string FieldReader::Text(pugi::xml_node parent, std::string_view name,
                              const std::string& prefix, size_t maxLength, Presence presence) {
    std::string value = Field(parent, name, prefix, presence);
    // The path is put together only for the reply, when there is one.
    if (CharacterCount(value) > maxLength) {
        tooLong(FieldPath(prefix, name), maxLength);
    }
    return value;
}

std::string FieldReader::Limited(std::string value, const std::string& path, size_t maxLength) {
    if (CharacterCount(value) > maxLength) {
        tooLong(path, maxLength);
    }
    return value;
}

void FieldReader::tooLong(const std::string& path, size_t maxLength) {
    Fail("Campo " + path + " invalido: mais de " + std::to_string(maxLength) + " caracteres");
}

std::string FieldReader::Field(pugi::xml_node parent, std::string_view name,
                               const std::string& prefix, Presence presence) {
    std::string value =
        CleanText(TrimBlanks(ElementText(Child(parent, name))), LineBreaks::AsSpaces);
    if (value.empty() && presence == Presence::Required) {
        Missing(FieldPath(prefix, name));
    }
    return value;
}

std::string FieldReader::Digits(pugi::xml_node parent, std::string_view name,
                                const std::string& prefix, size_t count, Presence presence) {
    const std::string value = Field(parent, name, prefix, presence);
    if (!value.empty() && (value.size() != count || !AllDigits(value))) {
        Fail("Campo " + FieldPath(prefix, name) + " invalido: esperados " + std::to_string(count) +
             " digitos");
    }
    return value;
}

int FieldReader::Ordinal(pugi::xml_node element, const char* attribute, const std::string& prefix,
                         int max) {
    const std::string text(TrimBlanks(element.attribute(attribute).value()));
    const bool fits = AllDigits(text) && text.size() <= std::to_string(max).size();
    const int number = fits ? std::stoi(text) : 0;
    if (number < 1 || number > max) {
        Fail("Campo " + prefix + "/@" + attribute + " invalido: esperado numero de 1 a " +
             std::to_string(max));
    }
    return number;
}

void FieldReader::Missing(const std::string& path) {
    Fail("Campo obrigatorio ausente: " + path);
}

} // namespace vaskor::xml
