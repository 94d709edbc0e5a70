// SPDX-License-Identifier: MIT
// [Impressora] Logotipo through the driver library's entry points: the picture heads every
// fiscal receipt, made as Vaskor_ImprimeImagem makes it, and one that cannot be read leaves
// the receipt to print without it.
#include "Vaskor_Declaracoes.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestImages.h"
#include "tests/framework/printers/CapturedPrinter.h"

#include <gtest/gtest.h>

namespace vaskor::test {
namespace {

const std::filesystem::path kExamples = VASKOR_EXAMPLES_DIR;

// The constructor body runs after both members exist, so each test starts with its own folder
// already holding logo.png.
class Logo : public testing::Test {
  protected:
    Logo() {
        // A disc on white, as a shop's logo is drawn.
        WriteFile(folder_ / "logo.png", PngBytes(RgbaPng(120, 60, [](int x, int y) {
                      // The disc has radius 25 around (60, 30), with the edge left out: at (60, 5)
                      // the sum is 625 and the dot is white, at (60, 6) it is 576 and black.
                      const bool inside = (x - 60) * (x - 60) + (y - 30) * (y - 30) < 25 * 25;
                      const uint8_t tone = inside ? 0 : 255;
                      return std::array<uint8_t, 4>{tone, tone, tone, 255};
                  })));
    }

    // An empty logoKey gives the plain receipt the tests compare against; otherwise it must be a
    // whole configuration line with its own newline.
    CapturedCall print(int32_t (*entryPoint)(const char*), const std::string& example,
                       const std::string& logoKey) {
        printer_.Configure("Colunas=42\n" + logoKey);
        return printer_.Call([&] { return entryPoint((kExamples / example).c_str()); });
    }

    // Prints the picture alone with the same Colunas as print(), so that its bytes can be searched
    // for unchanged inside a receipt.
    std::string logoCommands() {
        printer_.Configure("Colunas=42\n");
        return printer_
            .Call([&] { return Vaskor_ImprimeImagem(folder_.File("logo.png").c_str(), 0); })
            .sent;
    }

    TemporaryFolder folder_;
    CapturedPrinter printer_;
};

// Searches from the start after each erase, so a match formed by the join goes too: "aabb" without
// "ab" ends empty. The part must not be empty, since an empty one is found forever.
std::string without(std::string bytes, const std::string& part) {
    for (std::size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part)) {
        bytes.erase(at, part.size());
    }
    return bytes;
}

// Counts matches that do not overlap: "aa" occurs twice in "aaaa".
std::size_t occurrences(const std::string& bytes, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find(part); at != std::string::npos;
         at = bytes.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A receipt starts with the printer's reset, FS . and the code table: the logo follows.
constexpr std::size_t kAfterReceiptStart = 7;

TEST_F(Logo, HeadsEveryCopyOfEveryFiscalReceipt) {
    const std::string logo = logoCommands();
    // An empty logo would be found anywhere and would keep without() from ending.
    ASSERT_FALSE(logo.empty());
    struct Case {
        const char* name;
        int32_t (*entryPoint)(const char*);
        std::string example;
        std::size_t copies;
    };
    const Case cases[] = {
        {"CF-e-SAT", Vaskor_ImprimeCupomSATCompleto, "sat/venda-completa.xml", 1},
        {"DANFE NFC-e", Vaskor_ImprimeDanfeNFCeResumido, "nfce/autorizada.xml", 1},
        {"DANFE NFC-e pending: two copies", Vaskor_ImprimeDanfeNFCeCompleto,
         "nfce/contingencia.xml", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CapturedCall plain = print(c.entryPoint, c.example, "");
        const CapturedCall withLogo =
            print(c.entryPoint, c.example, "Logotipo=" + folder_.File("logo.png") + "\n");
        ASSERT_EQ(withLogo.result, 1) << withLogo.reply;
        // find() gives the first match, so this fixes the place of the first copy's logo only; the
        // next two checks cover the rest.
        EXPECT_EQ(withLogo.sent.find(logo), kAfterReceiptStart);
        EXPECT_EQ(occurrences(withLogo.sent, logo), c.copies);
        // With its logos taken out the receipt equals the plain one byte for byte, so the key adds
        // nothing else.
        EXPECT_EQ(without(withLogo.sent, logo), plain.sent);
        EXPECT_EQ(withLogo.reply, plain.reply);
    }
}

TEST_F(Logo, ThatCannotBeReadLeavesTheReceiptToPrintWithoutIt) {
    const CapturedCall plain = print(Vaskor_ImprimeCupomSATResumido, "sat/venda-completa.xml", "");
    // This file exists but holds text, while falta.png is never written: one case fails on the
    // content, the other on the missing file.
    WriteFile(folder_ / "texto.png", "nao sou uma imagem");
    for (const std::string& logo : {"Logotipo=" + folder_.File("falta.png") + "\n",
                                    "Logotipo=" + folder_.File("texto.png") + "\n"}) {
        SCOPED_TRACE(logo);
        const CapturedCall call =
            print(Vaskor_ImprimeCupomSATResumido, "sat/venda-completa.xml", logo);
        EXPECT_EQ(call.result, 1) << call.reply;
        EXPECT_EQ(call.sent, plain.sent);
        // Only the start of the note is compared, as the reason after it may differ between the
        // two cases.
        EXPECT_TRUE(call.reply.starts_with(plain.reply + "; sem o logotipo: ")) << call.reply;
    }
}

} // namespace
} // namespace vaskor::test
