// SPDX-License-Identifier: MIT
// The DANFE NFC-e through the driver library's entry points, end to end: the settings file
// beside this executable points the printer at an "arquivo:" capture, and what lands there
// is checked for every example and every file that must be refused.
#include "Vaskor_Declaracoes.h"
#include "framework/fiscal/nfce/DanfeNfce.h"
#include "support/Utf8.h"
#include "tests/framework/fiscal/nfce/NfceTestSupport.h"
#include "tests/framework/printers/PathEntryPointTest.h"

#include "tests/framework/receipt/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace vaskor::nfce {
namespace {

using namespace nfce_test;

using EntryPoint = vaskor::test::PathEntryPoint;

// One row of the table the tests loop over: the entry point to call and the kind of DANFE it
// should give, from which danfeOf builds the expected bytes. The name serves the failure traces.
struct Call {
    const char* name;
    EntryPoint function;
    DanfeKind kind;
};
// The SAT entry points print an NFC-e's DANFE too, in the same form.
const Call calls[] = {
    {"Vaskor_ImprimeDanfeNFCeCompleto", Vaskor_ImprimeDanfeNFCeCompleto, DanfeKind::Complete},
    {"Vaskor_ImprimeDanfeNFCeResumido", Vaskor_ImprimeDanfeNFCeResumido, DanfeKind::Summary},
    {"Vaskor_ImprimeCupomSATCompleto", Vaskor_ImprimeCupomSATCompleto, DanfeKind::Complete},
    {"Vaskor_ImprimeCupomSATResumido", Vaskor_ImprimeCupomSATResumido, DanfeKind::Summary},
};

// Adds nothing to its base, whose configurePrinter, print, reply and folder_ the tests use; the
// derived name groups them as one suite.
class NfceEntryPoints : public vaskor::test::PathEntryPointTest {};

// With its byte order mark, as Notepad saves "Unicode".
std::string Utf16LittleEndian(const std::string& utf8) {
    std::u16string text;
    // Each turn decodes the character at the front of the remaining bytes and steps over its
    // length, so the loop header has no step: Í takes two bytes of UTF-8 and becomes the single
    // unit 0x00CD.
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Sequence character = DecodeUtf8(std::string_view(utf8).substr(at));
        text += char16_t(character.codePoint); // the examples hold none beyond U+FFFF
        at += character.length;
    }
    return vaskor::test::Utf16Bytes(text);
}

// Builds the expected job straight from the library, with no entry point or settings file in
// between. A failed build gives its reason as the text, so the comparison fails showing why.
std::string danfeOf(const std::filesystem::path& xml, DanfeKind kind, const DanfeOptions& options) {
    const Result<std::string> job = receipt::test::BytesOf(BuildDanfe(xml.string(), kind, options));
    return job ? job.Value() : job.Reason();
}

TEST_F(NfceEntryPoints, EveryExamplePrintsCompleteAndSummarised) {
    // The settings give the columns alone; the expected options show what the rest falls back to,
    // PaperGeometry's own dots for 32 columns and 2 contingency copies.
    configurePrinter("Colunas=32\n");
    for (const std::string& name : ExampleNames()) {
        for (const Call& call : calls) {
            SCOPED_TRACE(name + " " + call.name);
            // The last argument of print is the return code expected from the entry point: 1 for
            // sent, -1 for refused.
            const std::string bytes = print(call.function, Example(name), 1);
            EXPECT_EQ(bytes, danfeOf(Example(name), call.kind,
                                     {.paper = PaperGeometry(32), .contingencyCopies = 2}));
            EXPECT_TRUE(reply().starts_with("DANFE NFC-e enviado para COM1")) << reply();
        }
    }
}

// [Impressora] ViasContingencia reaches the job: 1 drops the establishment's copy.
TEST_F(NfceEntryPoints, ContingencyCopiesFromTheSettingsFile) {
    const std::filesystem::path pending = Example("contingencia.xml");
    configurePrinter("Colunas=42\nPontosLinha=512\nViasContingencia=1\n");
    EXPECT_EQ(print(Vaskor_ImprimeDanfeNFCeResumido, pending, 1),
              danfeOf(pending, DanfeKind::Summary,
                      {.paper = PaperGeometry(42, 512), .contingencyCopies = 1}));
    // Without PontosLinha and ViasContingencia the same document is laid out for 384 dots with 2
    // copies, so the values of the first settings must not linger.
    configurePrinter("Colunas=42\n");
    EXPECT_EQ(print(Vaskor_ImprimeDanfeNFCeResumido, pending, 1),
              danfeOf(pending, DanfeKind::Summary,
                      {.paper = PaperGeometry(42, 384), .contingencyCopies = 2}));
}

// -1, nothing sent, and the reason in one line, for every file that is no printable NFC-e.
TEST_F(NfceEntryPoints, EveryBadFileSendsNothingAndTheReplySaysWhy) {
    configurePrinter("Colunas=48\n");
    const std::filesystem::path huge = folder_ / "grande.xml";
    // The file begins as a good sale and is then stretched, so its size is what has to stop it.
    WriteFile(huge, ReadFile(Example("autorizada.xml")));
    std::filesystem::resize_file(huge, 50u * 1024 * 1024);
    const std::filesystem::path malformed = folder_ / "malformado.xml";
    WriteFile(malformed,
              "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">\n<NFe>\n</nfeProc>");
    const std::filesystem::path wrongRoot = folder_ / "evento.xml";
    WriteFile(wrongRoot, "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>");
    const std::filesystem::path empty = folder_ / "vazio.xml";
    WriteFile(empty, "");
    const std::filesystem::path noise = folder_ / "ruido.xml";
    // The standard fixes the sequence mt19937 gives for a seed, so the noise is the same in each
    // run and on each platform.
    std::mt19937 random(20);
    std::string bytes(4096, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    WriteFile(noise, bytes);
    const std::string sale = ReadFile(Example("autorizada.xml"));
    const std::filesystem::path twoDocuments = folder_ / "dois-documentos.xml";
    WriteFile(twoDocuments, sale + sale);
    const std::filesystem::path cutName = folder_ / "nome-cortado.xml";
    WriteFile(cutName, ReplaceAll(sale, "SUPERMERCADO FAMÍLIA", "SUPERMERCADO&#0; FAMÍLIA"));
    const std::filesystem::path otherKey = folder_ / "qrcode-de-outra-nota.xml";
    // The QR Code now names number 52491, while the document's own key and ide/nNF remain at
    // 52490.
    WriteFile(otherKey, ReplaceAll(sale, "?p=35261143997793000178650010000524901274509136",
                                   "?p=35261143997793000178650010000524911274509132"));
    const std::pair<std::filesystem::path, std::string> files[] = {
        {twoDocuments, "mais de um elemento raiz (linha 264, coluna 1)"},
        {cutName, "referencia a um caractere que o XML nao admite (linha 29"},
        {otherKey, "a chave de acesso de p= nao e a desta NFC-e"},
        {Example("bad/modelo-55.xml"), "Modelo 55 e NF-e, nao NFC-e"},
        {malformed, "fechamento de elemento nao corresponde a abertura (linha 3"},
        {Example("bad/truncada.xml"), "arquivo truncado: termina no meio do documento (linha 72"},
        {wrongRoot, "a raiz deve ser"}, // the SAT entry points name the CF-e roots
        {Example("bad/entidades.xml"), "XML com DOCTYPE recusado"},
        {huge, "grande demais"},
        {Example("bad/chave-dv-errado.xml"), "Chave de acesso com digito verificador errado"},
        {Example("bad/sem-qrcode.xml"), "Campo obrigatorio ausente: infNFeSupl/qrCode"},
        {Example("bad/rejeitada.xml"), "Protocolo rejeitado (cStat 204"},
        {Example("bad/nfe-sem-contingencia.xml"), "NFe sem protocolo e fora de contingencia"},
        {empty, "Arquivo XML vazio"},
        {noise, "Arquivo nao e um XML valido"},
        {folder_.Path(), "O caminho indicado e uma pasta"},
        {folder_ / "nao-existe.xml", "Arquivo XML nao encontrado"},
    };
    // Each file goes through all the entry points, so the excerpts are worded to hold for the
    // NFC-e and the SAT ones alike.
    for (const auto& [file, reason] : files) {
        for (const Call& call : calls) {
            SCOPED_TRACE(file.filename().string() + " " + call.name);
            // An empty capture shows that the refusal comes before the first byte is sent, so no
            // part of a receipt is left on the paper.
            EXPECT_EQ(print(call.function, file, -1), "");
            EXPECT_NE(reply().find(reason), std::string::npos) << reply();
            EXPECT_EQ(reply().find('\n'), std::string::npos) << reply();
        }
    }
}

// Saved as "Unicode" (UTF-16) by a Windows program, an NFC-e prints through every entry
// point as it does in UTF-8.
TEST_F(NfceEntryPoints, AUtf16DocumentPrintsThroughEveryEntryPoint) {
    configurePrinter("Colunas=48\n");
    const std::filesystem::path utf16 = folder_ / "autorizada-utf16.xml";
    const std::string utf8 = ReadFile(Example("autorizada.xml"));
    WriteFile(utf16, Utf16LittleEndian(utf8));
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        // The expected job comes from the UTF-8 example, so equal bytes mean that the conversion
        // lost no accent on the way.
        EXPECT_EQ(print(call.function, utf16, 1),
                  danfeOf(Example("autorizada.xml"), call.kind,
                          {.paper = PaperGeometry(48), .contingencyCopies = 2}));
    }
}

// The NFC-e entry points name the SAT ones for a CF-e, which those print.
TEST_F(NfceEntryPoints, ACfeIsRefusedNamingTheSatEntryPoints) {
    configurePrinter("Colunas=48\n");
    const std::filesystem::path cfe = Example("../sat/venda-completa.xml");
    EXPECT_EQ(print(Vaskor_ImprimeDanfeNFCeCompleto, cfe, -1), "");
    EXPECT_EQ(reply(), "Arquivo e um CF-e-SAT: use Vaskor_ImprimeCupomSATCompleto ou "
                       "Vaskor_ImprimeCupomSATResumido; nada foi enviado");
    // The same file must print through the SAT entry point, which shows that the refusal above
    // concerns the entry point chosen and not the file.
    EXPECT_NE(print(Vaskor_ImprimeCupomSATCompleto, cfe, 1), "");
    EXPECT_TRUE(reply().starts_with("Extrato do cupom SAT enviado para COM1")) << reply();
}

TEST_F(NfceEntryPoints, ANullPathIsRefused) {
    configurePrinter("Colunas=48\n");
    // Called directly, since print takes a path and could not pass a null pointer.
    EXPECT_EQ(Vaskor_ImprimeDanfeNFCeResumido(nullptr), -1);
    EXPECT_EQ(reply(), "O argumento caminho e nulo; nada foi enviado");
}

} // namespace
} // namespace vaskor::nfce
