// SPDX-License-Identifier: MIT
#include "XmlDocument.h"

#include "TextCleaning.h"
#include "XmlProblem.h"

#include <algorithm>

namespace vaskor::receipt {

namespace {

// Looking at the top level is enough, because a DOCTYPE can only stand beside the root element.
// The node exists only when parse_doctype was given.
bool hasDoctype(const pugi::xml_document& xml) {
    return std::ranges::any_of(
        xml.children(), [](pugi::xml_node node) { return node.type() == pugi::node_doctype; });
}

} // namespace

Result<pugi::xml_node> ParseXmlInPlace(pugi::xml_document& xml, std::string& contents) {
    if (TrimBlanks(contents).empty()) {
        return Refused("Arquivo XML vazio");
    }
    // parse_doctype only to see a DOCTYPE and refuse it.
    const pugi::xml_parse_result parsed = xml.load_buffer_inplace(
        contents.data(), contents.size(),
        pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata);
    if (!parsed) {
        return Refused("Arquivo nao e um XML valido: " + XmlProblem(parsed, contents));
    }
    if (hasDoctype(xml)) {
        return Refused("XML com DOCTYPE recusado: DTD e entidades nao sao aceitas");
    }
    // This is not null after a successful parse: without parse_fragment, pugixml reports a
    // document that has no root element as an error.
    return xml.document_element();
}

} // namespace vaskor::receipt
