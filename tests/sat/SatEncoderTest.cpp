// The extract's ESC/POS bytes: the key barcode and the QR Code byte for byte, the code
// table checked against glibc iconv, and one receipt from reset to cut.
#include "SatEncoder.h"
#include "SatExtract.h"
#include "SatTestSupport.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace vaskor::sat {
namespace {

using namespace sat_test;

// A refused fixture is recorded with EXPECT, since ASSERT cannot be used in a function that
// returns a value; the caller then searches whatever bytes came back.
std::string Extrato48(const char* fixture, Extrato tipo = Extrato::Completo, int colunas = 48) {
    const Resultado resultado = MontaExtrato(Fixture(fixture).string(), tipo, colunas);
    EXPECT_TRUE(resultado.ok) << resultado.mensagem;
    return resultado.bytes;
}

// Takes ints so that values above 127, such as the 157 in the QR Code length, need no cast, and so
// that zero bytes stay in the string instead of ending it as they would in a C literal.
std::string Bytes(std::initializer_list<int> valores) {
    std::string resultado;
    for (int valor : valores) {
        resultado += static_cast<char>(valor);
    }
    return resultado;
}

std::string Ibm850(const std::string& utf8) {
    iconv_t conversor = iconv_open("IBM850", "UTF-8");
    std::string entrada = utf8;
    // The input's size is enough room: IBM850 uses one byte per character and UTF-8 at least one.
    // "São" goes in as 4 bytes and comes out as 3.
    std::string saida(utf8.size(), '\0');
    char* de = entrada.data();
    char* para = saida.data();
    size_t restaEntrada = entrada.size(), restaSaida = saida.size();
    const size_t convertidos = iconv(conversor, &de, &restaEntrada, &para, &restaSaida);
    iconv_close(conversor);
    EXPECT_NE(convertidos, static_cast<size_t>(-1));
    // iconv counts restaSaida down as it writes, so the difference is the length really used;
    // without the resize, trailing zeros would spoil the searches.
    saida.resize(saida.size() - restaSaida);
    return saida;
}

size_t Ocorrencias(std::string_view texto, std::string_view trecho) {
    size_t quantidade = 0;
    for (size_t i = texto.find(trecho); i != std::string_view::npos;
         i = texto.find(trecho, i + 1)) {
        ++quantidade;
    }
    return quantidade;
}

// Key 35260312345678000195599000123450044713819271 as digit pairs, one byte each.
const std::string chavePares =
    Bytes({35, 26, 3, 12, 34, 56, 78, 0, 1, 95, 59, 90, 0, 12, 34, 50, 4, 47, 13, 81, 92, 71});

// The length byte 24 is the 22 digit pairs plus the two characters "{C" that select code set C.
// With start, check and stop this makes 24 * 11 + 13 = 277 modules, or 554 dots at module width 2.
// The setup covers height 50, width 2 and no readable digits, and must come directly before the
// symbol.
TEST(SatEncoder, KeyIsOneCode128SetCSymbolOn80mm) {
    const std::string bytes = Extrato48("producao-cpf-descontos.xml");
    const std::string ajuste = Bytes({0x1D, 'h', 50, 0x1D, 'w', 2, 0x1D, 'H', 0, 0x1D, 'f', 0});
    const std::string simbolo = Bytes({0x1D, 'k', 73, 24, '{', 'C'}) + chavePares;
    EXPECT_NE(bytes.find(ajuste + simbolo), std::string::npos);
    EXPECT_EQ(Ocorrencias(bytes, Bytes({0x1D, 'k', 73})), 1u);
    EXPECT_EQ(Ocorrencias(bytes, ajuste), 1u);
}

// Each half holds 11 pairs, hence length 13 with "{C". Searching for the two joined together also
// proves that no other byte is sent between them.
TEST(SatEncoder, KeyIsTwoSymbolsOf22DigitsOnNarrowerPaper) {
    for (int colunas : {42, 32}) {
        const std::string bytes =
            Extrato48("producao-cpf-descontos.xml", Extrato::Completo, colunas);
        const std::string primeira =
            Bytes({0x1D, 'k', 73, 13, '{', 'C'}) + chavePares.substr(0, 11);
        const std::string segunda = Bytes({0x1D, 'k', 73, 13, '{', 'C'}) + chavePares.substr(11);
        EXPECT_NE(bytes.find(primeira + segunda), std::string::npos) << colunas;
    }
}

TEST(SatEncoder, QrCodeCarriesTheExactPayloadCentred) {
    const std::string bytes = Extrato48("producao-sem-consumidor-uma-linha.xml");
    const std::string xml = LeArquivo(Fixture("producao-sem-consumidor-uma-linha.xml"));
    // 18 is the length of the opening tag, so the 344 characters taken below start at the
    // signature itself.
    const size_t inicio = xml.find("<assinaturaQRCODE>") + 18;
    const std::string payload =
        "33251233000167000101599000770010102031002009|20251231000001|2.50||" +
        xml.substr(inicio, 344);
    // 44 key + 14 date and time + 4 amount + 4 bars + 344 signature = 410. The consumer field is
    // empty, which leaves two bars side by side.
    ASSERT_EQ(payload.size(), 410u);
    // The stored length counts the three bytes '1', 'P', '0' as well as the payload: 410 + 3 =
    // 413, sent low byte first as 157 and 1.
    const std::string esperado = Bytes({0x1D, '(', 'k', 4, 0, '1', 'A', '2', 0}) + // model 2
                                 Bytes({0x1D, '(', 'k', 3, 0, '1', 'C', 4}) +      // module size
                                 Bytes({0x1D, '(', 'k', 3, 0, '1', 'E', 49}) +     // level M
                                 Bytes({0x1D, '(', 'k', 413 % 256, 413 / 256, '1', 'P', '0'}) +
                                 payload + Bytes({0x1D, '(', 'k', 3, 0, '1', 'Q', '0'}); // print
    const size_t qr = bytes.find(esperado);
    ASSERT_NE(qr, std::string::npos);
    // Centred: the last justification before the symbol is ESC a 1.
    EXPECT_EQ(bytes.rfind(Bytes({0x1B, 'a'}), qr), bytes.rfind(Bytes({0x1B, 'a', 1}), qr));
}

TEST(SatEncoder, OneReceiptFromResetToCutInPc850) {
    const std::string bytes = Extrato48("teste-cnpj-entrega-v008.xml");
    // ESC @ resets the printer, FS . leaves the Chinese character mode and ESC t 2 selects PC850.
    // The reset has to lead, as it would undo settings sent before it.
    EXPECT_EQ(bytes.substr(0, 7), Bytes({0x1B, '@', 0x1C, '.', 0x1B, 't', 2}));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), Bytes({0x1D, 'V', 'A', 0}));
    for (const char* texto : {"CUPOM FISCAL ELETRÔNICO - SAT", "Restaurante São João Ltda",
                              "alças de silicone e proteção", "Açúcar orgânico & mascavo 1kg"}) {
        EXPECT_NE(bytes.find(Ibm850(texto)), std::string::npos) << texto;
    }
    // Native symbols only: no raster image commands.
    EXPECT_EQ(bytes.find(Bytes({0x1D, 'v', '0'})), std::string::npos);
    EXPECT_EQ(bytes.find(Bytes({0x1B, '*'})), std::string::npos);
}

TEST(SatEncoder, ModesAreSwitchedOnlyWhenTheyChange) {
    const std::string bytes = Extrato48("producao-cpf-descontos.xml");
    // Stops at the first barcode. The QR Code commands start with GS ( k and so do not match GS k.
    const std::string conteudo = bytes.substr(0, bytes.find(Bytes({0x1D, 'k'})));
    // Font B for the item table and for the key's digit groups, font A between them.
    EXPECT_EQ(Ocorrencias(conteudo, Bytes({0x1B, 'M', 1})), 2u);
    // One switch to font A is enough because the reset already leaves the printer in it: A by
    // default, B, A, B.
    EXPECT_EQ(Ocorrencias(conteudo, Bytes({0x1B, 'M', 0})), 1u);
    EXPECT_EQ(Ocorrencias(conteudo, Bytes({0x1B, 'E', 1, 'E'})), 1u); // "Extrato No."
}

} // namespace
} // namespace vaskor::sat
