// SPDX-License-Identifier: MIT
// The parse every fiscal reader starts with: what it refuses, and where it says the XML
// breaks.
#include "framework/fiscal/xml/XmlInput.h"

#include <gtest/gtest.h>

namespace vaskor::xml {
namespace {

Failure tooLarge(uint64_t bytes) {
    return Refused("xml.tamanho", "grande: " + std::to_string(bytes));
}

constexpr SizeLimit kLimit{64, tooLarge};

TEST(XmlInput, RefusesWhatIsNoUsableXmlAndSaysWhereItBreaks) {
    struct Case {
        const char* name;
        std::string contents;
        const char* reason; // empty when the document is read
    };
    const Case cases[] = {
        {"one element", "<a>x</a>", ""},
        {"declaration and blanks", "<?xml version=\"1.0\"?>\n<a/>\n", ""},
        {"empty", "", "Arquivo XML vazio"},
        {"blanks", "\n \t\r\n", "Arquivo XML vazio"},
        {"text", "abc", "Arquivo nao e um XML valido: nenhum elemento (linha 1, coluna 4)"},
        {"mismatch", "<a>\n<b>\n</c>\n</a>",
         "Arquivo nao e um XML valido: fechamento de elemento nao corresponde a abertura (linha "
         "3, coluna 3)"},
        {"bad attribute", "<a>\n<b x=1/></a>",
         "Arquivo nao e um XML valido: atributo malformado (linha 2, coluna 6)"},
        {"cut in a text", "<a>\n<b>tex",
         "Arquivo nao e um XML valido: arquivo truncado: termina no meio do documento (linha 2, "
         "coluna 6)"},
        {"cut in a tag", "<a><b x=\"1",
         "Arquivo nao e um XML valido: arquivo truncado: termina no meio do documento (linha 1, "
         "coluna 10)"},
        {"DTD", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
         "XML com DOCTYPE recusado: DTD e entidades nao sao aceitas"},
        {"one byte over", std::string(65, ' '), "grande: 65"},
    };
    for (const Case& c : cases) {
        XmlTree xml;
        const Result<pugi::xml_node> root = ParseXml(xml, c.contents, kLimit);
        EXPECT_EQ(root ? std::string() : root.Reason(), c.reason) << c.name;
    }
}

// pugixml takes these, XML does not: each would print something the file does not say (a
// second document, a name cut short at a NUL, an entity left as its name).
TEST(XmlInput, RefusesWhatOnlyALenientParserWouldTake) {
    constexpr SizeLimit kRoomy{4096, tooLarge};
    struct Case {
        const char* name;
        std::string contents;
        const char* reason; // after "Arquivo nao e um XML valido: "; empty when read
    };
    const Case cases[] = {
        {"every reference XML defines, and & where it is no reference",
         "<?p & ?><!-- & --><a b=\"&lt;&#x3E;\">&amp;&apos;&quot;&#233;&#x10FFFF;"
         "<![CDATA[&]]><c/>\n</a>\n<!-- fim -->\n",
         ""},
        {"two document elements", "<a/>\n <b/>", "mais de um elemento raiz (linha 2, coluna 2)"},
        {"text after the document element", "<a>x</a>\nfim",
         "texto fora do elemento raiz (linha 2, coluna 1)"},
        {"text before it", "antes<a/>", "texto fora do elemento raiz (linha 1, coluna 1)"},
        {"undeclared entity", "<a>\nx &nbsp; y</a>", "entidade nao declarada (linha 2, coluna 3)"},
        {"entity in an attribute", "<a b=\"&e;\"/>", "entidade nao declarada (linha 1, coluna 7)"},
        {"NUL", "<a>x&#0;y</a>",
         "referencia a um caractere que o XML nao admite (linha 1, coluna 5)"},
        {"NUL in hexadecimal", "<a b=\"&#x000;\"/>",
         "referencia a um caractere que o XML nao admite (linha 1, coluna 7)"},
        {"a control character", "<a>&#27;</a>",
         "referencia a um caractere que o XML nao admite (linha 1, coluna 4)"},
        {"beyond Unicode", "<a>&#x110000;</a>",
         "referencia a um caractere que o XML nao admite (linha 1, coluna 4)"},
        {"bare ampersand", "<a>x & y</a>", "& fora de uma referencia (linha 1, coluna 6)"},
        {"repeated attribute", "<a>\n  <b k=\"1\" k=\"2\"/></a>",
         "atributo repetido (linha 2, coluna 3)"},
        // Nested elements, where the scan goes straight to the last of them when nothing
        // between can be wrong: what lies in it and after the document element is still read.
        {"text after nested elements", "<a><b><c/></b>\n<d k=\"1\"><e>t</e></d></a>\nfim",
         "texto fora do elemento raiz (linha 3, coluna 1)"},
        {"a second element after nested ones", "<a><b/><c/></a><a/>",
         "mais de um elemento raiz (linha 1, coluna 16)"},
        {"a bare ampersand in the last element", "<a><b/><c>\nx & y</c></a>",
         "& fora de uma referencia (linha 2, coluna 3)"},
        {"a bare ampersand before it", "<a><b>&</b><c/>\n</a>",
         "& fora de uma referencia (linha 1, coluna 7)"},
        {"a comment with < and & before the last element", "<a><!-- <x> & --><b/><c/></a>", ""},
    };
    for (const Case& c : cases) {
        XmlTree xml;
        const Result<pugi::xml_node> root = ParseXml(xml, c.contents, kRoomy);
        const std::string expected =
            *c.reason == '\0' ? "" : std::string("Arquivo nao e um XML valido: ") + c.reason;
        EXPECT_EQ(root ? std::string() : root.Reason(), expected) << c.name;
    }
}

TEST(XmlInput, TheDocumentElementIsNamedWithoutParsing) {
    // A CFe inside a comment must not be taken for the element, and a byte order mark,
    // declaration, DOCTYPE or prefix must not hide the real name.
    const std::pair<std::string, std::string_view> cases[] = {
        {"<nfeProc xmlns=\"urn:x\">", "nfeProc"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- <CFe> -->\n<nfe:NFe>", "NFe"},
        {"<?xml version=\"1.0\"?><?estilo x?>\t<CFe/>", "CFe"},
        {"<!DOCTYPE nfeProc [<!ENTITY a \"b\">]><nfeProc>", "nfeProc"},
        {"<a", "a"},
        // Nothing that opens an element.
        {"", ""},
        {"  \n ", ""},
        {"texto <CFe>", ""},
        {"<!-- sem fim <CFe>", ""},
        {"<?xml sem fim", ""},
    };
    for (const auto& [contents, name] : cases) {
        EXPECT_EQ(DocumentElementName(contents), name) << contents;
    }
}

} // namespace
} // namespace vaskor::xml
