// SPDX-License-Identifier: MIT
// A document's file read whole, or refused with a reason and without reading it when it is
// not a readable regular file within the size.
#include "framework/fiscal/xml/XmlInput.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vaskor::xml {
namespace {

using test::ReadFile;
using test::TemporaryFolder;
using test::Utf16Bytes;
using test::WriteFile;

constexpr size_t kCap = 1000;

Failure tooLarge(uint64_t bytes) {
    return Refused("xml.tamanho", "grande demais: " + std::to_string(bytes));
}

constexpr SizeLimit kLimit{kCap, tooLarge};

void expectRefused(const std::filesystem::path& path, const std::string& excerpt) {
    const Result<std::string> read = ReadXmlFile(path.string(), kLimit);
    ASSERT_FALSE(read) << path;
    EXPECT_EQ(read.Error().cause, Cause::DataRefused);
    EXPECT_NE(read.Reason().find(excerpt), std::string::npos)
        << "expected \"" << excerpt << "\" in \"" << read.Reason() << "\"";
}

TEST(XmlFile, FilesThatCannotBeReadAreRefused) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "arquivo.xml";
    WriteFile(file, "<CFe/>");
    ASSERT_EQ(::mkfifo((folder / "fila.xml").c_str(), 0600), 0);
    expectRefused(folder / "nao-existe.xml",
                  "Arquivo XML nao encontrado: " + (folder / "nao-existe.xml").string());
    // A long path is cut in its middle, so the file's own name still shows.
    std::filesystem::path deep = folder.Path();
    for (int level = 0; level < 8; ++level) {
        deep /= std::string(30, char('a' + level));
    }
    const Result<std::string> longPath = ReadXmlFile((deep / "cupom.xml").string(), kLimit);
    ASSERT_FALSE(longPath);
    EXPECT_TRUE(longPath.Reason().starts_with("Arquivo XML nao encontrado: /"))
        << longPath.Reason();
    EXPECT_TRUE(longPath.Reason().ends_with(std::string(20, 'h') + "/cupom.xml"))
        << longPath.Reason();
    EXPECT_NE(longPath.Reason().find("…"), std::string::npos) << longPath.Reason();
    expectRefused(folder.Path(), "pasta");
    expectRefused("", "Caminho do arquivo XML vazio");
    // These fail for root too: a file is not a folder, and a FIFO is not a file (and
    // opening it must not wait for a writer).
    expectRefused(file / "filho.xml", "nao encontrado");
    expectRefused(folder / "fila.xml", "nao e um arquivo comum");
    if (::geteuid() != 0) {
        std::filesystem::permissions(file, std::filesystem::perms::none);
        expectRefused(file, "Sem permissao");
    }
}

TEST(XmlFile, AFileUpToTheCapIsReadWholeAndALargerOneNotAtAll) {
    TemporaryFolder folder;
    const std::filesystem::path path = folder / "documento.xml";
    const std::string contents = std::string(kCap - 1, ' ') + "\xFF";
    WriteFile(path, contents);
    const Result<std::string> read = ReadXmlFile(path.string(), kLimit);
    ASSERT_TRUE(read) << read.Reason();
    EXPECT_EQ(read.Value(), contents);
    WriteFile(path, contents + " ");
    expectRefused(path, "grande demais: 1001");
    // A sparse 100 MB file: if it were read, the test would take its time and memory.
    std::filesystem::resize_file(path, 100u * 1024 * 1024);
    expectRefused(path, "grande demais: 104857600");
}

// Whatever a document's encoding, its readers and whoever tells them apart by the document
// element get the same UTF-8 text.
TEST(XmlFile, AUtf16FileIsReadAsUtf8Text) {
    TemporaryFolder folder;
    const std::filesystem::path path = folder / "documento.xml";
    const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<CFe>Ação</CFe>";
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<CFe>Ação</CFe>";
    for (const std::string& bytes :
         {Utf16Bytes(text), Utf16Bytes(text, true), Utf16Bytes(text, false, false)}) {
        WriteFile(path, bytes);
        const Result<std::string> read = ReadXmlFile(path.string(), kLimit);
        ASSERT_TRUE(read) << read.Reason();
        EXPECT_EQ(read.Value(), utf8);
        EXPECT_EQ(DocumentElementName(read.Value()), "CFe");
        XmlTree xml;
        const Result<pugi::xml_node> root = ParseXml(xml, bytes, kLimit);
        ASSERT_TRUE(root) << root.Reason();
        EXPECT_STREQ(root->child_value(), "Ação");
    }
    WriteFile(path, Utf16Bytes(u"<CFe>\xD800</CFe>"));
    expectRefused(path, "UTF-16");
}

} // namespace
} // namespace vaskor::xml
