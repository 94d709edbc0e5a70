// The two SAT entry points of the driver library, end to end: the settings file beside
// this executable points the printer at an "arquivo:" capture, and what lands there is
// checked. The real samples run when the shared folder is present.
#include "GlobalTools.h"
#include "SatDocument.h"
#include "SatExtract.h"
#include "SatLayout.h"
#include "SatTestSupport.h"
#include "Vaskor_Declaracoes.h"

#include <gtest/gtest.h>

namespace vaskor::sat {
namespace {

using namespace sat_test;

using EntryPoint = int32_t (*)(const char*);

// Pairs an entry point with the extract it must produce, so one loop can compare the capture with
// MontaExtrato for the same type.
struct Chamada {
    EntryPoint funcao;
    Extrato tipo;
};
// The order matters: the sample test reads index 0 as the complete extract and index 1 as the
// summarised one.
const Chamada chamadas[] = {{Vaskor_ImprimeCupomSATCompleto, Extrato::Completo},
                            {Vaskor_ImprimeCupomSATResumido, Extrato::Resumido}};

// Each test writes its settings with ConfiguraImpressora before calling Imprime. The settings path
// is the same for all of them, so TearDown deletes the file to keep one test's columns and port
// out of the next.
class SatEntryPoints : public testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(Ini()); }

    static std::filesystem::path Ini() {
        return std::filesystem::path(DiretorioExecutavel()) / "VASKOR.INI";
    }

    void ConfiguraImpressora(int colunas) {
        // The port is resolved in two steps: Porta names COM1, and the Portas section maps COM1 to
        // the capture file.
        GravaArquivo(Ini(), "[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:" + captura_.string() +
                                "\n[Impressora]\nColunas=" + std::to_string(colunas) + "\n");
    }

    // Runs one entry point on a fresh capture and returns what it sent.
    std::string Imprime(EntryPoint funcao, const std::filesystem::path& xml, int32_t esperado) {
        // Removing the old capture keeps bytes of an earlier call from being taken for this one's.
        // No file afterwards counts as nothing sent and gives an empty string.
        std::filesystem::remove(captura_);
        EXPECT_EQ(funcao(xml.c_str()), esperado) << xml << ": " << Retorno();
        return std::filesystem::exists(captura_) ? LeArquivo(captura_) : std::string{};
    }

    static std::string Retorno() {
        // The zero fill gives an empty string when nothing is written and ends a reply of up to
        // 200 characters.
        char texto[201] = {};
        Vaskor_RetornoImpressora(texto);
        return texto;
    }

    // Members are initialised in declaration order, so pasta_ must stay ahead of captura_, which
    // is built from it.
    PastaTemporaria pasta_;
    std::filesystem::path captura_ = pasta_ / "impressora.bin";
};

// Builds the expected GS k 73 symbol independently of the encoder. The digits must be even in
// number, as each pair becomes one byte: '3' and '5' give 3 * 10 + 5 = 35. The length is the pairs
// plus two for "{C", so 24 for 44 digits and 13 for 22.
std::string SimboloDaChave(const std::string& digitos) {
    std::string simbolo =
        std::string("\x1Dk\x49", 3) + static_cast<char>(digitos.size() / 2 + 2) + "{C";
    for (size_t i = 0; i < digitos.size(); i += 2) {
        simbolo += static_cast<char>((digitos[i] - '0') * 10 + (digitos[i + 1] - '0'));
    }
    return simbolo;
}

TEST_F(SatEntryPoints, EveryRealSamplePrintsAsCompleteAndSummarisedExtract) {
    if (PastaAmostras().empty()) {
        GTEST_SKIP() << "amostras compartilhadas ausentes";
    }
    ConfiguraImpressora(48);
    for (const auto& entrada : std::filesystem::directory_iterator(PastaAmostras())) {
        const Leitura leitura = LeDocumentoSat(entrada.path().string());
        // Has to be an ASSERT, as the document is dereferenced next.
        ASSERT_TRUE(leitura.documento) << entrada.path() << ": " << leitura.erro;
        const SatDocument& doc = *leitura.documento;
        std::vector<std::string> impressos;
        for (const Chamada& chamada : chamadas) {
            SCOPED_TRACE(entrada.path().filename().string());
            const std::string bytes = Imprime(chamada.funcao, entrada.path(), 1);
            // One whole receipt, sent once: reset first, cut last.
            EXPECT_EQ(bytes, MontaExtrato(entrada.path().string(), chamada.tipo, 48).bytes);
            EXPECT_TRUE(bytes.starts_with("\x1B@")) << "comeca sem ESC @";
            // The explicit length 4 keeps the final zero byte, which a plain literal would drop.
            EXPECT_TRUE(bytes.ends_with(std::string("\x1DVA\0", 4))) << "termina sem corte";
            EXPECT_NE(bytes.find(SimboloDaChave(doc.chave)), std::string::npos);
            // "1P0" ends the header of the QR Code store command, so the payload must follow it
            // with nothing in between.
            EXPECT_NE(bytes.find("1P0" + ConteudoQrCode(doc)), std::string::npos);
            impressos.push_back(bytes);
        }
        // The summarised extract leaves the items out; a cancellation is the same from both.
        if (doc.cancelamento) {
            EXPECT_EQ(impressos[0], impressos[1]);
        } else {
            EXPECT_LT(impressos[1].size(), impressos[0].size());
        }
    }
}

// The expected bytes are laid out for 32 columns, so equality shows that the width came from the
// settings file.
TEST_F(SatEntryPoints, NarrowHeadFromTheSettingsFileSplitsTheKeySymbol) {
    ConfiguraImpressora(32);
    const std::filesystem::path xml = Fixture("producao-cpf-descontos.xml");
    const std::string bytes = Imprime(Vaskor_ImprimeCupomSATResumido, xml, 1);
    EXPECT_EQ(bytes, MontaExtrato(xml.string(), Extrato::Resumido, 32).bytes);
    const std::string chave = "35260312345678000195599000123450044713819271";
    EXPECT_NE(bytes.find(SimboloDaChave(chave.substr(0, 22)) + SimboloDaChave(chave.substr(22))),
              std::string::npos);
}

TEST_F(SatEntryPoints, BadFileSendsNothingAndTheReplySaysWhy) {
    ConfiguraImpressora(48);
    const std::string venda = LeArquivo(Fixture("producao-cpf-descontos.xml"));
    const std::filesystem::path xml = pasta_ / "chave-errada.xml";
    // Only the check digit changes, from 1 to 2. The closing quote in the pattern ties the match
    // to the end of an attribute value.
    GravaArquivo(xml, Troca(venda, "819271\"", "819272\""));
    for (const Chamada& chamada : chamadas) {
        // An empty capture rules out a partial receipt as well as a whole one. Retorno is read
        // after each call, so both entry points must report the reason.
        EXPECT_EQ(Imprime(chamada.funcao, xml, -1), "");
        EXPECT_EQ(Retorno(),
                  "Chave de acesso invalida em infCFe/@Id: digito verificador incorreto");
    }
}

} // namespace
} // namespace vaskor::sat
