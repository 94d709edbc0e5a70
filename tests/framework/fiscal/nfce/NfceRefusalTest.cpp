// SPDX-License-Identifier: MIT
// Files that are not a printable NFC-e: each refused with a one-line reason that names the
// problem, whether the file is read from disk or given in memory.
#include "framework/fiscal/nfce/NfceDocument.h"
#include "tests/framework/fiscal/nfce/NfceTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace vaskor::nfce {
namespace {

using namespace nfce_test;

// Checks a refusal in three parts: its cause, an excerpt of its reason, and the form of the whole
// reason. The opening assertion leaves this helper when the document was accepted, before the
// error is touched. The caller still goes on with its next case, since a gtest assertion returns
// from the current function alone.
void expectReason(const Result<NfceDocument>& document, const std::string& excerpt) {
    ASSERT_FALSE(document) << "expected a refusal with \"" << excerpt << "\"";
    EXPECT_EQ(document.Error().cause, Cause::DataRefused);
    EXPECT_NE(document.Reason().find(excerpt), std::string::npos)
        << "expected \"" << excerpt << "\" in \"" << document.Reason() << "\"";
    // The range is printable ASCII, so a line break fails, and so does an accented letter carried
    // over from the document: its UTF-8 bytes are negative where char is signed and above 0x7F
    // where it is not.
    for (char c : document.Reason()) {
        ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "not one line of ASCII: " << document.Reason();
    }
}

void expectRefused(const std::filesystem::path& path, const std::string& excerpt) {
    SCOPED_TRACE(path.string());
    expectReason(ReadNfceDocument(path.string()), excerpt);
}

// One document and the part of the reason it must give. The XML is a std::string and not a pointer
// because it may hold any byte, NUL included, as the binary noise can.
struct RefusalCase {
    const char* name;
    std::string xml;
    const char* excerpt;
};

// Read from a file and parsed from memory: the same reason both ways.
void expectAllRefused(const std::vector<RefusalCase>& cases) {
    TemporaryFolder folder;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / "nfce.xml";
        WriteFile(path, c.xml);
        expectRefused(path, c.excerpt);
        expectReason(ParseNfceDocument(c.xml), c.excerpt);
    }
}

std::string repeat(const std::string& block, size_t times) {
    std::string result;
    for (size_t i = 0; i < times; ++i) {
        result += block;
    }
    return result;
}

// The section of text from the start of `from` to the start of `to`.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    // A start that is missing gives npos, and substr then throws out_of_range, which fails the
    // test at once instead of leaving a case without its alteration.
    const size_t start = text.find(from);
    // The end is searched from the start just found, so earlier occurrences do not matter, and it
    // is left out of the result. If it is missing, the count is so large that substr takes the
    // rest of the text.
    return text.substr(start, text.find(to, start) - start);
}

TEST(NfceRefusal, EveryBadExampleIsRefusedForItsFault) {
    // The map keeps its keys sorted, so the names gathered from it come in name order, as the last
    // check expects them from ExampleNames.
    const std::map<std::string, std::string> reasons = {
        {"chave-dv-errado.xml", "Chave de acesso com digito verificador errado"},
        {"entidades.xml", "XML com DOCTYPE recusado: DTD e entidades nao sao aceitas"},
        {"modelo-55.xml", "Modelo 55 e NF-e, nao NFC-e"},
        {"nfe-sem-contingencia.xml", "NFe sem protocolo e fora de contingencia nao e imprimivel"},
        {"rejeitada.xml", "Protocolo rejeitado (cStat 204: Rejeicao: Duplicidade de NF-e)"},
        {"sem-qrcode.xml", "Campo obrigatorio ausente: infNFeSupl/qrCode"},
        {"truncada.xml", "arquivo truncado: termina no meio do documento (linha 72"},
    };
    std::vector<std::string> names;
    for (const auto& [name, reason] : reasons) {
        names.push_back(name);
        expectRefused(Example("bad/" + name), reason);
    }
    EXPECT_EQ(names, ExampleNames("bad")) << "every bad example is in this table";
}

TEST(NfceRefusal, FilesThatAreNoNfceAtAllAreRefused) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    std::mt19937 random(20);
    std::string noise(4096, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random());
    }
    // Both nfeProc and NFe carry this declaration. Replaced on its own it changes in both, while
    // with the NFe tag in front of it the inner one alone changes: the root is then still
    // accepted, but no NFe of the right namespace is found in it.
    const std::string nfeNamespace = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
    // The cases go from texts that are not XML to good XML of another kind, and the reasons tell
    // these apart. Blanks alone count as an empty file. The layout case has the line break and the
    // indentation before ide in its search text, so it matches the versao of infNFe, the tag that
    // opens just before ide.
    expectAllRefused({
        {"empty", "", "Arquivo XML vazio"},
        {"blanks only", " \r\n\t ", "Arquivo XML vazio"},
        {"binary noise", noise, "Arquivo nao e um XML valido"},
        {"text", "isto nao e xml", "nao e um XML valido: nenhum elemento (linha 1"},
        {"mismatched tags", "<nfeProc>\n<NFe>\n</nfeProc>",
         "nao e um XML valido: fechamento de elemento nao corresponde a abertura (linha 3"},
        {"cut short", sale.substr(0, sale.size() / 2), "arquivo truncado"},
        // DTDs are never loaded: an entity bomb or an external entity is refused whole.
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE nfeProc [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
         "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e "
         "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>" +
             ReplaceAll(sale, "Caixa 04", "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;"),
         "DOCTYPE"},
        {"external entity",
         "<!DOCTYPE nfeProc [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
             ReplaceAll(sale, "Caixa 04", "&x;"),
         "DOCTYPE"},
        // Other documents.
        {"CF-e", ReadFile(std::filesystem::path(VASKOR_EXAMPLES_DIR) / "sat/venda-completa.xml"),
         "Arquivo e um CF-e-SAT: use Vaskor_ImprimeCupomSATCompleto ou "
         "Vaskor_ImprimeCupomSATResumido"},
        {"CF-e cancellation",
         ReadFile(std::filesystem::path(VASKOR_EXAMPLES_DIR) / "sat/cancelamento.xml"),
         "Arquivo e um CF-e-SAT"},
        {"event", "<procEventoNFe " + nfeNamespace + " versao=\"1.00\"/>",
         "XML nao e uma NFC-e: a raiz deve ser nfeProc ou NFe"},
        {"no namespace", ReplaceAll(sale, " " + nfeNamespace, ""),
         "XML sem o namespace da NF-e: esperado xmlns=\"http://www.portalfiscal.inf.br/nfe\""},
        {"another namespace",
         ReplaceAll(sale, nfeNamespace, "xmlns=\"http://www.portalfiscal.inf.br/cte\""),
         "XML em outro namespace que o da NF-e"},
        {"NFe in another namespace",
         ReplaceAll(sale, "<NFe " + nfeNamespace, "<NFe xmlns=\"urn:outro\""),
         "Campo obrigatorio ausente: NFe"},
        {"layout 3.10",
         ReplaceAll(sale, "versao=\"4.00\">\n      <ide>", "versao=\"3.10\">\n      <ide>"),
         "Leiaute nao suportado"},
    });
}

TEST(NfceRefusal, DocumentsThatAreNotPrintableAreRefused) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    const std::string pending = ReadFile(Example("contingencia.xml"));
    // The cut begins at the indentation before protNFe and stops at the closing root tag, so
    // removing it leaves a well-formed nfeProc that lacks just its protocol.
    const std::string protocol = between(sale, "  <protNFe", "</nfeProc>");
    // The pending example prints without a protocol under emission type 9, and changed to 4, EPEC,
    // it is refused. The search text for the environment includes the finNFe tag on the next line,
    // which keeps the change to ide/tpAmb. The denied case changes status and text together
    // because the reason quotes both.
    expectAllRefused({
        {"model 99", ReplaceAll(sale, "<mod>65</mod>", "<mod>99</mod>"),
         "Modelo 99 nao e NFC-e: esperado ide/mod 65"},
        {"denied",
         ReplaceAll(ReplaceAll(sale, "<cStat>100</cStat>", "<cStat>110</cStat>"),
                    "Autorizado o uso da NF-e", "Uso Denegado: Irregularidade fiscal do emitente"),
         "Protocolo rejeitado (cStat 110: Uso Denegado: Irregularidade fiscal do emitente)"},
        {"no protocol", ReplaceAll(sale, protocol, ""), "Campo obrigatorio ausente: protNFe"},
        {"no protocol number", ReplaceAll(sale, "<nProt>135260004871203</nProt>", ""),
         "Campo obrigatorio ausente: protNFe/infProt/nProt"},
        {"EPEC without its protocol",
         ReplaceAll(pending, "<tpEmis>9</tpEmis>", "<tpEmis>4</tpEmis>"),
         "NFe sem protocolo e fora de contingencia nao e imprimivel (ide/tpEmis 4)"},
        {"emission type 2", ReplaceAll(sale, "<tpEmis>1</tpEmis>", "<tpEmis>2</tpEmis>"),
         "Campo ide/tpEmis invalido"},
        {"environment 3",
         ReplaceAll(sale, "<tpAmb>1</tpAmb>\n        <finNFe>",
                    "<tpAmb>3</tpAmb>\n        <finNFe>"),
         "Campo ide/tpAmb invalido"},
    });
}

// The key must hold together and name this very document.
TEST(NfceRefusal, KeysThatDoNotHoldTogetherAreRefused) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    // Read in its parts, the key is state 35, year and month 2611, issuer 43997793000178, model
    // 65, series 001, number 000052490, emission type 1, code 27450913 and check digit 6. The
    // cases on ide and emit change one of these in its field and leave the key as it is.
    const std::string key = "35261143997793000178650010000524901274509136";
    const std::string letters = ReadFile(Example("cnpj-alfanumerico.xml"));
    // The issuer's part here is 4R7XK2M9000162; in the sum for the check digit its R, ASCII 82,
    // counts as 34.
    const std::string lettersKey = "3526124R7XK2M9000162650010000015401277190465";
    const std::string otherKey = "35261143997793000178650010000524911274509132";
    // In the case of the check digit with letters, the key's last digit and cDV become 6 together,
    // so the key still agrees with ide and the arithmetic is what must refuse it. The short key
    // loses its first digit, which leaves 43 digits after NFe.
    expectAllRefused({
        {"short key", ReplaceAll(sale, "NFe" + key, "NFe" + key.substr(1)),
         "Chave de acesso invalida em infNFe/@Id: esperados NFe e 44 caracteres"},
        {"no NFe before the key", ReplaceAll(sale, "Id=\"NFe" + key, "Id=\"" + key),
         "Chave de acesso invalida em infNFe/@Id"},
        {"small letters",
         ReplaceAll(letters, lettersKey, "3526124r7xk2m9000162650010000015401277190465"),
         "Chave de acesso invalida em infNFe/@Id"},
        {"letter outside the CNPJ's base",
         ReplaceAll(sale, key, "3526114399779300017865001000052490127450913A"),
         "Chave de acesso invalida em infNFe/@Id"},
        // The check digit counts a letter as its ASCII code minus 48: with any other value
        // this key's digit would not be 5.
        {"check digit of a key with letters",
         ReplaceAll(ReplaceAll(letters, lettersKey, lettersKey.substr(0, 43) + "6"), "<cDV>5</cDV>",
                    "<cDV>6</cDV>"),
         "Chave de acesso com digito verificador errado"},
        {"number", ReplaceAll(sale, "<nNF>52490</nNF>", "<nNF>52491</nNF>"),
         "Chave de acesso nao confere com ide/nNF"},
        {"series", ReplaceAll(sale, "<serie>1</serie>", "<serie>2</serie>"),
         "Chave de acesso nao confere com ide/serie"},
        {"code", ReplaceAll(sale, "<cNF>27450913</cNF>", "<cNF>27450914</cNF>"),
         "Chave de acesso nao confere com ide/cNF"},
        {"state", ReplaceAll(sale, "<cUF>35</cUF>", "<cUF>41</cUF>"),
         "Chave de acesso nao confere com ide/cUF"},
        {"check digit in ide", ReplaceAll(sale, "<cDV>6</cDV>", "<cDV>7</cDV>"),
         "Chave de acesso nao confere com ide/cDV"},
        {"issuer", ReplaceAll(sale, "<CNPJ>43997793000178</CNPJ>", "<CNPJ>43997793000259</CNPJ>"),
         "Chave de acesso nao confere com emit/CNPJ"},
        {"protocol of another document", ReplaceAll(sale, "<chNFe>" + key, "<chNFe>" + otherKey),
         "Chave de acesso de protNFe/infProt/chNFe difere da chave da NFC-e"},
    });
}

TEST(NfceRefusal, FieldsOutsideTheSchemaAreRefused) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    const std::string item = between(sale, "<det nItem=\"5\">", "<total>");
    // The helper leaves the end marker out, so the closing tag is added back to make a whole
    // element that can be repeated.
    const std::string payment = between(sale, "<detPag>", "</detPag>") + "</detPag>";
    // Holds the opening pag tag and the payments but not the closing tag: with that tag appended
    // the whole group can be removed, and replaced by a bare opening tag it leaves an empty pag.
    const std::string payments = between(sale, "<pag>", "</pag>");
    // The form is checked and not just the value: 1.35800 equals 1.358 and is refused for its five
    // decimals. The price 12345678901.9000000000 would need about 1.2e20 units at 10 places,
    // beyond the 9.2e18 of a signed 64-bit integer. The file's 5 items and 986 copies make 991,
    // one over the limit. Lengths are in characters: 121 letters é, 242 bytes, are one too many.
    // Line breaks in the notes count as characters too, and the "a" before them keeps them from
    // being leading blanks.
    expectAllRefused({
        // Numbers in the schema's forms only: never guessed.
        {"comma", ReplaceAll(sale, "<vNF>106.65</vNF>", "<vNF>106,65</vNF>"),
         "Campo total/ICMSTot/vNF invalido: esperado valor como 1234.56"},
        {"one decimal of money", ReplaceAll(sale, "<vNF>106.65</vNF>", "<vNF>106.6</vNF>"),
         "total/ICMSTot/vNF invalido"},
        {"leading zero", ReplaceAll(sale, "<vNF>106.65</vNF>", "<vNF>0106.65</vNF>"),
         "total/ICMSTot/vNF invalido"},
        {"negative", ReplaceAll(sale, "<vPag>30.00</vPag>", "<vPag>-30.00</vPag>"),
         "pag/detPag[2]/vPag invalido"},
        {"exponent", ReplaceAll(sale, "<vProd>27.90</vProd>", "<vProd>2.79e1</vProd>"),
         "det[1]/prod/vProd invalido"},
        {"five decimals of quantity",
         ReplaceAll(sale, "<qCom>1.358</qCom>", "<qCom>1.35800</qCom>"),
         "Campo det[4]/prod/qCom invalido: esperada quantidade com ate 4 casas decimais"},
        {"eleven decimals of price",
         ReplaceAll(sale, "<vUnCom>21.90</vUnCom>", "<vUnCom>21.90000000000</vUnCom>"),
         "Campo det[4]/prod/vUnCom invalido: esperado valor com ate 10 casas decimais"},
        {"too many digits to hold exactly",
         ReplaceAll(sale, "<vUnCom>21.90</vUnCom>", "<vUnCom>12345678901.9000000000</vUnCom>"),
         "det[4]/prod/vUnCom invalido"},
        {"tax total", ReplaceAll(sale, "<vTotTrib>19.19</vTotTrib>", "<vTotTrib>19.1</vTotTrib>"),
         "total/ICMSTot/vTotTrib invalido"},
        // Date-times with whole-hour offsets, on days that exist.
        {"half-hour offset",
         ReplaceAll(sale, "2026-11-14T09:30:15-03:00", "2026-11-14T09:30:15-03:30"),
         "Campo ide/dhEmi invalido: esperada data e hora como 2026-11-14T09:30:15-03:00"},
        {"no offset", ReplaceAll(sale, "2026-11-14T09:30:15-03:00", "2026-11-14T09:30:15"),
         "ide/dhEmi invalido"},
        {"no such day", ReplaceAll(sale, "2026-11-14T09:30:15-03:00", "2026-02-29T09:30:15-03:00"),
         "ide/dhEmi invalido"},
        {"authorised at hour 24",
         ReplaceAll(sale, "2026-11-14T09:30:17-03:00", "2026-11-14T24:00:00-03:00"),
         "protNFe/infProt/dhRecbto invalido"},
        // Parties.
        {"no issuer id", ReplaceAll(sale, "<CNPJ>43997793000178</CNPJ>", ""),
         "Campo obrigatorio ausente: emit/CNPJ ou emit/CPF"},
        {"consumer CNPJ in small letters",
         ReplaceAll(sale, "<CPF>40177474858</CPF>", "<CNPJ>b9tq5zl3000153</CNPJ>"),
         "Campo dest/CNPJ invalido"},
        {"short consumer CPF", ReplaceAll(sale, "<CPF>40177474858</CPF>", "<CPF>4017747485</CPF>"),
         "Campo dest/CPF invalido: esperados 11 digitos"},
        {"no issuer name", ReplaceAll(sale, "<xNome>SUPERMERCADO FAMÍLIA ARAÚJO LTDA</xNome>", ""),
         "Campo obrigatorio ausente: emit/xNome"},
        {"no issuer city", ReplaceAll(sale, "<xMun>São Paulo</xMun>", ""),
         "Campo obrigatorio ausente: emit/enderEmit/xMun"},
        // Items and payments: 1 to 990 and 1 to 100.
        {"no items", ReplaceAll(sale, between(sale, "<det nItem=\"1\">", "<total>"), ""),
         "Campo obrigatorio ausente: det (a NFC-e nao tem itens)"},
        {"991 items", ReplaceAll(sale, "<total>", repeat(item, 986) + "<total>"),
         "NFC-e com mais de 990 itens (det): recusada"},
        {"item number 0", ReplaceAll(sale, "<det nItem=\"2\">", "<det nItem=\"0\">"),
         "Campo det[2]/@nItem invalido: esperado numero de 1 a 990"},
        {"no payments", ReplaceAll(sale, payments + "</pag>", ""),
         "Campo obrigatorio ausente: pag"},
        {"no payment detail", ReplaceAll(sale, payments, "<pag>"),
         "Campo obrigatorio ausente: pag/detPag"},
        {"101 payments", ReplaceAll(sale, payment, repeat(payment, 101)),
         "NFC-e com mais de 100 formas de pagamento (pag/detPag): recusada"},
        // Texts longer than the schema allows would print without end.
        {"long description",
         ReplaceAll(sale, "<xProd>Arroz branco tipo 1 Grão Nobre 5kg</xProd>",
                    "<xProd>" + repeat("é", 121) + "</xProd>"),
         "Campo det[1]/prod/xProd invalido: mais de 120 caracteres"},
        {"notes of line breaks",
         ReplaceAll(sale, "<infCpl>", "<infCpl>a" + repeat("&#10;", 5000) + "z"),
         "Campo infAdic/infCpl invalido: mais de 5000 caracteres"},
        {"long QR Code",
         ReplaceAll(sale, "|5082479DD8782F8A66688381C62D8F0CD54F39E4", "|" + repeat("A", 1000)),
         "Campo infNFeSupl/qrCode invalido: mais de 1000 caracteres"},
        {"no key query address",
         ReplaceAll(sale, "<urlChave>https://www.nfce.fazenda.sp.gov.br/consulta</urlChave>", ""),
         "Campo obrigatorio ausente: infNFeSupl/urlChave"},
    });
}

// XML that only a lenient parser would take prints what the file does not say.
TEST(NfceRefusal, XmlThatIsNotWellFormedIsRefusedWithItsPlace) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    expectAllRefused({
        {"a second document", sale + "<nfeProc/>\n",
         "Arquivo nao e um XML valido: mais de um elemento raiz (linha 263, coluna 1)"},
        {"text after the document", sale + "fim\n",
         "Arquivo nao e um XML valido: texto fora do elemento raiz (linha 263, coluna 1)"},
        {"an undeclared entity", ReplaceAll(sale, "Caixa 04", "Caixa&nbsp;04"),
         "Arquivo nao e um XML valido: entidade nao declarada (linha"},
        {"a NUL that would cut the name", ReplaceAll(sale, "FAMÍLIA ARAÚJO", "FAM&#0;ÍLIA ARAÚJO"),
         "Arquivo nao e um XML valido: referencia a um caractere que o XML nao admite (linha 29, "
         "coluna 32)"},
    });
}

// The work follows the document's size: every attribute and every item is looked at once,
// so a file of countless ones is refused at once for what it is.
TEST(NfceRefusal, CountlessAttributesAndItemsAreRefusedForWhatTheyAre) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    const std::string infNFe = "<infNFe Id=\"NFe35261143997793000178650010000524901274509136\"";
    std::string distinct;
    for (int i = 0; i < 100000; ++i) {
        // The names have to differ, since a repeated attribute already makes the XML malformed and
        // the second case would not get as far as its items.
        distinct += " a" + std::to_string(i) + "=\"\"";
    }
    // Both inputs stay under the size limit, or the size would be the reason given: 190000 x 5 and
    // 150000 x 6 bytes add up to 1.85 million. Comparing each attribute with all the others would
    // take about 5 billion steps for 100000 names, so a search of that kind would show as a very
    // slow test. Unknown attributes are tolerated, and the second case is refused for its items.
    expectAllRefused({
        {"190000 repeated attributes and 150000 items",
         ReplaceAll(ReplaceAll(sale, infNFe, infNFe + repeat(" a=\"\"", 190000)), "<total>",
                    repeat("<det/>", 150000) + "<total>"),
         "Arquivo nao e um XML valido: atributo repetido (linha 4, coluna 5)"},
        {"100000 attributes and 100000 items",
         ReplaceAll(ReplaceAll(sale, infNFe, infNFe + distinct), "<total>",
                    repeat("<det/>", 100000) + "<total>"),
         "NFC-e com mais de 990 itens (det): recusada"},
    });
}

// The QR Code is printed as the issuer wrote it, but one that names another document, or
// an address outside the state's tax authority, is not this NFC-e's.
TEST(NfceRefusal, AQrCodeThatIsNotThisDocumentsIsRefused) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    const std::string key = "35261143997793000178650010000524901274509136";
    const std::string otherKey = "35261143997793000178650010000524911274509132";
    const std::string host = "https://www.nfce.fazenda.sp.gov.br/qrcode";
    // This must equal the text in the example to the last character, because withQr looks for the
    // whole element.
    const std::string qr = host + "?p=" + key + "|2|1|2|5082479DD8782F8A66688381C62D8F0CD54F39E4";
    // The text goes in as raw XML, so an ampersand has to come escaped, as in the version 1 case.
    const auto withQr = [&](const std::string& text) {
        return ReplaceAll(sale, "<qrCode>" + qr + "</qrCode>", "<qrCode>" + text + "</qrCode>");
    };
    const char* elsewhere = "Campo infNFeSupl/qrCode invalido: o endereco nao e da SEFAZ de SP";
    // The host decides, not the mere presence of the state's domain in the text. In the look-alike
    // the host goes on after sp.gov.br and ends in another domain, and in the address with an @
    // what comes before that sign is user information, the host being what follows. In the case
    // without a key, the right key is there but under x, which is neither p nor chNFe. Two QR
    // Codes are refused even when equal.
    expectAllRefused({
        {"another document's key",
         withQr(host + "?p=" + otherKey + "|2|1|2|5082479DD8782F8A66688381C62D8F0CD54F39E4"),
         "Campo infNFeSupl/qrCode invalido: a chave de acesso de p= nao e a desta NFC-e"},
        {"version 1, another key",
         withQr(host + "?chNFe=" + otherKey + "&amp;nVersao=100&amp;tpAmb=1"),
         "Campo infNFeSupl/qrCode invalido: a chave de acesso de chNFe= nao e a desta NFC-e"},
        {"no key", withQr(host + "?x=" + key), "Campo infNFeSupl/qrCode invalido: sem a chave"},
        {"a look-alike host",
         withQr(ReplaceAll(qr, "fazenda.sp.gov.br/", "fazenda.sp.gov.br.consulta.example/")),
         "Campo infNFeSupl/qrCode invalido: o endereco nao e da SEFAZ de SP (sp.gov.br)"},
        {"a name before an @", withQr(ReplaceAll(qr, "gov.br/", "gov.br@example.com/")), elsewhere},
        {"another state's SEFAZ", withQr(ReplaceAll(qr, host, "http://www.fazenda.pr.gov.br/nfce")),
         elsewhere},
        {"not a web address", withQr(ReplaceAll(qr, "https:", "ftp:")), elsewhere},
        {"two QR Codes",
         ReplaceAll(sale, "<qrCode>" + qr + "</qrCode>",
                    "<qrCode>" + qr + "</qrCode><qrCode>" + qr + "</qrCode>"),
         "Campo infNFeSupl/qrCode repetido"},
    });
    // The rule is the state's domain, in any case and on any port.
    for (const std::string& accepted :
         {ReplaceAll(qr, host, "HTTPS://WWW.NFCE.FAZENDA.SP.GOV.BR:443/qrcode"),
          ReplaceAll(qr, host, "http://sp.gov.br/nfce")}) {
        // Case is ignored, the port plays no part and the bare domain counts as the state's own.
        // The text returned still has its capitals and its port, since it is printed as written.
        EXPECT_EQ(ParseDocument(withQr(accepted)).qrCode, accepted);
    }
}

// These cases concern the path and not the content, so they go through expectRefused and not
// through the memory reader. A missing file, a folder and an empty path each have a reason of
// their own, as the user must correct each in a different way.
TEST(NfceRefusal, FilesThatCannotBeReadAreRefused) {
    TemporaryFolder folder;
    const std::filesystem::path missing = folder / "nao-existe.xml";
    expectRefused(missing, "Arquivo XML nao encontrado: " + missing.string());
    expectRefused(folder.Path(), "O caminho indicado e uma pasta, nao um arquivo XML");
    expectRefused("", "Caminho do arquivo XML vazio");
}

TEST(NfceRefusal, HugeFilesAreRefusedWithoutReadingThem) {
    TemporaryFolder folder;
    const std::filesystem::path huge = folder / "grande.xml";
    WriteFile(huge, ReadFile(Example("autorizada.xml")));
    // A sparse 50 MB file: if it were read, the test would take its time and memory.
    std::filesystem::resize_file(huge, 50u * 1024 * 1024);
    // The 50 x 1024 x 1024 bytes are shown as 50 MB, so a megabyte here is 1024 x 1024 bytes.
    expectRefused(huge, "Arquivo de 50 MB e grande demais para uma NFC-e (limite de 2 MB)");
    // Just over the cap, with real bytes, from disk and from memory.
    const std::string justOver(kMaxFileSize + 1, ' ');
    // A short text of blanks is refused as empty, so the size reason shows that the limit is
    // applied before the content is looked at.
    WriteFile(huge, justOver);
    // One byte over the limit is shown as 2,1 MB: the size is rounded up, so the message does not
    // call 2 MB too large for a limit of 2 MB.
    expectRefused(huge, "Arquivo de 2,1 MB e grande demais para uma NFC-e");
    expectReason(ParseNfceDocument(justOver), "Arquivo de 2,1 MB e grande demais para uma NFC-e");
}

} // namespace
} // namespace vaskor::nfce
