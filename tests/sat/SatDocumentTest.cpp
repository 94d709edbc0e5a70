// Reading CF-e-SAT documents: what is read, and every kind of bad file refused with a
// reply that names the problem and nothing to send.
#include "SatDocument.h"
#include "SatExtract.h"
#include "SatTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vaskor::sat {
namespace {

using namespace sat_test;

// Parses a document held in memory. A failed parse is reported but does not end the test, so an
// empty document is returned for the caller to go on with instead of reading a value that is not
// there.
SatDocument LeTexto(const std::string& xml) {
    const Leitura leitura = LeDocumentoSatDeTexto(xml);
    EXPECT_TRUE(leitura.documento) << leitura.erro;
    return leitura.documento.value_or(SatDocument{});
}

// Amounts are whole numbers with a count of decimal places, never floating point: 12990 with 3
// places is 12.990, and a discount of 198 is 1.98.
TEST(SatDocument, ReadsASaleWithExactAmounts) {
    const SatDocument doc = LeDocumento(Fixture("producao-cpf-descontos.xml"));
    EXPECT_FALSE(doc.cancelamento);
    EXPECT_FALSE(doc.ambienteTeste);
    EXPECT_EQ(doc.chave, "35260312345678000195599000123450044713819271");
    EXPECT_EQ(doc.emitente.endereco.uf, "SP");
    EXPECT_EQ(doc.consumidorCpf, "11122233396");
    // Stops the test here if the count is wrong, since the items are indexed below.
    ASSERT_EQ(doc.itens.size(), 3u);
    EXPECT_EQ(doc.itens[0].valorUnitario.unidades, 12990);
    EXPECT_EQ(doc.itens[0].valorUnitario.casas, 3);
    EXPECT_EQ(doc.itens[0].desconto.unidades, 198);
    // The quantity has four places in the file, 0.2500, hence 2500.
    EXPECT_EQ(doc.itens[1].quantidade.unidades, 2500);
    EXPECT_EQ(doc.itens[2].deducaoIssqn.unidades, 200);
    // The total is also kept as the text of the file, with its two decimals.
    EXPECT_EQ(doc.totalTexto, "38.00");
    EXPECT_EQ(doc.descontoSubtotal.unidades, 100);
    ASSERT_TRUE(doc.tributosTotal);
    EXPECT_EQ(doc.tributosTotal->unidades, 525);
    EXPECT_EQ(doc.troco.unidades, 1200);
    // The blank line and the run of spaces must survive: notes are not tidied as item descriptions
    // are.
    EXPECT_NE(doc.observacoes.find("Mesa 12\n\nVendedor: Ana   Caixa: 03"), std::string::npos);
}

// A CDATA section splits the note into several pieces of text, and reading just the first would
// end it at Obrigado. The angle brackets inside the section are plain text, not an element.
TEST(SatDocument, NotesKeepTextAroundCdataSections) {
    const std::string xml = LeArquivo(Fixture("producao-cpf-descontos.xml"));
    const SatDocument doc = LeTexto(
        Troca(xml, "Obrigado pela preferência!", "Obrigado <![CDATA[<pela>]]> preferência!"));
    EXPECT_TRUE(doc.observacoes.starts_with("Obrigado <pela> preferência!\nPedido 4471"))
        << doc.observacoes;
}

TEST(SatDocument, ReadsVersion008WithBomCharacterReferencesAndNotesInBothPlaces) {
    const SatDocument doc = LeDocumento(Fixture("teste-cnpj-entrega-v008.xml"));
    EXPECT_TRUE(doc.ambienteTeste);
    EXPECT_EQ(doc.consumidorCnpj, "16716114000172");
    EXPECT_EQ(doc.consumidorNome, "Restaurante São João Ltda");
    EXPECT_EQ(doc.itens[1].descricao, "Açúcar orgânico & mascavo 1kg");
    EXPECT_EQ(doc.assinaturaQrCode.size(), 344u); // the indentation around it is not part of it
    // The notes to the tax office come from two places in the document and end up in one list, in
    // the order checked here.
    ASSERT_EQ(doc.observacoesFisco.size(), 2u);
    EXPECT_EQ(doc.observacoesFisco[0].campo, "xCampoAdic");
    EXPECT_EQ(doc.observacoesFisco[1].campo, "Cod. Programa");
    ASSERT_TRUE(doc.entrega);
    EXPECT_EQ(doc.entrega->complemento, "Bloco B, apto 31");
    EXPECT_EQ(doc.acrescimoSubtotal.unidades, 1000);
}

TEST(SatDocument, ReadsLatin1FilesAndKeepsControlBytesAwayFromThePrinter) {
    const std::string xml = LeArquivo(Fixture("producao-sem-consumidor-uma-linha.xml"));
    // The declaration goes in front because XML allows it nowhere else. In the replacement, a hex
    // escape runs on for as long as hex digits follow, so a text with one of A to F right after
    // the escape would need splitting; the G and S here end it.
    const SatDocument latin1 =
        LeTexto("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                Troca(xml, "AGUA MINERAL 500ML", "\xC1GUA MINERAL COM G\xC1S"));
    // Whatever the encoding of the file, the text read is UTF-8, as this source is.
    EXPECT_EQ(latin1.itens[0].descricao, "ÁGUA MINERAL COM GÁS");
    // An escape character would start a printer command in the middle of the text.
    const SatDocument controles =
        LeTexto(Troca(xml, "AGUA MINERAL 500ML", "AGUA&#27;@MINERAL&#9;500ML&#10;X\x1b!"));
    // Character references and the raw byte are treated alike: the escape, the tab and the line
    // feed each turn into one space.
    EXPECT_EQ(controles.itens[0].descricao, "AGUA @MINERAL 500ML X !");
}

// A cancellation carries two keys and two moments: those of the sale being cancelled and its own.
// It has no items, which in a sale is a refusal.
TEST(SatDocument, ReadsACancellation) {
    const SatDocument doc = LeDocumento(Fixture("cancelamento.xml"));
    EXPECT_TRUE(doc.cancelamento);
    EXPECT_EQ(doc.chaveCancelada, "35260312345678000195599000123450044713819271");
    EXPECT_EQ(doc.dataVenda + doc.horaVenda, "20260314081502");
    EXPECT_EQ(doc.data + doc.hora, "20260314082010");
    EXPECT_EQ(doc.totalTexto, "38.00");
    EXPECT_TRUE(doc.itens.empty());
}

// ---- Refusals ----

void ExpectRecusa(const std::filesystem::path& caminho, const std::string& trecho) {
    // Both kinds of extract must refuse the file, so a short one cannot slip past a check that the
    // full one makes.
    for (Extrato tipo : {Extrato::Completo, Extrato::Resumido}) {
        const Resultado resultado = MontaExtrato(caminho.string(), tipo, 48);
        EXPECT_FALSE(resultado.ok) << trecho;
        // Nothing may be left to send: a caller that ignored the failure would otherwise print
        // part of an extract.
        EXPECT_TRUE(resultado.bytes.empty()) << trecho;
        EXPECT_NE(resultado.mensagem.find(trecho), std::string::npos)
            << "esperado \"" << trecho << "\" em \"" << resultado.mensagem << "\"";
        // The message has to fit the 200 characters of a reply.
        EXPECT_LE(resultado.mensagem.size(), 200u);
        for (char c : resultado.mensagem) {
            // Holds for signed and unsigned char: a byte from 0x80 up is negative in the first
            // case and above 0x7F in the second. Accented text from the file must therefore not
            // reach the message as it stands.
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "caractere fora do ASCII: " << resultado.mensagem;
        }
    }
}

std::string Repete(const std::string& bloco, int vezes) {
    std::string resultado;
    for (int i = 0; i < vezes; ++i) {
        resultado += bloco;
    }
    return resultado;
}

// Starts from two valid documents and spoils one thing in each row, so the refusal can be put down
// to that change.
TEST(SatDocumentRefusal, BadContentsAreRefusedNamingTheProblemAndTheField) {
    const std::string venda = LeArquivo(Fixture("producao-cpf-descontos.xml"));
    const std::string cancelamento = LeArquivo(Fixture("cancelamento.xml"));
    const size_t inicioItens = venda.find("<det nItem=\"1\">");
    const size_t ultimoItem = venda.find("<det nItem=\"3\">");
    const size_t fimItens = venda.find("<total>");
    // The last item is cut from its opening tag up to the total, so copies of it can be put in
    // before the total and remain well-formed.
    const std::string item = venda.substr(ultimoItem, fimItens - ultimoItem);
    const std::string semItens = venda.substr(0, inicioItens) + venda.substr(fimItens);
    struct Caso {
        const char* nome;
        std::string xml;
        const char* trecho;
    };
    // Fields are named by their path, and repeated elements count from 1: the second item is
    // det[2]. An amount needs a point and its exact decimals, so 38,00 and 20 fail, as does a
    // quantity of 0.25. The sale has 3 items and 498 copies make 501, one over the limit. In the
    // long note, a letter at each end keeps the 5000 line feeds inside the text, where trimming
    // cannot remove them.
    const Caso casos[] = {
        // Not a CF-e at all.
        {"vazio", "", "vazio"},
        {"so espacos", "  \n\t ", "vazio"},
        {"texto", "isto nao e xml", "nao e um XML valido"},
        {"cortado", venda.substr(0, venda.size() / 2), "nao e um XML valido"},
        {"outra raiz", "<NFe><infNFe/></NFe>", "raiz deve ser CFe ou CFeCanc"},
        {"sem infCFe", "<CFe/>", "ausente: infCFe"},
        // DTDs are never loaded: an entity bomb or an external entity is refused whole.
        {"bomba de entidades",
         "<?xml version=\"1.0\"?><!DOCTYPE CFe [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
         "\"&b;&b;&b;&b;&b;&b;&b;&b;\">]>" +
             Troca(venda, "Pão francês", "&c;&c;&c;&c;&c;&c;&c;&c;&c;"),
         "DOCTYPE"},
        {"entidade externa",
         "<!DOCTYPE CFe [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
             Troca(venda, "Pão francês", "&x;"),
         "DOCTYPE"},
        // Missing mandatory fields.
        {"sem nCFe", Troca(venda, "<nCFe>004471</nCFe>", ""), "ausente: ide/nCFe"},
        {"sem tpAmb", Troca(venda, "<tpAmb>1</tpAmb>", ""), "ausente: ide/tpAmb"},
        {"sem xNome",
         Troca(venda, "<xNome>PANIFICADORA BOM DIA COMERCIO DE ALIMENTOS LTDA</xNome>", ""),
         "ausente: emit/xNome"},
        {"sem CEP", Troca(venda, "<CEP>01318002</CEP>", ""), "ausente: emit/enderEmit/CEP"},
        {"sem vCFe", Troca(venda, "<vCFe>38.00</vCFe>", ""), "ausente: total/vCFe"},
        {"sem xProd", Troca(venda, "<xProd>Pão francês</xProd>", ""), "ausente: det[2]/prod/xProd"},
        {"sem MP",
         Troca(Troca(venda, "<MP><cMP>01</cMP><vMP>20.00</vMP></MP>", ""),
               "<MP><cMP>03</cMP><vMP>30.00</vMP><cAdmC>004</cAdmC></MP>", ""),
         "ausente: pgto/MP"},
        {"sem itens", semItens, "ausente: det"},
        {"sem chCanc", Troca(cancelamento, "chCanc=", "outro="), "ausente: infCFe/@chCanc"},
        // Malformed amounts and fields.
        {"valor com virgula", Troca(venda, "<vCFe>38.00</vCFe>", "<vCFe>38,00</vCFe>"),
         "total/vCFe invalido"},
        {"valor negativo", Troca(venda, "<vProd>4.50</vProd>", "<vProd>-4.50</vProd>"),
         "det[2]/prod/vProd invalido"},
        {"quantidade curta", Troca(venda, "<qCom>0.2500</qCom>", "<qCom>0.25</qCom>"),
         "det[2]/prod/qCom invalido"},
        {"pagamento", Troca(venda, "<vMP>20.00</vMP>", "<vMP>20</vMP>"), "pgto/MP[1]/vMP invalido"},
        {"nCFe curto", Troca(venda, "<nCFe>004471</nCFe>", "<nCFe>4471</nCFe>"),
         "ide/nCFe invalido"},
        {"CPF curto", Troca(venda, "<CPF>11122233396</CPF>", "<CPF>1112223339</CPF>"),
         "dest/CPF invalido"},
        {"data inexistente", Troca(venda, "<dEmi>20260314</dEmi>", "<dEmi>20261340</dEmi>"),
         "ide/dEmi invalido"},
        {"ambiente", Troca(venda, "<tpAmb>1</tpAmb>", "<tpAmb>3</tpAmb>"), "ide/tpAmb invalido"},
        {"UF", Troca(venda, "<cUF>35</cUF>", "<cUF>99</cUF>"), "ide/cUF invalido"},
        {"assinatura", Troca(venda, "<assinaturaQRCODE>", "<assinaturaQRCODE>x"),
         "ide/assinaturaQRCODE invalido"},
        {"nItem", Troca(venda, "<det nItem=\"2\">", "<det nItem=\"0\">"), "det[2]/@nItem invalido"},
        // The access key: length, digits, check digit, in the sale and in the cancelled key.
        {"chave curta", Troca(venda, "CFe3526031234567800019559900012345004471381927", "CFe352"),
         "infCFe/@Id: esperados CFe e 44 digitos"},
        {"chave com letra",
         Troca(venda, "CFe35260312345678000195599000123450044713819271",
               "CFe3526031234567800019559900012345004471381927X"),
         "infCFe/@Id: esperados CFe e 44 digitos"},
        {"digito verificador",
         Troca(venda, "CFe35260312345678000195599000123450044713819271",
               "CFe35260312345678000195599000123450044713819272"),
         "infCFe/@Id: digito verificador incorreto"},
        {"chave cancelada",
         Troca(cancelamento, "CFe35260312345678000195599000123450044713819271",
               "CFe35260312345678000195599000123450044713819270"),
         "infCFe/@chCanc: digito verificador incorreto"},
        // More items, or a longer note, than a CF-e may hold.
        {"501 itens", Troca(venda, "<total>", Repete(item, 498) + "<total>"), "mais de 500 itens"},
        {"infCpl longo", Troca(venda, "<infCpl>", "<infCpl>a" + Repete("\n", 5000) + "x"),
         "infAdic/infCpl invalido"},
    };
    // One folder and one file name serve all the rows; each row overwrites the file of the one
    // before.
    PastaTemporaria pasta;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::filesystem::path caminho = pasta / "documento.xml";
        GravaArquivo(caminho, caso.xml);
        // Goes through a real file and the whole extract, not the in-memory parser, so the message
        // checked is the one a caller gets.
        ExpectRecusa(caminho, caso.trecho);
    }
}

TEST(SatDocumentRefusal, FilesThatCannotBeReadAreRefused) {
    PastaTemporaria pasta;
    const std::filesystem::path arquivo = pasta / "arquivo.xml";
    // The content is a valid cancellation, so the refusals below come from the path or the
    // permissions and not from the XML.
    GravaArquivo(arquivo, LeArquivo(Fixture("cancelamento.xml")));
    ASSERT_EQ(::mkfifo((pasta / "fila.xml").c_str(), 0600), 0);
    ExpectRecusa(pasta / "nao-existe.xml", "nao encontrado");
    ExpectRecusa(pasta.Caminho(), "pasta");
    ExpectRecusa("", "Caminho do arquivo XML vazio");
    // These fail for root too: a file is not a folder, and a FIFO is not a file (and
    // opening it must not wait for a writer).
    ExpectRecusa(arquivo / "filho.xml", "nao encontrado");
    ExpectRecusa(pasta / "fila.xml", "nao e um arquivo comum");
    // Root reads a file whatever its permission bits, so as root the refusal could not be
    // provoked.
    if (::geteuid() != 0) {
        std::filesystem::permissions(arquivo, std::filesystem::perms::none);
        ExpectRecusa(arquivo, "Sem permissao");
    }
}

TEST(SatDocumentRefusal, HugeFilesAreRefusedWithoutReadingThem) {
    PastaTemporaria pasta;
    const std::filesystem::path grande = pasta / "grande.xml";
    GravaArquivo(grande, "<CFe>");
    // A sparse 100 MB file: if it were read, the test would take its time and memory.
    std::filesystem::resize_file(grande, 100u * 1024 * 1024);
    ExpectRecusa(grande, "grande demais");
    // Just over the cap, with real bytes.
    GravaArquivo(grande, std::string(tamanhoMaximoArquivo + 1, ' '));
    ExpectRecusa(grande, "grande demais");
}

} // namespace
} // namespace vaskor::sat
