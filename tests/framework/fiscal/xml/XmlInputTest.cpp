// SPDX-License-Identifier: MIT
// The parse every fiscal reader starts with: what it refuses, and where it says the XML
// breaks.
#include "XmlInput.h"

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
        pugi::xml_document xml;
        const Result<pugi::xml_node> root = ParseXml(xml, c.contents, kLimit);
        EXPECT_EQ(root ? std::string() : root.Reason(), c.reason) << c.name;
    }
}

TEST(XmlInput, TheDocumentElementIsNamedWithoutParsing) {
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
