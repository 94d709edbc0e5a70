// SPDX-License-Identifier: MIT
// Reading NFC-e documents: every example of the repository, and what the DANFE will print
// from them, exactly as the XML holds it.
#include "framework/fiscal/nfce/NfceDocument.h"
#include "framework/fiscal/xml/XmlText.h"
#include "tests/framework/fiscal/nfce/NfceTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace vaskor::nfce {
namespace {

using namespace nfce_test;
using Kind = PartyId::Kind;

// A Decimal is units over a power of ten, so 1.358 is 1358 units with 3 places. Both parts are
// compared, since 2 and 2.0000 are equal in value yet must stay different here. The last argument
// names the field in a failure.
void expectDecimal(Decimal value, int64_t units, int places, const std::string& what) {
    EXPECT_EQ(value.units, units) << what;
    EXPECT_EQ(value.places, places) << what;
}

// Each example is read and compared with its row, and the names gathered on the way are then
// matched with the folder's listing, so a new example without a row fails the test.
TEST(NfceDocument, ReadsEveryExample) {
    struct Case {
        const char* name;
        const char* key;
        size_t items, payments;
        int64_t totalCents;
        char emissionType;
        bool pending;
        Environment environment;
        Kind issuer, consumer;
    };
    const auto production = Environment::Production;
    // Rows follow the order ExampleNames gives, because the final check compares two ordered
    // lists; "contingencia-autorizada.xml" comes before "contingencia.xml" as '-' sorts before
    // '.'. Those two rows share key, items and total and differ in pending alone.
    const Case cases[] = {
        {"amazonas-fuso.xml", "13261111510954000160650020000984101562039818", 3, 1, 5830, '1',
         false, production, Kind::Cnpj, Kind::Cpf},
        {"autorizada.xml", "35261143997793000178650010000524901274509136", 5, 2, 10665, '1', false,
         production, Kind::Cnpj, Kind::Cpf},
        {"cnpj-alfanumerico.xml", "3526124R7XK2M9000162650010000015401277190465", 3, 1, 23785, '1',
         false, production, Kind::Cnpj, Kind::Cnpj},
        {"contingencia-autorizada.xml", "35261143997793000178650010000525179305941728", 3, 1, 6271,
         '9', false, production, Kind::Cnpj, Kind::None},
        {"contingencia.xml", "35261143997793000178650010000525179305941728", 3, 1, 6271, '9', true,
         production, Kind::Cnpj, Kind::None},
        {"emitente-cpf.xml", "43261100076667598516650010000003181608351727", 4, 1, 8000, '1', false,
         production, Kind::Cpf, Kind::None},
        {"homologacao.xml", "35261106536628000192650010000012071517308649", 3, 1, 2601, '1', false,
         Environment::Homologation, Kind::Cnpj, Kind::Cpf},
        {"reforma-tributaria.xml", "35261194134826000197650010000204551813640274", 3, 1, 9623, '1',
         false, production, Kind::Cnpj, Kind::Cpf},
        {"sem-consumidor.xml", "35261137759458000139650010000077311402861590", 1, 1, 1190, '1',
         false, production, Kind::Cnpj, Kind::None},
        {"sessenta-itens.xml", "41261148552016000133650030003104421940172631", 60, 2, 141422, '1',
         false, production, Kind::Cnpj, Kind::Cpf},
        {"v3-offline.xml", "35261106536628000192650010000881579194620355", 3, 1, 3988, '9', true,
         production, Kind::Cnpj, Kind::Cpf},
        {"v3-online.xml", "35261106536628000192650010000881021730194581", 2, 1, 2780, '1', false,
         production, Kind::Cnpj, Kind::None},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        names.push_back(c.name);
        const NfceDocument doc = ReadDocument(Example(c.name));
        EXPECT_EQ(doc.key, c.key);
        EXPECT_EQ(doc.items.size(), c.items);
        EXPECT_EQ(doc.payments.size(), c.payments);
        expectDecimal(doc.totals.total, c.totalCents, 2, "vNF");
        EXPECT_EQ(doc.emissionType, c.emissionType);
        // Contingency follows the emission type and stays true once the authorisation has arrived;
        // whether that is still awaited is the separate answer of PendingAuthorisation.
        EXPECT_EQ(doc.IssuedInContingency(), c.emissionType == '9');
        EXPECT_EQ(doc.PendingAuthorisation(), c.pending);
        EXPECT_EQ(doc.environment, c.environment);
        EXPECT_EQ(doc.issuer.id.kind, c.issuer);
        EXPECT_EQ(doc.consumer.id.kind, c.consumer);
        // The bar after the key makes sure that the key in the QR Code ends there, with no further
        // characters.
        EXPECT_TRUE(doc.qrCode.find(std::string("?p=") + c.key + "|") != std::string::npos)
            << doc.qrCode;
        // A document may have no protocol, and then there is no status to check. Status 150 is an
        // authorisation given after the deadline, as good for printing as 100.
        if (doc.protocol) {
            EXPECT_TRUE(doc.protocol->status == "100" || doc.protocol->status == "150");
        }
    }
    EXPECT_EQ(names, ExampleNames()) << "every example is in this table";
}

TEST(NfceDocument, ReadsAnAuthorisedSaleExactly) {
    const NfceDocument doc = ReadDocument(Example("autorizada.xml"));
    EXPECT_EQ(doc.number, "52490");
    EXPECT_EQ(doc.series, "1");
    EXPECT_EQ(doc.issuer.id.number, "43997793000178");
    EXPECT_EQ(doc.issuer.name, "SUPERMERCADO FAMÍLIA ARAÚJO LTDA");
    EXPECT_EQ(doc.issuer.tradeName, "SUPERMERCADO ARAÚJO");
    EXPECT_EQ(doc.issuer.address.street, "Avenida Professor Hermógenes Lemos");
    EXPECT_EQ(doc.issuer.address.city, "São Paulo");
    EXPECT_EQ(doc.issuer.address.state, "SP");
    EXPECT_EQ(doc.issuer.address.postalCode, "04851120");
    EXPECT_EQ(doc.consumer.id.number, "40177474858");
    EXPECT_FALSE(doc.consumer.address);
    EXPECT_FALSE(doc.delivery);

    const Item& chicken = doc.items[3];
    EXPECT_EQ(chicken.number, 4);
    EXPECT_EQ(chicken.code, "408851");
    EXPECT_EQ(chicken.description, "Filé de peito de frango congelado");
    EXPECT_EQ(chicken.unit, "KG");
    expectDecimal(chicken.quantity, 1358, 3, "qCom");
    expectDecimal(chicken.unitPrice, 2190, 2, "vUnCom");
    // The amount is the issuer's own figure: 1.358 x 21.90 is 29.7402, which the document gives as
    // 29.74.
    expectDecimal(chicken.amount, 2974, 2, "vProd");
    // Optional fields are asserted before they are dereferenced, so an absent one ends the test
    // instead of reading an empty optional.
    ASSERT_TRUE(chicken.approximateTaxes);
    expectDecimal(*chicken.approximateTaxes, 455, 2, "vTotTrib");
    expectDecimal(doc.items[1].discount, 100, 2, "item vDesc");
    // An absent discount reads as zero with 2 places, while the approximate taxes above are an
    // optional, which can tell absent from zero.
    expectDecimal(doc.items[0].discount, 0, 2, "absent vDesc");

    // The figures of this sale agree with each other: 107.65 less the discount of 1.00 is the
    // 106.65 of vNF, and the payments of 80.00 and 30.00 exceed it by the change of 3.35.
    expectDecimal(doc.totals.products, 10765, 2, "vProd");
    expectDecimal(doc.totals.discount, 100, 2, "vDesc");
    expectDecimal(doc.totals.freight, 0, 2, "vFrete");
    ASSERT_TRUE(doc.totals.approximateTaxes);
    expectDecimal(*doc.totals.approximateTaxes, 1919, 2, "vTotTrib");
    EXPECT_EQ(doc.payments[0].code, "17");
    expectDecimal(doc.payments[0].amount, 8000, 2, "vPag");
    EXPECT_EQ(doc.payments[1].code, "01");
    ASSERT_TRUE(doc.change);
    expectDecimal(*doc.change, 335, 2, "vTroco");

    EXPECT_EQ(doc.qrCode, "https://www.nfce.fazenda.sp.gov.br/qrcode?p="
                          "35261143997793000178650010000524901274509136|2|1|2|"
                          "5082479DD8782F8A66688381C62D8F0CD54F39E4");
    EXPECT_EQ(doc.keyQueryUrl, "https://www.nfce.fazenda.sp.gov.br/consulta");
    EXPECT_EQ(doc.taxAuthorityNotes, "Estabelecimento participante do programa Nota Fiscal "
                                     "Paulista;ICMS recolhido conforme o RICMS/SP");
    EXPECT_EQ(doc.contributorNotes, "Obrigado pela preferência!;Trocas em até 7 dias com este "
                                    "documento;Caixa 04 - Operadora: Jéssica");
    ASSERT_TRUE(doc.protocol);
    EXPECT_EQ(doc.protocol->number, "135260004871203");
    EXPECT_EQ(doc.protocol->status, "100");
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(doc.protocol->receivedAt, (DateTime{2026, 11, 14, 9, 30, 17, -3}));
    EXPECT_EQ(doc.issuedAt, (DateTime{2026, 11, 14, 9, 30, 15, -3}));
}

// Unit prices with 10 decimals, quantities written four ways, a description of exactly 120
// characters, a named consumer with a delivery address.
TEST(NfceDocument, KeepsEveryNumberAsWritten) {
    const NfceDocument doc = ReadDocument(Example("sessenta-itens.xml"));
    // The trailing zeros count as places because the price is kept as the issuer wrote it, and the
    // 74900000000 units that result no longer fit in 32 bits.
    expectDecimal(doc.items[1].unitPrice, 74900000000, 10, "7.4900000000");
    expectDecimal(doc.items[8].unitPrice, 429, 1, "42.9");
    expectDecimal(doc.items[0].quantity, 2, 0, "2");
    expectDecimal(doc.items[3].quantity, 20000, 4, "2.0000");
    expectDecimal(doc.items[10].quantity, 735, 3, "0.735");
    // The count is in characters, not bytes: an accented letter takes two bytes in UTF-8 and
    // counts once. 120 is the longest description the reader takes, and 121 is refused.
    EXPECT_EQ(xml::CharacterCount(doc.items[10].description), 120u);
    expectDecimal(doc.totals.freight, 1500, 2, "vFrete");
    expectDecimal(doc.totals.insurance, 120, 2, "vSeg");
    expectDecimal(doc.totals.otherCosts, 250, 2, "vOutro");
    EXPECT_EQ(doc.consumer.name, "Rosângela Wisniewski Kovalczyk");
    ASSERT_TRUE(doc.delivery);
    EXPECT_EQ(doc.delivery->name, "Rosângela Wisniewski Kovalczyk");
    EXPECT_EQ(doc.delivery->address.complement, "Casa 2");
    EXPECT_EQ(doc.delivery->address.city, "Curitiba");
    EXPECT_EQ(doc.delivery->address.state, "PR");

    // Money the schema lets issuers write without decimals is kept in cents all the same.
    const std::string xml = ReadFile(Example("autorizada.xml"));
    const NfceDocument whole =
        ParseDocument(ReplaceAll(xml, "<vPag>80.00</vPag>", "<vPag>80</vPag>"));
    // Money differs here from quantities: "80" becomes 8000 units with 2 places, while a quantity
    // of "2" stays 2 units with 0 places.
    expectDecimal(whole.payments[0].amount, 8000, 2, "vPag 80");
}

// The authoriser may answer from another offset than the issuer's clock: Manaus (-04:00)
// is authorised by a server at -03:00, after midnight there but not yet in Manaus.
TEST(NfceDocument, AuthorisationTimeIsShownAtTheIssuersOffset) {
    const NfceDocument doc = ReadDocument(Example("amazonas-fuso.xml"));
    EXPECT_EQ(doc.issuedAt, (DateTime{2026, 11, 14, 23, 58, 40, -4}));
    ASSERT_TRUE(doc.protocol);
    EXPECT_EQ(doc.protocol->status, "150");
    // The protocol keeps the server's own time and AuthorisedAtIssuerTime moves it: 00:59:05 at -3
    // is 23:59:05 at -4 on the day before, 25 seconds after the issue at 23:58:40.
    EXPECT_EQ(doc.protocol->receivedAt, (DateTime{2026, 11, 15, 0, 59, 5, -3}));
    EXPECT_EQ(doc.AuthorisedAtIssuerTime(), (DateTime{2026, 11, 14, 23, 59, 5, -4}));
    // With no protocol there is no moment to convert, and the answer is empty.
    EXPECT_FALSE(ReadDocument(Example("contingencia.xml")).AuthorisedAtIssuerTime());
}

TEST(NfceDocument, IssuersByCpfAndAlphanumericCnpj) {
    const NfceDocument cpf = ReadDocument(Example("emitente-cpf.xml"));
    // The access key gives the issuer 14 places, so this CPF stands there as 00076667598516; the
    // issuer's id must hold the 11 digits without that padding.
    EXPECT_EQ(cpf.issuer.id.number, "76667598516");
    EXPECT_EQ(cpf.keyQueryUrl, "www.sefaz.rs.gov.br/nfce/consulta");
    const NfceDocument letters = ReadDocument(Example("cnpj-alfanumerico.xml"));
    EXPECT_EQ(letters.issuer.id.number, "4R7XK2M9000162");
    EXPECT_EQ(letters.consumer.id.number, "B9TQ5ZL3000153");
    EXPECT_EQ(letters.consumer.name, "Construtora Horizonte Azul Ltda");
}

// The 2026 tax reform's groups are passed over, and so is any element of another namespace,
// even one named like a field of the NF-e.
TEST(NfceDocument, PassesOverElementsItDoesNotKnow) {
    const NfceDocument reform = ReadDocument(Example("reforma-tributaria.xml"));
    expectDecimal(reform.totals.total, 9623, 2, "vNF");
    EXPECT_EQ(reform.items[2].additionalInformation, "Montagem com laço de fita");

    const std::string xml = ReadFile(Example("autorizada.xml"));
    // The foreign vNF stands before the real one, so a reader that matched names alone would meet
    // 1.00 first.
    const NfceDocument doc = ParseDocument(ReplaceAll(
        xml, "<vNF>106.65</vNF>", "<vNF xmlns=\"urn:outro\">1.00</vNF><vNF>106.65</vNF>"));
    expectDecimal(doc.totals.total, 10665, 2, "vNF");
}

// Elements are known by namespace, not by how the file writes it.
TEST(NfceDocument, ReadsTheNamespaceUnderAnyPrefix) {
    const std::string xml = ReadFile(Example("autorizada.xml"));
    // The pattern adds the prefix where a letter follows the opening bracket or its slash, which
    // leaves the XML declaration and CDATA markers alone. The default namespace declaration then
    // becomes one for the prefix, or the prefixed names would be undeclared.
    const std::string prefixed =
        ReplaceAll(std::regex_replace(xml, std::regex("<(/?)([A-Za-z])"), "<$1nfe:$2"),
                   "xmlns=\"http://www.portalfiscal.inf.br/nfe\"",
                   "xmlns:nfe=\"http://www.portalfiscal.inf.br/nfe\"");
    // Shows that the rewriting took place; otherwise the test would read the unprefixed file and
    // pass for nothing.
    ASSERT_NE(prefixed.find("<nfe:infNFe"), std::string::npos);
    const NfceDocument doc = ParseDocument(prefixed);
    EXPECT_EQ(doc.key, "35261143997793000178650010000524901274509136");
    EXPECT_EQ(doc.items.size(), 5u);
    EXPECT_EQ(doc.contributorNotes, ReadDocument(Example("autorizada.xml")).contributorNotes);
}

// The QR Code goes to the printer byte for byte: only a CDATA wrapping and the blanks around
// it are taken away.
TEST(NfceDocument, KeepsTheQrCodeExactly) {
    const std::string xml = ReadFile(Example("autorizada.xml"));
    const std::string qr = ReadDocument(Example("autorizada.xml")).qrCode;
    // The element is rebuilt from the value the reader returned and has to match the file byte for
    // byte, or the replacements below would find nothing to replace.
    const std::string plain = "<qrCode>" + qr + "</qrCode>";
    struct Case {
        const char* name;
        std::string element, expected;
    };
    // Version 1 joins its parameters with ampersands, which XML takes raw inside CDATA and escaped
    // elsewhere; both spellings must come out as the plain character.
    const std::string version1 = "https://www.nfce.fazenda.sp.gov.br/qrcode?chNFe="
                                 "35261143997793000178650010000524901274509136&nVersao=100";
    const Case cases[] = {
        {"CDATA with blanks around", "<qrCode>\n      <![CDATA[" + qr + "]]>\n    </qrCode>", qr},
        {"version 1 with its ampersands", "<qrCode><![CDATA[" + version1 + "&tpAmb=1]]></qrCode>",
         version1 + "&tpAmb=1"},
        {"escaped ampersands",
         "<qrCode>" + ReplaceAll(version1, "&", "&amp;") + "&amp;b=2</qrCode>", version1 + "&b=2"},
        {"inner blanks stay", "<qrCode> " + qr + "  b\tc </qrCode>", qr + "  b\tc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDocument(ReplaceAll(xml, plain, c.element)).qrCode, c.expected) << c.name;
    }
}

TEST(NfceDocument, ReadsForeignConsumersAndNotesWithLineBreaks) {
    const std::string xml = ReadFile(Example("autorizada.xml"));
    const NfceDocument foreign = ParseDocument(
        ReplaceAll(xml, "<CPF>40177474858</CPF>", "<idEstrangeiro>X1234567</idEstrangeiro>"));
    EXPECT_EQ(foreign.consumer.id.kind, Kind::Foreign);
    EXPECT_EQ(foreign.consumer.id.number, "X1234567");
    const NfceDocument unnamed =
        ParseDocument(ReplaceAll(xml, "<CPF>40177474858</CPF>", "<idEstrangeiro/>"));
    // An empty idEstrangeiro still means a foreign consumer, with an empty number, and must not be
    // confused with Kind::None, a sale with no consumer identified.
    EXPECT_EQ(unnamed.consumer.id.kind, Kind::Foreign);
    EXPECT_EQ(unnamed.consumer.id.number, "");

    // Line breaks survive in the notes, while a control byte that would start a printer
    // command becomes a space.
    const NfceDocument notes = ParseDocument(
        ReplaceAll(xml, "Obrigado pela preferência!;", "Obrigado!&#13;&#10;Volte\x1b!;"));
    // CR and LF written as character references come out as a single line feed, and the ESC byte
    // as a space. The hex escape in the literal ends at the exclamation mark, which is no hex
    // digit.
    EXPECT_TRUE(notes.contributorNotes.starts_with("Obrigado!\nVolte !;Trocas"))
        << notes.contributorNotes;
}

} // namespace
} // namespace vaskor::nfce
