// SPDX-License-Identifier: MIT
// Reading CF-e-SAT documents: what is read, and every kind of bad file refused with a
// reply that names the problem and nothing to send.
#include "framework/fiscal/sat/SatDocument.h"
#include "framework/fiscal/sat/SatExtract.h"
#include "framework/printer/CodeTables.h"
#include "framework/receipt/TextFitting.h"
#include "tests/framework/fiscal/sat/SatTestSupport.h"

#include <gtest/gtest.h>

namespace vaskor::sat {
namespace {

using namespace sat_test;
using namespace receipt;
using namespace fiscal;

// Parses CF-e-SAT fixtures, whole or edited in memory, and checks either the fields read or the
// reply that refuses them. Accepted documents are parsed directly, and an unexpected refusal is
// reported as a non-fatal failure with an empty document in its place. Documents to be refused are
// listed as rows, written one after another to a temporary file and run through the building of
// the extract, so that the refusal is seen where a caller would meet it. The edits search for
// exact fixture text, so a fixture and the strings here must change together.
SatDocument parse(const std::string& xml) {
    Result<SatDocument> document = ParseSatDocument(xml);
    if (!document) {
        ADD_FAILURE() << document.Reason();
        return {};
    }
    return std::move(document).Value();
}

// The count is of copies, not bytes: 120 copies of "Ç" are 120 characters but 240 bytes in UTF-8,
// a difference the length tests depend on.
std::string repeat(const std::string& block, size_t times) {
    std::string result;
    for (size_t i = 0; i < times; ++i) {
        result += block;
    }
    return result;
}

TEST(SatDocument, ReadsASaleWithExactAmounts) {
    const SatDocument doc = ReadDocument(Fixture("producao-cpf-descontos.xml"));
    EXPECT_FALSE(doc.cancellation);
    EXPECT_FALSE(doc.testEnvironment);
    EXPECT_EQ(doc.key, "35260312345678000195599000123450044713819271");
    EXPECT_EQ(doc.issuer.address.state, "SP");
    EXPECT_EQ(doc.consumerCpf, "38461927591");
    // Stops the test here when the count is wrong, because the lines below index the items.
    ASSERT_EQ(doc.items.size(), 3u);
    // An amount is a whole number of units with its count of decimal places, so 12990 with 3
    // places is 12.990 and the comparison needs no floating-point tolerance.
    EXPECT_EQ(doc.items[0].unitPrice.units, 12990);
    EXPECT_EQ(doc.items[0].unitPrice.places, 3);
    EXPECT_EQ(doc.items[0].discount.units, 198);
    // The second item's qCom is written "0.2500" in the fixture: four decimals, hence 2500 units.
    EXPECT_EQ(doc.items[1].quantity.units, 2500);
    EXPECT_EQ(doc.items[2].issqnDeduction.units, 200);
    // The total is also kept as the text of the file, with its trailing zeros, and not only as a
    // number.
    EXPECT_EQ(doc.totalText, "38.00");
    EXPECT_EQ(doc.subtotalDiscount.units, 100);
    ASSERT_TRUE(doc.approximateTaxes);
    EXPECT_EQ(doc.approximateTaxes->units, 525);
    EXPECT_EQ(doc.change.units, 1200);
    // The blank line and the run of three spaces must survive, so notes are not collapsed the way
    // a product description is.
    EXPECT_NE(doc.notes.find("Mesa 12\n\nVendedor: Ana   Caixa: 03"), std::string::npos);
}

TEST(SatDocument, NotesKeepTextAroundCdataSections) {
    const std::string xml = ReadFile(Fixture("producao-cpf-descontos.xml"));
    const SatDocument doc = parse(
        Replace(xml, "Obrigado pela preferência!", "Obrigado <![CDATA[<pela>]]> preferência!"));
    // The section's markers disappear, its angle brackets stay as plain text, and the pieces
    // before and after it join in document order without losing the spaces between them.
    EXPECT_TRUE(doc.notes.starts_with("Obrigado <pela> preferência!\nPedido 4471")) << doc.notes;
}

TEST(SatDocument, ReadsVersion008WithBomCharacterReferencesAndNotesInBothPlaces) {
    const SatDocument doc = ReadDocument(Fixture("teste-cnpj-entrega-v008.xml"));
    EXPECT_TRUE(doc.testEnvironment);
    EXPECT_EQ(doc.consumerCnpj, "27364819000194");
    // The fixture writes the two accented letters as a decimal and a hexadecimal reference, &#227;
    // and &#xE3;, and both must decode to the same "ã".
    EXPECT_EQ(doc.consumerName, "Restaurante São João Ltda");
    EXPECT_EQ(doc.items[1].description, "Açúcar orgânico & mascavo 1kg");
    EXPECT_EQ(doc.qrSignature.size(), 344u); // the indentation around it is not part of it
    // The order matters as well as the count: the note under infAdic comes first, and the one
    // found outside it second.
    ASSERT_EQ(doc.taxAuthorityNotes.size(), 2u);
    EXPECT_EQ(doc.taxAuthorityNotes[0].field, "xCampoAdic");
    EXPECT_EQ(doc.taxAuthorityNotes[1].field, "Cod. Programa");
    ASSERT_TRUE(doc.delivery);
    EXPECT_EQ(doc.delivery->complement, "Bloco B, apto 31");
    EXPECT_EQ(doc.subtotalIncrease.units, 1000);
}

TEST(SatDocument, ReadsLatin1FilesAndKeepsControlBytesAwayFromThePrinter) {
    const std::string xml = ReadFile(Fixture("producao-sem-consumidor-uma-linha.xml"));
    // The byte C1 is "Á" in ISO-8859-1 but can't occur in valid UTF-8, so the expected text
    // appears only if the declared encoding is honoured and the bytes are converted.
    const SatDocument latin1 =
        parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
              Replace(xml, "AGUA MINERAL 500ML", "\xC1GUA MINERAL COM G\xC1S"));
    EXPECT_EQ(latin1.items[0].description, "ÁGUA MINERAL COM GÁS");
    // An escape character would start a printer command in the middle of the text (a
    // reference to one is no XML, and refused; the byte itself only the printer would mind).
    const SatDocument controls =
        parse(Replace(xml, "AGUA MINERAL 500ML", "AGUA\x1b@MINERAL&#9;500ML&#10;X\x1b!"));
    // Each escape byte, the tab and the line feed become one space, while the "@" and "!" that
    // followed the escapes remain as harmless text.
    EXPECT_EQ(controls.items[0].description, "AGUA @MINERAL 500ML X !");
}

// Bytes that do not form a character (surrogates, overlong forms, values past U+10FFFF,
// stray continuation bytes) are one character each, as the printer will print them: the
// width the layout counts is the number of bytes the printer gets.
TEST(SatDocument, BytesThatAreNotUtf8CountAsTheCellsTheyPrint) {
    const std::string xml = ReadFile(Fixture("producao-sem-consumidor-uma-linha.xml"));
    // In order: a surrogate, two overlong forms, a value past U+10FFFF, another overlong form, two
    // stray continuation bytes, and a five-byte sequence, which UTF-8 doesn't have.
    const std::string invalid[] = {"\xED\xA0\x80",        "\xC0\xAF",         "\xE0\x80\xAF",
                                   "\xF4\x90\x80\x80",    "\xF0\x80\x80\x80", "\x80\xBF",
                                   "\xF8\x88\x80\x80\x80"};
    for (const std::string& bytes : invalid) {
        // The letters on both sides show whether decoding resumes at the right byte: a decoder
        // that swallowed the "Z" as part of the bad sequence would come out too narrow.
        const SatDocument doc = parse(Replace(xml, "AGUA MINERAL 500ML", "A" + bytes + "Z"));
        const std::string& description = doc.items[0].description;
        // The 2 stands for "A" and "Z": the three bytes ED A0 80 must give a width of 5.
        EXPECT_EQ(Width(description), bytes.size() + 2) << description;
        // Ties the layout's measure to the output: PC850 has one byte per character, so a line
        // measured as fitting the paper must transcode to just that many bytes.
        EXPECT_EQ(TranscodeToTable(description, CodeTable::PC850).size(), Width(description))
            << description;
    }
    // Valid characters of two, three and four bytes stay one character each.
    const SatDocument valid = parse(Replace(xml, "AGUA MINERAL 500ML", "Ç€\xF0\x9F\x98\x80"));
    // Nine bytes in all, 2 + 3 + 4, but three cells. The last character is outside PC850 and still
    // takes a single cell.
    EXPECT_EQ(Width(valid.items[0].description), 3u);
}

// A cancellation carries no tpAmb: the test environment shows in its signAC, the text a
// SAT in test mode takes in place of the software house's signature.
TEST(SatDocument, CancellationEnvironmentComesFromItsSignature) {
    const std::string production = ReadFile(Fixture("cancelamento.xml"));
    const size_t start = production.find("<signAC>");
    const size_t end = production.find("</signAC>");
    // The tail starts at the closing tag, so the new opening tag and text are closed by the
    // original one and the rest of the document is unchanged.
    const std::string test = production.substr(0, start) +
                             "<signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT" +
                             production.substr(end);
    struct Case {
        const char* name;
        std::string xml;
        bool testEnvironment;
    };
    // A missing signature counts as production, so only the test text itself marks a test
    // document. In that row, end + 9 skips the nine characters of the closing tag, which removes
    // the whole element.
    const Case cases[] = {
        {"production signature", production, false},
        {"test signature", test, true},
        {"no signature", production.substr(0, start) + production.substr(end + 9), false},
    };
    for (const Case& c : cases) {
        const SatDocument doc = parse(c.xml);
        EXPECT_TRUE(doc.cancellation) << c.name;
        EXPECT_EQ(doc.testEnvironment, c.testEnvironment) << c.name;
    }
    EXPECT_TRUE(ReadDocument(ExamplesFolder() / "cancelamento-teste.xml").testEnvironment);
}

TEST(SatDocument, ReadsACancellation) {
    const SatDocument doc = ReadDocument(Fixture("cancelamento.xml"));
    EXPECT_TRUE(doc.cancellation);
    // The file writes this key with the prefix "CFe", which is dropped on reading. It is the key
    // of the sale in producao-cpf-descontos.xml, so the two fixtures form a pair.
    EXPECT_EQ(doc.cancelledKey, "35260312345678000195599000123450044713819271");
    // Two moments are kept apart: the sale at 08:15:02 and its cancellation at 08:20:10. Joining
    // date and time checks both fields in one comparison.
    EXPECT_EQ(doc.saleDate + doc.saleTime, "20260314081502");
    EXPECT_EQ(doc.date + doc.time, "20260314082010");
    EXPECT_EQ(doc.totalText, "38.00");
    EXPECT_TRUE(doc.items.empty());
}

// Texts the extract prints are held to the schema's lengths, counted in characters.
TEST(SatDocument, TextsUpToTheirSchemaLengthAreRead) {
    const std::string sale = ReadFile(Fixture("producao-cpf-descontos.xml"));
    const SatDocument doc = parse(
        Replace(sale, "<xProd>Pão francês</xProd>", "<xProd>" + repeat("Ç", 120) + "</xProd>"));
    // Exactly at the limit of 120 characters, though 240 bytes long; a limit counted in bytes
    // would refuse it. The refusal tests cover 121.
    EXPECT_EQ(Width(doc.items[1].description), 120u);
}

// ---- Refusals ----

void expectRefused(const std::filesystem::path& path, const std::string& excerpt) {
    // Both kinds must refuse, even where the shorter extract might not print the faulty field.
    for (ExtractKind kind : {ExtractKind::Complete, ExtractKind::Summary}) {
        const Result<receipt::Job> receipt = BuildExtract(path.string(), kind, PaperGeometry(48));
        // A fatal assertion leaves only this helper, not the test that called it, so the remaining
        // rows of a table still run. The lines below need the error to be present.
        ASSERT_FALSE(receipt) << excerpt;
        EXPECT_EQ(receipt.Error().cause, Cause::DataRefused);
        EXPECT_NE(receipt.Reason().find(excerpt), std::string::npos)
            << "expected \"" << excerpt << "\" in \"" << receipt.Reason() << "\"";
        // Replies must be printable ASCII, which is why the expected excerpts have no accents.
        // Line breaks fail too, and so do bytes from 0x80 up, whether char is signed or not.
        for (char c : receipt.Reason()) {
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "not ASCII: " << receipt.Reason();
        }
    }
}

// The excerpt is a part of the reply, not all of it. Both pointers are borrowed, so they must
// point to text that outlives the table, such as string literals; the document itself is owned.
struct RefusalCase {
    const char* name;
    std::string xml;
    const char* excerpt;
};

void expectAllRefused(const std::vector<RefusalCase>& cases) {
    TemporaryFolder folder;
    for (const RefusalCase& c : cases) {
        // Every row fails at the same lines of the helper, so the row's name is what tells them
        // apart in the output.
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / "documento.xml";
        // One path is reused for all rows, so each write must replace the previous document
        // completely.
        WriteFile(path, c.xml);
        expectRefused(path, c.excerpt);
    }
}

TEST(SatDocumentRefusal, BadContentsAreRefusedNamingTheProblemAndTheField) {
    const std::string sale = ReadFile(Fixture("producao-cpf-descontos.xml"));
    const std::string cancellation = ReadFile(Fixture("cancelamento.xml"));
    const size_t itemsStart = sale.find("<det nItem=\"1\">");
    const size_t lastItem = sale.find("<det nItem=\"3\">");
    const size_t itemsEnd = sale.find("<total>");
    // From the third item up to the totals: a single item, as long as the fixture has three and
    // nothing stands between the last and <total>.
    const std::string item = sale.substr(lastItem, itemsEnd - lastItem);
    const std::string noItems = sale.substr(0, itemsStart) + sale.substr(itemsEnd);
    // Numbers in the replies start at 1. In <CFe versao=1/> the unquoted value is at column 13,
    // and det[2] is the second item by position, still so called when its nItem is changed to 0.
    // The key with a letter keeps its 44 characters, so it fails on content and not on length. The
    // 501 items are the fixture's three and 498 copies of the last. In the long note, "a" and "x"
    // enclose the 5000 line breaks, so trimming the ends could not shorten it.
    expectAllRefused({
        // Not a CF-e at all.
        {"empty", "", "vazio"},
        {"blanks only", "  \n\t ", "vazio"},
        {"text", "isto nao e xml", "nao e um XML valido"},
        {"cut short", sale.substr(0, sale.size() / 2), "nao e um XML valido"},
        // What is wrong, in Portuguese, and where.
        {"closing tag that does not match", "<CFe>\n <infCFe>\n  <a></b>\n",
         "nao e um XML valido: fechamento de elemento nao corresponde a abertura (linha 3, "
         "coluna 8)"},
        {"attribute without quotes", "<CFe versao=1/>",
         "nao e um XML valido: atributo malformado (linha 1, coluna 13)"},
        {"other root", "<NFe><infNFe/></NFe>", "raiz deve ser CFe ou CFeCanc"},
        {"no infCFe", "<CFe/>", "ausente: infCFe"},
        // DTDs are never loaded: an entity bomb or an external entity is refused whole.
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE CFe [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
         "\"&b;&b;&b;&b;&b;&b;&b;&b;\">]>" +
             Replace(sale, "Pão francês", "&c;&c;&c;&c;&c;&c;&c;&c;&c;"),
         "DOCTYPE"},
        {"external entity",
         "<!DOCTYPE CFe [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
             Replace(sale, "Pão francês", "&x;"),
         "DOCTYPE"},
        // Missing mandatory fields.
        {"no nCFe", Replace(sale, "<nCFe>004471</nCFe>", ""), "ausente: ide/nCFe"},
        {"no tpAmb", Replace(sale, "<tpAmb>1</tpAmb>", ""), "ausente: ide/tpAmb"},
        {"no xNome",
         Replace(sale, "<xNome>PANIFICADORA BOM DIA COMERCIO DE ALIMENTOS LTDA</xNome>", ""),
         "ausente: emit/xNome"},
        {"no CEP", Replace(sale, "<CEP>01318002</CEP>", ""), "ausente: emit/enderEmit/CEP"},
        {"no vCFe", Replace(sale, "<vCFe>38.00</vCFe>", ""), "ausente: total/vCFe"},
        {"no xProd", Replace(sale, "<xProd>Pão francês</xProd>", ""), "ausente: det[2]/prod/xProd"},
        {"no MP",
         Replace(Replace(sale, "<MP><cMP>01</cMP><vMP>20.00</vMP></MP>", ""),
                 "<MP><cMP>03</cMP><vMP>30.00</vMP><cAdmC>004</cAdmC></MP>", ""),
         "ausente: pgto/MP"},
        {"no items", noItems, "ausente: det"},
        {"no chCanc", Replace(cancellation, "chCanc=", "outro="), "ausente: infCFe/@chCanc"},
        // Malformed amounts and fields.
        {"amount with comma", Replace(sale, "<vCFe>38.00</vCFe>", "<vCFe>38,00</vCFe>"),
         "total/vCFe invalido"},
        {"negative amount", Replace(sale, "<vProd>4.50</vProd>", "<vProd>-4.50</vProd>"),
         "det[2]/prod/vProd invalido"},
        {"short quantity", Replace(sale, "<qCom>0.2500</qCom>", "<qCom>0.25</qCom>"),
         "det[2]/prod/qCom invalido"},
        {"payment", Replace(sale, "<vMP>20.00</vMP>", "<vMP>20</vMP>"), "pgto/MP[1]/vMP invalido"},
        {"short nCFe", Replace(sale, "<nCFe>004471</nCFe>", "<nCFe>4471</nCFe>"),
         "ide/nCFe invalido"},
        {"short CPF", Replace(sale, "<CPF>38461927591</CPF>", "<CPF>1112223339</CPF>"),
         "dest/CPF invalido"},
        {"no such date", Replace(sale, "<dEmi>20260314</dEmi>", "<dEmi>20261340</dEmi>"),
         "ide/dEmi invalido"},
        {"environment", Replace(sale, "<tpAmb>1</tpAmb>", "<tpAmb>3</tpAmb>"),
         "ide/tpAmb invalido"},
        {"state", Replace(sale, "<cUF>35</cUF>", "<cUF>99</cUF>"), "ide/cUF invalido"},
        {"signature", Replace(sale, "<assinaturaQRCODE>", "<assinaturaQRCODE>x"),
         "ide/assinaturaQRCODE invalido"},
        {"nItem", Replace(sale, "<det nItem=\"2\">", "<det nItem=\"0\">"),
         "det[2]/@nItem invalido"},
        // The access key: length, digits, check digit, in the sale and in the cancelled key.
        {"short key", Replace(sale, "CFe3526031234567800019559900012345004471381927", "CFe352"),
         "infCFe/@Id: esperados CFe e 44 digitos"},
        {"key with a letter",
         Replace(sale, "CFe35260312345678000195599000123450044713819271",
                 "CFe3526031234567800019559900012345004471381927X"),
         "infCFe/@Id: esperados CFe e 44 digitos"},
        {"check digit",
         Replace(sale, "CFe35260312345678000195599000123450044713819271",
                 "CFe35260312345678000195599000123450044713819272"),
         "infCFe/@Id: digito verificador incorreto"},
        {"cancelled key",
         Replace(cancellation, "CFe35260312345678000195599000123450044713819271",
                 "CFe35260312345678000195599000123450044713819270"),
         "infCFe/@chCanc: digito verificador incorreto"},
        // More items, or a longer note, than a CF-e may hold.
        {"501 items", Replace(sale, "<total>", repeat(item, 498) + "<total>"), "mais de 500 itens"},
        {"long infCpl", Replace(sale, "<infCpl>", "<infCpl>a" + repeat("\n", 5000) + "x"),
         "infAdic/infCpl invalido"},
    });
}

// One character over the schema's length, for every text the extract prints.
TEST(SatDocumentRefusal, TextsLongerThanTheSchemaAllowsAreRefused) {
    const std::string sale = ReadFile(Fixture("producao-cpf-descontos.xml"));
    const std::string delivery = ReadFile(Fixture("teste-cnpj-entrega-v008.xml"));
    // The pointer selects one of the two fixtures above without copying it, so those strings must
    // outlive the table. The limit is in characters, and the path is the one the reply must name.
    struct Field {
        const std::string* xml;
        const char* original; // the element or attribute as the fixture has it
        const char* path;
        size_t limit;
    };
    const Field fields[] = {
        {&sale, "<xNome>PANIFICADORA BOM DIA COMERCIO DE ALIMENTOS LTDA</xNome>", "emit/xNome", 60},
        {&sale, "<xFant>PADARIA BOM DIA</xFant>", "emit/xFant", 60},
        {&sale, "<xLgr>AVENIDA BRIGADEIRO LUIS ANTONIO</xLgr>", "emit/enderEmit/xLgr", 60},
        {&sale, "<nro>1500</nro>", "emit/enderEmit/nro", 60},
        {&sale, "<xCpl>LOJA 2</xCpl>", "emit/enderEmit/xCpl", 60},
        {&sale, "<xBairro>BELA VISTA</xBairro>", "emit/enderEmit/xBairro", 60},
        {&sale, "<xMun>SAO PAULO</xMun>", "emit/enderEmit/xMun", 60},
        {&sale, "<IE>111222333444</IE>", "emit/IE", 14},
        {&sale, "<IM>98765432</IM>", "emit/IM", 15},
        {&sale, "<cProd>20001</cProd>", "det[2]/prod/cProd", 60},
        {&sale, "<xProd>Pão francês</xProd>", "det[2]/prod/xProd", 120},
        {&sale, "<uCom>KG</uCom>", "det[2]/prod/uCom", 6},
        {&delivery, "<xNome>Restaurante S&#227;o Jo&#xE3;o Ltda</xNome>", "dest/xNome", 60},
        {&delivery, "<xCpl>Bloco B, apto 31</xCpl>", "entrega/xCpl", 60},
        {&delivery, "<UF>SP</UF>", "entrega/UF", 2},
        {&delivery, "xCampo=\"xCampoAdic\"", "infAdic/obsFisco[1]/@xCampo", 20},
        {&delivery, "<xTexto>Nota Fiscal Paulista - credito de ICMS para o consumidor</xTexto>",
         "obsFisco[2]/xTexto", 60},
    };
    std::vector<RefusalCase> cases;
    for (const Field& field : fields) {
        const std::string original = field.original;
        // Tells the two forms of row apart by their last character: an attribute ends with its
        // closing quote, an element with ">".
        const bool attribute = original.back() == '"';
        // Here open and close enclose the old value. For <UF>SP</UF> they are 4 and 6, so the tags
        // stay and only "SP" is replaced.
        const size_t open = attribute ? original.find('"') + 1 : original.find('>') + 1;
        const size_t close = attribute ? original.size() - 1 : original.rfind('<');
        // One character too many, each of two bytes: a limit of 2 gives "ééé". Together with the
        // test of a text at its limit, this fixes the boundary from both sides.
        const std::string longer =
            original.substr(0, open) + repeat("é", field.limit + 1) + original.substr(close);
        // The path serves as the row's name and as the excerpt, so a refusal that blames another
        // field fails the test.
        cases.push_back({field.path, Replace(*field.xml, original, longer), field.path});
    }
    // A description of 200,000 characters would print thousands of lines.
    cases.push_back({"huge xProd",
                     Replace(sale, "<xProd>Pão francês</xProd>",
                             "<xProd>" + repeat("Pão ", 50000) + "</xProd>"),
                     "det[2]/prod/xProd invalido: mais de 120 caracteres"});
    // Forty bytes ED A0 80 are 120 characters, not 40.
    cases.push_back({"name of invalid bytes",
                     Replace(sale, "PANIFICADORA BOM DIA COMERCIO DE ALIMENTOS LTDA",
                             repeat("\xED\xA0\x80", 40)),
                     "emit/xNome invalido: mais de 60 caracteres"});
    expectAllRefused(cases);
}

TEST(SatDocumentRefusal, HugeFilesAreRefusedWithoutReadingThem) {
    TemporaryFolder folder;
    const std::filesystem::path huge = folder / "grande.xml";
    // The file has to exist before it can be resized. Its start looks like a CF-e, so nothing but
    // its size is there to be refused at first sight.
    WriteFile(huge, "<CFe>");
    // A sparse 100 MB file: if it were read, the test would take its time and memory.
    std::filesystem::resize_file(huge, 100u * 1024 * 1024);
    expectRefused(huge, "grande demais");
    // Just over the cap, with real bytes.
    WriteFile(huge, std::string(kMaxFileSize + 1, ' '));
    // The smallest size that is refused. A file of blanks would otherwise be answered with
    // "vazio", so this reply also shows that the size is checked before the contents.
    expectRefused(huge, "grande demais");
}

} // namespace
} // namespace vaskor::sat
