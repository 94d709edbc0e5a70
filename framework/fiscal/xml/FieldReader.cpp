// SPDX-License-Identifier: MIT
#include "framework/fiscal/xml/FieldReader.h"

#include "framework/base/Digits.h"
#include "framework/fiscal/xml/XmlText.h"

#include <algorithm>

namespace vaskor::xml {

// Looks up named child elements and turns them into checked strings and numbers. Text and Digits
// go through Field, which finds the element with Child; Child and Children share a small set of
// per-parent indexes that grow as they are searched. A failed check does not stop the reading: it
// goes to Fail, a value is still returned, and the caller must ask Failed() before relying on what
// was read.
std::string FieldPath(std::string_view prefix, std::string_view name) {
    return std::string(prefix) + "/" + std::string(name);
}

void FieldReader::Fail(const std::string& message) {
    // Later problems are dropped, so the order in which the caller reads the fields decides which
    // one is reported.
    if (error_.empty()) {
        error_ = message;
    }
}

FieldReader::ChildIndex& FieldReader::indexOf(pugi::xml_node parent) const {
    const auto kept = std::ranges::find(indexes_, parent.internal_object(), &ChildIndex::parent);
    if (kept != indexes_.end()) {
        return *kept;
    }
    // Slots are replaced in turn, not by last use: a fifth parent takes the place of the first,
    // whose children are indexed anew if it is asked for again.
    ChildIndex& index = indexes_[nextIndex_];
    nextIndex_ = (nextIndex_ + 1) % indexes_.size();
    index.parent = parent.internal_object();
    index.next = parent.first_child();
    index.children.clear();
    return index;
}

bool FieldReader::extend(ChildIndex& index) const {
    while (const pugi::xml_node child = index.next) {
        // Moved on before the child is judged, so that a skipped one is not looked at again by a
        // later lookup.
        index.next = child.next_sibling();
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (namespace_.empty()) {
            index.children.emplace_back(child.name(), child);
            return true;
        }
        if (namespaces_.Of(child) == namespace_) {
            index.children.emplace_back(LocalName(child), child);
            return true;
        }
    }
    return false;
}

pugi::xml_node FieldReader::Child(pugi::xml_node parent, std::string_view name) const {
    ChildIndex& index = indexOf(parent);
    for (const auto& [childName, child] : index.children) {
        if (childName == name) {
            return child;
        }
    }
    // The index holds the children in document order, so of several with one name the first is
    // found; a missing name walks to the last child, and the next lookup finds them all indexed.
    while (extend(index)) {
        if (index.children.back().first == name) {
            return index.children.back().second;
        }
    }
    return {};
}

std::vector<pugi::xml_node> FieldReader::Children(pugi::xml_node parent, std::string_view name,
                                                  std::size_t most) const {
    ChildIndex& index = indexOf(parent);
    std::vector<pugi::xml_node> children;
    for (std::size_t at = 0; children.size() < most; ++at) {
        // extend adds one entry each time it succeeds, so index.children[at] exists below.
        if (at == index.children.size() && !extend(index)) {
            break;
        }
        if (index.children[at].first == name) {
            children.push_back(index.children[at].second);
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
    // An empty value passes here: Field has already reported it if it was required.
    if (!value.empty() && (value.size() != count || !AllDigits(value))) {
        Fail("Campo " + FieldPath(prefix, name) + " invalido: esperados " + std::to_string(count) +
             " digitos");
    }
    return value;
}

int FieldReader::Ordinal(pugi::xml_node element, const char* attribute, const std::string& prefix,
                         int max) {
    const std::string text(TrimBlanks(element.attribute(attribute).value()));
    // The length is held to that of max before std::stoi: with max 990, "1000" and "0990" are
    // turned away unparsed, while "007" gives 7. What does not fit becomes 0, which the range
    // check refuses.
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
