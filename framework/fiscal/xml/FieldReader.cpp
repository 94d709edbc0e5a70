// SPDX-License-Identifier: MIT
#include "FieldReader.h"

#include "Digits.h"
#include "XmlText.h"

namespace vaskor::xml {

std::string FieldPath(std::string_view prefix, std::string_view name) {
    return std::string(prefix) + "/" + std::string(name);
}

void FieldReader::Fail(const std::string& message) {
    if (error_.empty()) {
        error_ = message;
    }
}

bool FieldReader::matches(pugi::xml_node element, std::string_view name) const {
    if (element.type() != pugi::node_element) {
        return false;
    }
    if (namespace_.empty()) {
        return element.name() == name;
    }
    return LocalName(element) == name && namespaces_.Of(element) == namespace_;
}

pugi::xml_node FieldReader::Child(pugi::xml_node parent, std::string_view name) const {
    for (pugi::xml_node child : parent.children()) {
        if (matches(child, name)) {
            return child;
        }
    }
    return {};
}

std::vector<pugi::xml_node> FieldReader::Children(pugi::xml_node parent, std::string_view name,
                                                  std::size_t most) const {
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child = parent.first_child(); child && children.size() < most;
         child = child.next_sibling()) {
        if (matches(child, name)) {
            children.push_back(child);
        }
    }
    return children;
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
    return Limited(Field(parent, name, prefix, presence), FieldPath(prefix, name), maxLength);
}

std::string FieldReader::Limited(std::string value, const std::string& path, size_t maxLength) {
    if (CharacterCount(value) > maxLength) {
        Fail("Campo " + path + " invalido: mais de " + std::to_string(maxLength) + " caracteres");
    }
    return value;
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
