// SPDX-License-Identifier: MIT
// Namespaces as XML declares them, on the element or on any ancestor.
#include "Namespaces.h"

#include <gtest/gtest.h>

namespace vaskor::xml {
namespace {

// Six elements are looked up in one small document, and each must give its name without the prefix
// and the URI in force there, or an empty one.
TEST(Namespaces, ElementsAreKnownByTheirDeclaredNamespace) {
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string("<r xmlns='urn:a' xmlns:p='urn:p'>"
                                "<x/><p:y/><z xmlns='urn:b'><w/></z><v xmlns=''/><q:u/></r>"));
    const pugi::xml_node root = xml.document_element();
    struct Case {
        const char* path;
        const char* localName;
        const char* uri;
    };
    // w takes urn:b from z, its nearest ancestor with a default namespace, not urn:a from r. An
    // empty xmlns on v cancels the inherited one, and q is declared nowhere.
    const Case cases[] = {
        {"/r", "r", "urn:a"},     {"/r/x", "x", "urn:a"}, {"/r/p:y", "y", "urn:p"},
        {"/r/z/w", "w", "urn:b"}, {"/r/v", "v", ""},      {"/r/q:u", "u", ""},
    };
    for (const Case& c : cases) {
        const pugi::xml_node element = root.first_element_by_path(c.path);
        ASSERT_TRUE(element) << c.path;
        EXPECT_EQ(LocalName(element), c.localName) << c.path;
        EXPECT_EQ(NamespaceOf(element), c.uri) << c.path;
    }
}

} // namespace
} // namespace vaskor::xml
