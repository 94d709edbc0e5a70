// SPDX-License-Identifier: MIT
// The library driven through its C entry points, with VASKOR.INI beside this executable
// mapping the port to a capture file: exact bytes, bad inputs and reply texts.

#include "Vaskor_Declaracoes.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestImages.h"
#include "tests/framework/printers/TestPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vaskor::test {
namespace {

// Drives the library as a host program would, through its C functions, and judges it by three
// results: the return value, the reply text and the bytes that land in a capture file. The fixture
// gives each test a temporary folder and a settings file that maps COM1 to that capture file, then
// brings the code table and barcode width the library remembers back to known values. Calls add to
// the capture file, so tests remove it before the call they measure, and rewrite the settings file
// to try another port or profile. Most checks are tables of lambdas run in one loop, where the
// order of rows can matter because the library keeps state between calls. The tests at the end
// need no fixture: they look at replies across threads and at the symbols the built library
// exports.
class EntryPoints : public ::testing::Test {
  protected:
    // The settings come first: StartAfresh already calls the library, and those calls need COM1 to
    // lead to the capture file. A fatal failure in here makes GoogleTest skip the test body.
    void SetUp() override {
        UseFile(capture_);
        StartAfresh();
    }

    // The library remembers the last code table for plain text and the module width for
    // barcodes: every test starts from PC437 and width 2.
    void StartAfresh() const {
        // An empty text still sends the table selection and the attributes, which is enough to
        // make table 0 the remembered one. ASSERT leaves only this function, so a test that calls
        // StartAfresh itself carries on after a failure.
        ASSERT_EQ(Vaskor_EnviaBufferFormatado("", 0, 0, 0, 0, 0), 1) << LastReply();
        ASSERT_EQ(Vaskor_ConfiguraCodigoBarras(80, 2, 0, 0, 0), 1) << LastReply();
        // The two calls above wrote their own bytes. Without this removal each exact comparison
        // would begin with them.
        std::remove(capture_.c_str());
    }

    // more: further lines of the file, after [Portas].
    void UseFile(const std::string& path, const std::string& more = "") const {
        // The text in more begins right after the COM1 line, still inside [Portas], so it has to
        // open a section of its own before its first key.
        ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:" + path + "\n" + more);
    }

    // No file and an empty file both read as "", so a test that expects nothing sent need not care
    // whether the port was opened.
    std::string Captured() const {
        return std::filesystem::exists(capture_) ? ReadFile(capture_) : std::string();
    }

    // Declared before capture_, whose initializer asks it for a path; members are built in this
    // order and destroyed in the reverse one.
    TemporaryFolder folder_;
    IniBesideExecutable ini_;
    std::string capture_ = folder_.File("papel.bin");
};

// One call and all the bytes it must send. Empty bytes mean that no expectation is written down:
// the epson profile test fills them from a first run.
struct ByteCase {
    const char* name;
    std::function<int32_t()> call;
    std::string bytes;
};

// Takes the length from the literal, so NUL bytes inside it are kept. Built from the bare pointer,
// "\x1B\x45\x00" would end at its NUL and hold two bytes instead of three.
std::string operator""_b(const char* text, std::size_t size) {
    return std::string(text, size);
}

// Bold off, normal size, underline off: the attributes are undone in the reverse of the order in
// which formatted text sets them.
const std::string kRestore = "\x1B\x45\x00\x1D\x21\x00\x1B\x2D\x00"_b;
// The 2 is the width StartAfresh configures, so rows that use this hold only until another width
// is set.
const std::string kWidth2 = "\x1D\x77\x02"_b; // each barcode brings its module width

// The order of rows is part of the expectations. Plain text comes first, while table 0 is still
// the remembered one, and the barcode setups come last, because they change the width that kWidth2
// stands for. The last formatted row leaves table 2 behind and the last setup leaves width 6. Some
// literals are split after a length byte: in "\x0B" "A123" the hex escape would otherwise swallow
// the A and the digits after it.
std::vector<ByteCase> EveryOperation() {
    return {
        // Text: UTF-8 into the chosen table, which text above 0x7F selects itself; formatted
        // text restores normal print.
        {"plain text", [] { return Vaskor_EnviaBuffer("Ol\xC3\xA1\r\n"); },
         "\x1C\x2E\x1B\x74\x00Ol\xA0\r\n"_b},
        {"plain ASCII text", [] { return Vaskor_EnviaBuffer("Ola\r\n"); }, "Ola\r\n"},
        {"sized block with NULs", [] { return Vaskor_EnviaBufferTam("a\0b\xFF", 4); },
         "a\0b\xFF"_b},
        {"formatted PC860, all attributes",
         [] { return Vaskor_EnviaBufferFormatado("A\xC3\xA7\xC3\xA3o", 3, 0, 1, 1, 1); },
         "\x1C\x2E\x1B\x74\x03\x1B\x2D\x01\x1D\x21\x10\x1B\x45\x01"
         "A\x87\x84o"_b +
             kRestore},
        {"formatted PC437, no attribute",
         [] { return Vaskor_EnviaBufferFormatado("x", 0, 0, 0, 0, 0); },
         "\x1C\x2E\x1B\x74\x00\x1B\x2D\x00\x1D\x21\x00\x1B\x45\x00x"_b + kRestore},
        {"empty formatted text", [] { return Vaskor_EnviaBufferFormatado("", 2, 0, 0, 0, 1); },
         "\x1C\x2E\x1B\x74\x02\x1B\x2D\x00\x1D\x21\x00\x1B\x45\x01"_b + kRestore},
        {"bold", [] { return Vaskor_ImprimeNegrito("x"); }, "\x1B\x45\x01x\x1B\x45\x00"_b},
        {"expanded", [] { return Vaskor_ImprimeExpandido("x"); }, "\x1D\x21\x10x\x1D\x21\x00"_b},
        // Cutter feeds to the blade first; the drawer pulse is always five bytes.
        {"full cut", [] { return Vaskor_AcionaGuilhotina(1); }, "\x1D\x56\x41\x00"_b},
        {"partial cut by mode", [] { return Vaskor_AcionaGuilhotina(0); }, "\x1D\x56\x42\x00"_b},
        {"partial cut", [] { return Vaskor_AcionaGuilhotinaParcial(); }, "\x1D\x56\x42\x00"_b},
        {"drawer", [] { return Vaskor_AcionaGaveta(); }, "\x1B\x70\x00\x19\xFA"_b},
        // Barcodes: GS k function B, length-prefixed, after the module width.
        {"CODABAR", [] { return Vaskor_ImprimeCodigoBarrasCODABAR("A123456789D"); },
         kWidth2 + "\x1D\x6B\x47\x0B"
                   "A123456789D"_b},
        {"CODE128 with selector", [] { return Vaskor_ImprimeCodigoBarrasCODE128("{BQuelbarn"); },
         kWidth2 + "\x1D\x6B\x49\x0A{BQuelbarn"_b},
        {"CODE128 set C packed", [] { return Vaskor_ImprimeCodigoBarrasCODE128("{C0123"); },
         kWidth2 + "\x1D\x6B\x49\x04\x7B\x43\x01\x17"_b},
        {"CODE128 digits get set C", [] { return Vaskor_ImprimeCodigoBarrasCODE128("0123"); },
         kWidth2 + "\x1D\x6B\x49\x04\x7B\x43\x01\x17"_b},
        {"CODE128 text gets set B", [] { return Vaskor_ImprimeCodigoBarrasCODE128("a{1"); },
         kWidth2 + "\x1D\x6B\x49\x06{Ba{{1"_b},
        {"CODE39", [] { return Vaskor_ImprimeCodigoBarrasCODE39("1234567890"); },
         kWidth2 + "\x1D\x6B\x45\x0A"
                   "1234567890"_b},
        {"CODE93", [] { return Vaskor_ImprimeCodigoBarrasCODE93("1234567890"); },
         kWidth2 + "\x1D\x6B\x48\x0A"
                   "1234567890"_b},
        {"EAN13", [] { return Vaskor_ImprimeCodigoBarrasEAN13("789123456789"); },
         kWidth2 + "\x1D\x6B\x43\x0C"
                   "789123456789"_b},
        {"EAN13 with check digit", [] { return Vaskor_ImprimeCodigoBarrasEAN13("7891234567895"); },
         kWidth2 + "\x1D\x6B\x43\x0D"
                   "7891234567895"_b},
        {"EAN8", [] { return Vaskor_ImprimeCodigoBarrasEAN8("1234567"); },
         kWidth2 + "\x1D\x6B\x44\x07"
                   "1234567"_b},
        {"ITF", [] { return Vaskor_ImprimeCodigoBarrasITF("1234567890"); },
         kWidth2 + "\x1D\x6B\x46\x0A"
                   "1234567890"_b},
        {"UPC-A", [] { return Vaskor_ImprimeCodigoBarrasUPCA("12345678901"); },
         kWidth2 + "\x1D\x6B\x41\x0B"
                   "12345678901"_b},
        {"UPC-E sent in its UPC-A form", [] { return Vaskor_ImprimeCodigoBarrasUPCE("123456"); },
         kWidth2 + "\x1D\x6B\x42\x0C"
                   "012345000065"_b},
        {"QR Code", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(49, 4, "abc"); },
         "\x1D\x28\x6B\x04\x00\x31\x41\x32\x00"
         "\x1D\x28\x6B\x03\x00\x31\x43\x04"
         "\x1D\x28\x6B\x03\x00\x31\x45\x31"
         "\x1D\x28\x6B\x06\x00\x31\x50\x30"
         "abc"
         "\x1D\x28\x6B\x03\x00\x31\x51\x30"_b},
        // Barcode setup, with values out of range brought to the nearest valid one.
        {"barcode setup", [] { return Vaskor_ConfiguraCodigoBarras(80, 3, 2, 1, 0); },
         "\x1D\x68\x50\x1D\x77\x03\x1D\x48\x02\x1D\x66\x01"_b},
        {"barcode setup clamped", [] { return Vaskor_ConfiguraCodigoBarras(0, 1, 9, -4, 7); },
         "\x1D\x68\x01\x1D\x77\x02\x1D\x48\x03\x1D\x66\x00"_b},
        {"barcode setup upper bounds", [] { return Vaskor_ConfiguraCodigoBarras(999, 9, 3, 5, 0); },
         "\x1D\x68\xFF\x1D\x77\x06\x1D\x48\x03\x1D\x66\x01"_b},
    };
}

// All rows run on one fixture without a reset between them, so the table and the width one row
// leaves are what the next one meets.
TEST_F(EntryPoints, EveryOperationSendsExactlyItsBytes) {
    for (const ByteCase& c : EveryOperation()) {
        // Calls append to the file; removing it leaves only the bytes of this row.
        std::remove(capture_.c_str());
        EXPECT_EQ(c.call(), 1) << c.name << ": " << LastReply();
        // The whole capture is compared, so an extra byte fails as much as a missing one. CODE128
        // "0123", for example, must give the width, then length 4, "{C" and the pairs 01 and 23
        // packed as 0x01 and 0x17.
        EXPECT_EQ(Captured(), c.bytes) << c.name;
    }
}

// The epson profile is what the library sends without a profile: chosen in any case,
// adjusted by an empty section, every entry point sends the very same bytes, a picture and
// the fiscal receipts included.
TEST_F(EntryPoints, TheEpsonProfileSendsTheBytesOfNoProfile) {
    const std::string logo = folder_.File("logo.png");
    // Black where x + y divides by 3 and white elsewhere, so the dots change along both axes and a
    // shifted or transposed picture gives other bytes.
    WriteFile(logo, PngBytes(RgbaPng(40, 20, [](int x, int y) {
                  const uint8_t ink = (x + y) % 3 == 0 ? 0 : 255;
                  return std::array<uint8_t, 4>{ink, ink, ink, 255};
              })));
    // The directory macro has to expand to a string literal, since it is joined to the file name
    // at compile time.
    const std::string sat = SAT_EXAMPLES_DIR "/venda-31-itens-teste.xml";
    const std::string nfce = NFCE_EXAMPLES_DIR "/contingencia.xml";
    std::vector<ByteCase> cases = EveryOperation();
    // The braces at the end leave bytes empty: the picture and the receipts are compared with what
    // the library itself sends without a profile, not with bytes written here.
    cases.push_back({"picture", [&] { return Vaskor_ImprimeImagem(logo.c_str(), 0); }, {}});
    cases.push_back({"SAT", [&] { return Vaskor_ImprimeCupomSATCompleto(sat.c_str()); }, {}});
    cases.push_back(
        {"SAT summary", [&] { return Vaskor_ImprimeCupomSATResumido(sat.c_str()); }, {}});
    cases.push_back({"NFC-e", [&] { return Vaskor_ImprimeDanfeNFCeCompleto(nfce.c_str()); }, {}});
    cases.push_back(
        {"NFC-e summary", [&] { return Vaskor_ImprimeDanfeNFCeResumido(nfce.c_str()); }, {}});
    // First pass, with the settings of SetUp that name no profile. It goes by reference because it
    // stores the recorded bytes in each case.
    for (ByteCase& c : cases) {
        std::remove(capture_.c_str());
        // ASSERT, because the bytes of a failed call would be a useless reference for the second
        // pass.
        ASSERT_EQ(c.call(), 1) << c.name << ": " << LastReply();
        // Rows with written bytes must still match them; only those left empty accept whatever was
        // captured, which then becomes their expectation.
        ASSERT_TRUE(c.bytes.empty() || Captured() == c.bytes) << c.name;
        c.bytes = Captured();
    }
    // The second settings text writes the profile name in two different cases and gives it a
    // section that holds only a comment, so it covers both the lookup and an adjustment that
    // changes nothing.
    for (const char* profile :
         {"[Impressora]\nPerfil=epson\n",
          "[Impressora]\nPerfil=EPSON\n[Perfil:Epson]\n; nothing to adjust\n"}) {
        // The order matters: the new settings must be in place before StartAfresh calls the
        // library. The reset itself is needed because the previous pass ended with table 2 and
        // width 6, and the plain text and barcode rows expect table 0 and width 2.
        UseFile(capture_, profile);
        StartAfresh();
        for (const ByteCase& c : cases) {
            std::remove(capture_.c_str());
            EXPECT_EQ(c.call(), 1) << c.name << ": " << LastReply();
            EXPECT_EQ(Captured(), c.bytes) << profile << c.name;
        }
    }
}

// What differs between families follows the profile: the table's number, the drawer's pin
// and pulse, the cut, and a QR Code drawn by the library where the printer has no GS ( k.
TEST_F(EntryPoints, TheBytesThatDifferFollowTheProfile) {
    // Each row pairs settings with one call, its full bytes and a part of the reply.
    // GavetaLigado=100 becomes 0x32, which is 50, as the pulse is counted in units of 2 ms; pin 5
    // becomes 0x01, and the off time 0xFA stays. PC850 goes out as table 1 for wincor instead of
    // 2, while the character keeps its code 0xC6. Without a cutter, the cut turns into a feed of
    // four lines.
    const struct {
        const char* name;
        std::string settings;
        std::function<int32_t()> call;
        std::string bytes;
        std::string reply;
    } cases[] = {
        {"PC850 as wincor numbers it", "[Impressora]\nPerfil=wincor\n",
         [] { return Vaskor_EnviaBufferFormatado("\xC3\xA3", 2, 0, 0, 0, 0); },
         "\x1C\x2E\x1B\x74\x01\x1B\x2D\x00\x1D\x21\x00\x1B\x45\x00\xC6"_b + kRestore,
         "Texto formatado enviado"},
        {"drawer on pin 5 for 100 ms", "[Impressora]\nGavetaPino=5\nGavetaLigado=100\n",
         [] { return Vaskor_AcionaGaveta(); }, "\x1B\x70\x01\x32\xFA"_b, "Pulso de abertura"},
        {"no cutter", "[Impressora]\nPerfil=generico58\n",
         [] { return Vaskor_AcionaGuilhotina(1); }, "\x1B\x64\x04"_b,
         "Perfil generico58 sem guilhotina: avanco para destacar o papel"},
        {"a partial cut only", "[Impressora]\nCorte=parcial\n",
         [] { return Vaskor_AcionaGuilhotina(1); }, "\x1D\x56\x42\x00"_b,
         "Corte parcial (o unico do perfil epson)"},
        {"a full cut only", "[Impressora]\nPerfil=loja\n[Perfil:loja]\nCorte=total\n",
         [] { return Vaskor_AcionaGuilhotinaParcial(); }, "\x1D\x56\x41\x00"_b,
         "Corte total (o unico do perfil loja)"},
    };
    // No reset between rows is needed: the one that prints text selects its own table, and the
    // cutter and drawer rows use neither table nor barcode width.
    for (const auto& c : cases) {
        std::remove(capture_.c_str());
        UseFile(capture_, c.settings);
        EXPECT_EQ(c.call(), 1) << c.name << ": " << LastReply();
        EXPECT_EQ(Captured(), c.bytes) << c.name;
        EXPECT_NE(LastReply().find(c.reply), std::string::npos) << c.name << ": " << LastReply();
    }
    std::remove(capture_.c_str());
    UseFile(capture_, "[Impressora]\nPerfil=wincor\n");
    ASSERT_EQ(Vaskor_ImprimeCodigoBarrasQRCODE(49, 4, "abc"), 1) << LastReply();
    // Only the commands are looked for, not the dots of the drawing. The missing GS ( k alone
    // would also hold for an empty capture, so the next line asks for the image command as well.
    EXPECT_EQ(Captured().find("\x1D(k"_b), std::string::npos);
    EXPECT_NE(Captured().find("\x1D(L"_b), std::string::npos) << "its image command, GS ( L";
}

// An unknown profile, a value a key does not take, a profile section with nonsense: every
// call that prints gives -1, a reply that names what is allowed, and sends nothing; the
// status queries go on as before.
TEST_F(EntryPoints, AProfileThatCannotBeUsedSendsNothing) {
    const std::string sat = SAT_EXAMPLES_DIR "/venda-31-itens-teste.xml";
    const std::string nfce = NFCE_EXAMPLES_DIR "/autorizada.xml";
    // Settings with the complete reply they must cause: an unknown profile name, a wrong value in
    // [Impressora] and a wrong value in a profile's own section.
    const std::pair<std::string, std::string> profiles[] = {
        {"[Impressora]\nPerfil=bematech\n",
         "Perfil 'bematech' de [Impressora] desconhecido; use epson, epson512, wincor, "
         "generico58 ou impacto, ou crie a secao [Perfil:bematech]; nada foi enviado"},
        {"[Impressora]\nQRCode=talvez\n",
         "QRCode='talvez' de [Impressora] invalido; use nativo ou imagem; nada foi enviado"},
        {"[Impressora]\nPerfil=loja\n[Perfil:loja]\nTabelaPC850=dois\n",
         "TabelaPC850='dois' de [Perfil:loja] invalido; use de 0 a 255, ou vazio sem a tabela; "
         "nada foi enviado"},
    };
    // The profile has to be judged before anything else about the call. The logo.png named here is
    // not created in this test, and one row hands the NFC-e to a SAT entry point; both must still
    // give the reply about the profile, not one about the file.
    const std::function<int32_t()> calls[] = {
        [] { return Vaskor_EnviaBuffer("x"); },
        [] { return Vaskor_EnviaBufferTam("x", 1); },
        [] { return Vaskor_EnviaBufferFormatado("x", 2, 0, 0, 0, 0); },
        [] { return Vaskor_ImprimeNegrito("x"); },
        [] { return Vaskor_ImprimeExpandido("x"); },
        [] { return Vaskor_AcionaGuilhotina(1); },
        [] { return Vaskor_AcionaGuilhotinaParcial(); },
        [] { return Vaskor_AcionaGaveta(); },
        [] { return Vaskor_ConfiguraCodigoBarras(80, 2, 0, 0, 0); },
        [] { return Vaskor_ImprimeCodigoBarrasEAN8("1234567"); },
        [] { return Vaskor_ImprimeCodigoBarrasQRCODE(49, 4, "abc"); },
        [&] { return Vaskor_ImprimeImagem(folder_.File("logo.png").c_str(), 0); },
        [&] { return Vaskor_ImprimeCupomSATCompleto(sat.c_str()); },
        [&] { return Vaskor_ImprimeCupomSATResumido(sat.c_str()); },
        [&] { return Vaskor_ImprimeCupomSATCompleto(nfce.c_str()); },
        [&] { return Vaskor_ImprimeDanfeNFCeCompleto(nfce.c_str()); },
        [&] { return Vaskor_ImprimeDanfeNFCeResumido(nfce.c_str()); },
    };
    for (const auto& [settings, reply] : profiles) {
        UseFile(capture_, settings);
        // These rows have no names, so the index is what identifies a failing call.
        for (std::size_t i = 0; i < std::size(calls); ++i) {
            EXPECT_EQ(calls[i](), -1) << settings << i;
            EXPECT_EQ(LastReply(), reply) << i;
        }
        // The reason must be the one a capture file gives under good settings, which shows that
        // the bad profile does not get in the way of a query.
        EXPECT_EQ(Vaskor_VerificaOnLine(), 0);
        EXPECT_NE(LastReply().find("nao le o estado"), std::string::npos) << LastReply();
    }
    // The capture is not removed inside the loops, so this one check covers all 51 calls, 17 for
    // each of the three settings.
    EXPECT_EQ(Captured(), "");
}

// A printer that does not answer status queries: each one answers at once, 0, with a reply
// that says why.
TEST_F(EntryPoints, APrinterWithoutStatusIsNotAsked) {
    // Status=nao has to be decided before the port is used: an attempt to reach this address would
    // give another reply, and a long wait for an answer would break the one second limit below.
    ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=tcp://127.0.0.1:9\n[Impressora]\n"
               "Status=nao\nTempoResposta=60000\n");
    // The four queries share one signature, so the list decays to a single function pointer type
    // and one loop serves them all.
    for (auto query : {Vaskor_VerificaOnLine, Vaskor_VerificaFimPapel, Vaskor_VerificaPoucoPapel,
                       Vaskor_VerificaEstadoGaveta}) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(query(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        // The reply names the epson profile although the settings choose none, as that is the
        // default.
        EXPECT_EQ(LastReply(), "COM1 (tcp://127.0.0.1:9): a impressora do perfil epson nao "
                               "informa o estado (Status=nao)");
    }
}

// Table 2 is chosen by a formatted call, and later calls that take no table argument must convert
// their text with it.
TEST_F(EntryPoints, PlainTextUsesTheTableLastSelected) {
    ASSERT_EQ(Vaskor_EnviaBufferFormatado("", 2, 0, 0, 0, 0), 1);
    // Drops the bytes of the selecting call, so the selection seen below can only come from the
    // two texts.
    std::remove(capture_.c_str());
    Vaskor_EnviaBuffer("\xC3\xA3");    // ã
    Vaskor_ImprimeNegrito("\xC3\xA3"); // the other texts follow the table too
    // The character is 0xC6 in table 2. Each text brings its own selection, and the bold one sends
    // it before the attribute is switched on.
    EXPECT_EQ(Captured(), "\x1C\x2E\x1B\x74\x02\xC6"
                          "\x1C\x2E\x1B\x74\x02\x1B\x45\x01\xC6\x1B\x45\x00"_b);
}

// The printer's table may have been changed by anything in between (a fiscal receipt,
// another program, a power cycle): text with bytes above 0x7F brings its own.
TEST_F(EntryPoints, TextCarriesItsCodeTableWhenItNeedsOne) {
    // Makes table 3 the one the library remembers; its bytes are then discarded.
    ASSERT_EQ(Vaskor_EnviaBufferFormatado("x", 3, 0, 0, 0, 0), 1);
    std::remove(capture_.c_str());
    // A sized block passes through as it is and the library does not learn from it. The printer is
    // now on table 2 while the library still remembers 3, the disagreement this test is about.
    Vaskor_EnviaBufferTam("\x1B\x74\x02", 3); // the printer now holds PC850
    Vaskor_EnviaBuffer("\xC3\x83");           // Ã
    Vaskor_EnviaBuffer("ok\r\n");             // nothing above 0x7F: nothing to select
    // Read in order: the three raw bytes, then the selection of table 3 with 0x8E for the accented
    // letter, then the ASCII text with no selection before it.
    EXPECT_EQ(Captured(), "\x1B\x74\x02\x1C\x2E\x1B\x74\x03\x8Eok\r\n"_b);
}

TEST_F(EntryPoints, SymbolsWiderThanThePaperAreRefused) {
    // Laid out like the text of a fiscal QR Code: 44 + 16 + 4 + 1 + 11 + 1 + 344 = 421 bytes.
    const std::string qrSample =
        std::string(44, '3') + "|20240101120000|6.05|12345678901|" + std::string(342, 'A') + "==";
    // The length decides the size of the symbol. At the highest correction level 421 bytes need
    // 105 modules a side, which makes 630 dots at module 6 and 525 at module 5, against the 576 of
    // the paper. Another length could move that limit and the advice checked below.
    ASSERT_EQ(qrSample.size(), 421u);
    EXPECT_EQ(Vaskor_ImprimeCodigoBarrasQRCODE(51, 6, qrSample.c_str()), -1);
    EXPECT_NE(LastReply().find("use modulo ate 5"), std::string::npos) << LastReply();
    EXPECT_EQ(Vaskor_ImprimeCodigoBarrasQRCODE(51, 5, qrSample.c_str()), 1) << LastReply();
    // Width 6 is remembered and applies to every barcode below, also after the settings file is
    // rewritten.
    Vaskor_ConfiguraCodigoBarras(80, 6, 0, 0, 0);
    std::remove(capture_.c_str());
    EXPECT_EQ(Vaskor_ImprimeCodigoBarrasITF("1234567890"), -1); // 99 modules: 594 dots
    EXPECT_NE(LastReply().find("use largura ate 5"), std::string::npos) << LastReply();
    // 95 modules at width 6 come just under 576 dots, so the refusal above depends on the symbol
    // and not on the width alone.
    EXPECT_EQ(Vaskor_ImprimeCodigoBarrasEAN13("789123456789"), 1) << LastReply(); // 570 dots
    ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:" + capture_ +
               "\n[Impressora]\nColunas=32\n");
    // The same barcode that has just printed is now too wide: 95 modules take 475 dots at width 5
    // and 380 at width 4, so 4 is the widest to advise.
    EXPECT_EQ(Vaskor_ImprimeCodigoBarrasEAN13("789123456789"), -1); // 58 mm: 384 dots
    EXPECT_NE(LastReply().find("use largura ate 4"), std::string::npos) << LastReply();
    // A hundred digits pack into 50 pairs; with start, check and stop that is 585 modules, or 1170
    // dots even at the smallest width. No width can be advised, so the reply has to say so.
    EXPECT_EQ(Vaskor_ImprimeCodigoBarrasCODE128(std::string(100, '7').c_str()), -1);
    EXPECT_NE(LastReply().find("nem na largura 2"), std::string::npos) << LastReply();
}

TEST_F(EntryPoints, SuccessNamesWhatWasSentAndWhere) {
    Vaskor_AcionaGaveta();
    EXPECT_EQ(LastReply(),
              "Pulso de abertura da gaveta enviado para COM1 (arquivo:" + capture_ + ")");
    // A value brought into range is still a success, but the reply must tell the caller what was
    // changed.
    Vaskor_ConfiguraCodigoBarras(80, 1, 1, 0, 0);
    EXPECT_NE(LastReply().find("largura 1 ajustada para 2"), std::string::npos) << LastReply();
    const std::string logo = folder_.File("logo.png");
    // The left half is opaque black and the right half is black but fully transparent, so the
    // right half stays blank only if the alpha channel is respected.
    WriteFile(logo, PngBytes(RgbaPng(16, 8, [](int x, int) {
                  return std::array<uint8_t, 4>{0, 0, 0, uint8_t(x < 8 ? 255 : 0)};
              })));
    std::remove(capture_.c_str());
    // Asking for 32 dots doubles the 16 x 8 picture, and the height follows to 16.
    EXPECT_EQ(Vaskor_ImprimeImagem(logo.c_str(), 32), 1);
    EXPECT_EQ(LastReply(),
              "Arquivo de imagem logo.png (32 x 16 pontos) enviado para COM1 (arquivo:" + capture_ +
                  ")");
    const std::optional<RasterBands> printed = ReadRasterBands(Captured());
    // ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->dots.height, 16);
    // The picture is centred on 576 dots: (576 - 32) / 2 = 272. Its black half covers columns 272
    // to 287 and rows 0 to 15, so opposite corners must be dark, while 288 falls in the
    // transparent half and 271 lies outside the picture.
    EXPECT_TRUE(printed->dots.At(272, 0) && printed->dots.At(287, 15));
    EXPECT_FALSE(printed->dots.At(288, 0) || printed->dots.At(271, 0));
}

// Saved as "Unicode" by Notepad, the settings file is read as it says; one with lines that no
// reader sees prints all the same, and the reply says which were passed over.
TEST_F(EntryPoints, ASettingsFileInUnicodeIsReadAndIgnoredLinesAreNamed) {
    // Widens the path one byte at a time, which is right only while the temporary path is plain
    // ASCII.
    const std::u16string capture(capture_.begin(), capture_.end());
    ini_.Write(
        Utf16Bytes(u"[Sistema]\r\nPorta=COM1\r\n[Portas]\r\nCOM1=arquivo:" + capture + u"\r\n"));
    EXPECT_EQ(Vaskor_AcionaGaveta(), 1) << LastReply();
    EXPECT_EQ(Captured(), "\x1B\x70\x00\x19\xFA"_b);
    UseFile(capture_, "[Impressora]\nColunas=42\n[Portas]\nCOM1=/dev/ttyUSB0\nsem valor\n");
    EXPECT_EQ(Vaskor_AcionaGaveta(), 1);
    EXPECT_EQ(LastReply(), "Pulso de abertura da gaveta enviado para COM1 (arquivo:" + capture_ +
                               "); VASKOR.INI: 3 linhas ignoradas (linha 7: secao repetida)");
}

struct BadInput {
    const char* name;
    std::function<int32_t()> call;
    std::string reply; // a part of the reply text
};

TEST_F(EntryPoints, BadInputIsRefusedWithItsReasonAndNothingSent) {
    // One byte more than a QR Code holds at correction L, the level that 48 selects, so it sits
    // exactly on the wrong side of the limit.
    const std::string tooLongForQr(2954, 'a');
    // A row gives the call and a fragment its reply must contain. The x.png of the width row is
    // not created, so the width has to be judged before the file is looked for. The last row has
    // an empty fragment, which is found in any text; for it only the general checks of the loop
    // count.
    const std::vector<BadInput> cases = {
        {"null text", [] { return Vaskor_EnviaBuffer(nullptr); }, "texto e nulo"},
        {"null block", [] { return Vaskor_EnviaBufferTam(nullptr, 3); }, "dados e nulo"},
        {"negative size", [] { return Vaskor_EnviaBufferTam("abc", -1); }, "Tamanho -1 invalido"},
        {"null formatted", [] { return Vaskor_EnviaBufferFormatado(nullptr, 0, 0, 0, 0, 0); },
         "texto e nulo"},
        {"code table 1", [] { return Vaskor_EnviaBufferFormatado("x", 1, 0, 0, 0, 0); },
         "Tabela de caracteres 1 invalida"},
        {"underline 2", [] { return Vaskor_EnviaBufferFormatado("x", 0, 0, 2, 0, 0); },
         "Sublinhado deve ser 0 ou 1; recebeu 2"},
        {"expanded -1", [] { return Vaskor_EnviaBufferFormatado("x", 0, 0, 0, -1, 0); },
         "Expandido deve ser 0 ou 1"},
        {"bold 7", [] { return Vaskor_EnviaBufferFormatado("x", 0, 0, 0, 0, 7); },
         "Negrito deve ser 0 ou 1"},
        {"null bold", [] { return Vaskor_ImprimeNegrito(nullptr); }, "texto e nulo"},
        {"null expanded", [] { return Vaskor_ImprimeExpandido(nullptr); }, "texto e nulo"},
        {"cut mode 2", [] { return Vaskor_AcionaGuilhotina(2); }, "Modo de corte 2 invalido"},
        {"null barcode", [] { return Vaskor_ImprimeCodigoBarrasEAN13(nullptr); }, "dados e nulo"},
        {"empty barcode", [] { return Vaskor_ImprimeCodigoBarrasCODE39(""); }, "CODE39 sem dados"},
        {"lower case in CODE39", [] { return Vaskor_ImprimeCodigoBarrasCODE39("AbC"); },
         "Caractere 'b' na posicao 2 nao e permitido em CODE39"},
        {"wrong EAN13 check digit", [] { return Vaskor_ImprimeCodigoBarrasEAN13("7891234567890"); },
         "Digito verificador de EAN13 errado: 0; o certo e 5"},
        {"letter in EAN8", [] { return Vaskor_ImprimeCodigoBarrasEAN8("12a4567"); },
         "Caractere 'a' na posicao 3"},
        {"odd ITF", [] { return Vaskor_ImprimeCodigoBarrasITF("123"); }, "quantidade par"},
        {"UPC-A too short", [] { return Vaskor_ImprimeCodigoBarrasUPCA("123"); },
         "UPC-A precisa de 11 ou 12 digitos; recebeu 3"},
        {"UPC-E number system 1", [] { return Vaskor_ImprimeCodigoBarrasUPCE("1234565"); },
         "sistema de numeracao 0"},
        {"UPC-E not compressible", [] { return Vaskor_ImprimeCodigoBarrasUPCE("012345678905"); },
         "nao pode ser escrito como UPC-E"},
        {"CODABAR without start", [] { return Vaskor_ImprimeCodigoBarrasCODABAR("123D"); },
         "comecar e terminar com A, B, C ou D"},
        {"CODE93 beyond ASCII", [] { return Vaskor_ImprimeCodigoBarrasCODE93("ab\xC3\xA7"); },
         "Caractere de codigo 195 na posicao 3"},
        {"CODE128 odd set C", [] { return Vaskor_ImprimeCodigoBarrasCODE128("{C123"); },
         "pares de digitos"},
        {"QR level 52", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(52, 3, "x"); },
         "Correcao de erro do QR Code deve ser de 48 a 51; recebeu 52"},
        {"QR module 17", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(48, 17, "x"); },
         "modulo do QR Code deve ser de 1 a 16; recebeu 17"},
        {"QR empty", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(48, 3, ""); },
         "QR Code sem dados"},
        {"QR null", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(48, 3, nullptr); },
         "dados e nulo"},
        {"QR over capacity",
         [&] { return Vaskor_ImprimeCodigoBarrasQRCODE(48, 3, tooLongForQr.c_str()); },
         "correcao L aceita ate 2953 bytes; recebeu 2954"},
        {"SAT null path", [] { return Vaskor_ImprimeCupomSATCompleto(nullptr); }, "caminho e nulo"},
        {"image null path", [] { return Vaskor_ImprimeImagem(nullptr, 0); }, "caminho e nulo"},
        {"image missing",
         [&] { return Vaskor_ImprimeImagem(folder_.File("nao-existe.png").c_str(), 0); },
         "Arquivo de imagem nao-existe.png nao encontrado; nada foi enviado"},
        {"image width", [&] { return Vaskor_ImprimeImagem(folder_.File("x.png").c_str(), -2); },
         "Largura -2 invalida"},
        {"SAT missing file",
         [&] { return Vaskor_ImprimeCupomSATResumido(folder_.File("nao-existe.xml").c_str()); },
         ""},
    };
    for (const BadInput& c : cases) {
        EXPECT_EQ(c.call(), -1) << c.name;
        const std::string reply = LastReply();
        EXPECT_NE(reply.find(c.reply), std::string::npos) << c.name << ": " << reply;
        EXPECT_FALSE(reply.empty()) << c.name;
        // Replies to these inputs must be printable ASCII even when the input is not. That is why
        // the CODE93 row expects the offending byte by its number, 195, instead of the byte
        // itself.
        EXPECT_TRUE(std::ranges::all_of(reply, [](char ch) { return ch >= 0x20 && ch < 0x7F; }))
            << c.name << ": " << reply;
        // The capture is left alone between rows, so a byte sent by one case makes this fail from
        // that case onward.
        EXPECT_EQ(Captured(), "") << c.name;
    }
}

// A port that cannot be reached gives 0; settings that name no usable port give -1, as
// nothing was sent.
TEST_F(EntryPoints, UnreachablePortsGiveZeroAndWrongSettingsMinusOne) {
    struct Case {
        std::string content;
        int32_t result;
        std::string reason;
    };
    // The split is between settings that are wrong as written, which give -1, and a well-formed
    // port that fails when it is opened, which gives 0 with the system's own reason. A folder
    // given as a device is of the second kind, a network port of 99999 of the first.
    const std::vector<Case> cases = {
        {"[Sistema]\nPorta=LPT1\n", -1, "A porta 'LPT1' nao existe"},
        {"[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" + folder_.File("sem-dispositivo") + "\n", 0,
         "No such file or directory"},
        {"[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" + folder_.Path().string() + "\n", 0,
         "Is a directory"},
        {"[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:" + folder_.File("falta/papel.bin") + "\n",
         0, "No such file or directory"},
        {"[Sistema]\nPorta=COM1\n[Portas]\nCOM1=tcp://127.0.0.1:99999\n", -1,
         "Endereco de rede invalido"},
        {"[Sistema]\nPorta=COM1\n[Portas]\nCOM1=lp0\n", -1, "Porta invalida"},
    };
    for (const Case& c : cases) {
        ini_.Write(c.content);
        EXPECT_EQ(Vaskor_AcionaGaveta(), c.result) << c.content;
        EXPECT_NE(LastReply().find(c.reason), std::string::npos) << c.content << LastReply();
        // Ties the closing words to the result in both directions: they must be there with -1 and
        // absent with 0.
        EXPECT_EQ(LastReply().ends_with("; nada foi enviado"), c.result == -1) << LastReply();
        // A status query gives 0 for both kinds of failure; it does not use -1 for wrong settings
        // as the drawer call does.
        EXPECT_EQ(Vaskor_VerificaOnLine(), 0) << c.content;
    }
}

TEST_F(EntryPoints, ARegularFileIsNotTakenForADevice) {
    const std::string file = folder_.File("impressora");
    // The first call goes through the arquivo: form and leaves a real file holding "x". The same
    // path without the prefix is then meant as a device and must be refused.
    UseFile(file);
    Vaskor_EnviaBuffer("x");
    ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" + file + "\n");
    EXPECT_EQ(Vaskor_EnviaBuffer("yy"), -1);
    EXPECT_NE(LastReply().find("nao e um dispositivo"), std::string::npos) << LastReply();
    // Shows that the refused call neither appended to the file nor truncated it.
    EXPECT_EQ(ReadFile(file), "x");
}

TEST_F(EntryPoints, ACharacterDeviceThatIsNotATerminalIsWrittenAsIs) {
    ini_.Write("[Sistema]\nPorta=COM2\n[Portas]\nCOM2=/dev/null\n");
    // The device is not a terminal, so opening it must not fail for want of serial settings.
    EXPECT_EQ(Vaskor_AcionaGaveta(), 1) << LastReply();
    EXPECT_EQ(Vaskor_VerificaFimPapel(), 0); // a device that never answers
    EXPECT_NE(LastReply().find("nao devolve respostas"), std::string::npos) << LastReply();
}

// A ReceiptLine document prints whole, with what the settings leave out noted, or not at
// all, with its line and reason.
TEST_F(EntryPoints, AReceiptLineDocumentPrintsWholeOrNothing) {
    const std::string port = "COM1 (arquivo:" + capture_ + ")";
    // The doubled backslashes hand the library the escapes as text, to be decoded by the
    // document's own rules into a drawer pulse. With commands not enabled the pulse is left out,
    // the rest prints, and the result is still 1.
    EXPECT_EQ(Vaskor_ImprimeReceiptLine("\"Total\" | R$ 10,00\n{x:\\x1bp\\x00\\x19\\xfa}\n="), 1);
    EXPECT_EQ(LastReply(), "Documento ReceiptLine enviado para " + port +
                               "; command nao enviado (ReceiptLineComandos)");
    const std::string printed = Captured();
    EXPECT_NE(printed.find("R$ 10,00"), std::string::npos);
    // The _b matters: the sequence has a NUL in the middle, and a plain literal would search for
    // its first two bytes only.
    EXPECT_EQ(printed.find("\x1bp\x00\x19\xfa"_b), std::string::npos);

    UseFile(capture_, "[Impressora]\nReceiptLineComandos=sim\n");
    std::remove(capture_.c_str());
    EXPECT_EQ(Vaskor_ImprimeReceiptLine("{x:\\x1bp\\x00\\x19\\xfa}"), 1) << LastReply();
    EXPECT_NE(Captured().find("\x1bp\x00\x19\xfa"_b), std::string::npos);

    // Cleared before the refused documents, so the empty capture expected at the end speaks for
    // all three of them.
    std::remove(capture_.c_str());
    // The first line is valid and the second is not. The document has to be checked through before
    // anything is sent, or "ok" would already be on the paper.
    EXPECT_EQ(Vaskor_ImprimeReceiptLine("ok\n{align:top}"), -1);
    EXPECT_EQ(LastReply(), "ReceiptLine linha 2: align 'top' invalido (left, center ou right); "
                           "nada foi enviado");
    EXPECT_EQ(Vaskor_ImprimeReceiptLine("{c:ABC;o:ean}"), -1);
    EXPECT_TRUE(LastReply().starts_with("ReceiptLine linha 1: ")) << LastReply();
    EXPECT_EQ(Vaskor_ImprimeReceiptLine(nullptr), -1);
    EXPECT_EQ(LastReply(), "O argumento documento e nulo; nada foi enviado");
    EXPECT_EQ(Captured(), "");
}

TEST_F(EntryPoints, ACaptureFileCannotAnswerStatus) {
    for (auto query : {Vaskor_VerificaOnLine, Vaskor_VerificaFimPapel, Vaskor_VerificaPoucoPapel,
                       Vaskor_VerificaEstadoGaveta}) {
        EXPECT_EQ(query(), 0);
        EXPECT_NE(LastReply().find("nao le o estado"), std::string::npos) << LastReply();
    }
    // Not even the bytes of a query may reach the file, as they would end up in the captured
    // receipt.
    EXPECT_EQ(Captured(), "");
}

// The settings file changes between two calls of the same process. The second text must go to the
// new file and the first file must keep only "a", so the library cannot hold on to the port it
// used before.
TEST_F(EntryPoints, AChangeInTheSettingsFileTakesEffectAtTheNextCall) {
    const std::string other = folder_.File("outro.bin");
    Vaskor_EnviaBuffer("a");
    UseFile(other);
    Vaskor_EnviaBuffer("b");
    EXPECT_EQ(Captured(), "a");
    EXPECT_EQ(ReadFile(other), "b");
}

// Every value the operator writes into VASKOR.INI, 300 bytes long: the reply shortens the
// value, never the advice after it.
TEST_F(EntryPoints, ALongValueLeavesTheAdviceWhole) {
    const std::string longName(300, 'p');
    const std::string deep = folder_.File(std::string(150, 'd'));
    // The long paths are built from two parts of 150 characters, since a file name on Linux ends
    // at 255 bytes. A single part of 300 would fail for its length and not with "No such file or
    // directory".
    std::filesystem::create_directory(deep);
    const std::string longPath = deep + "/" + std::string(150, 'p');
    const std::string regularFile = deep + "/" + std::string(150, 'f');
    WriteFile(regularFile, "");
    const std::string fifo = deep + "/" + std::string(150, 'o');
    // Nothing opens this pipe for reading. A plain blocking open for writing would wait here for a
    // reader, so the call has to come back with its advice instead.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string host(300, 'h');
    struct Case {
        std::string port;
        std::string advice;
        int32_t result = 0; // -1 where the value itself is wrong: nothing was sent
    };
    const std::string nothingSent = "; nada foi enviado";
    // Each row puts a very long value in one form of port and gives the end its reply must have.
    // The rows with -1 also end in the words for nothing sent, because there the value itself is
    // wrong.
    const std::vector<Case> cases = {
        {longPath, "(No such file or directory); verifique o cabo e a porta em VASKOR.INI"},
        {regularFile, " em VASKOR.INI" + nothingSent, -1},
        {"arquivo:" + longPath + "/papel.bin", "(No such file or directory)"},
        {"arquivo:" + fifo, "; inicie o programa que o le antes de imprimir"},
        {"tcp://" + host + ":9100", "nao foi encontrado; verifique o nome em VASKOR.INI"},
        {"tcp://" + host + ":99999", "; use tcp://HOST:PORTA" + nothingSent, -1},
        {"cups://" + host + "/recibos", "; verifique o nome em VASKOR.INI"},
        {"cups:" + std::string(300, 'q'),
         "; use cups:FILA ou cups://SERVIDOR[:PORTA]/FILA" + nothingSent, -1},
        {longName,
         "; use um dispositivo (/dev/...), tcp://HOST:PORTA, arquivo:CAMINHO ou cups:FILA" +
             nothingSent,
         -1},
    };
    for (const Case& c : cases) {
        ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" + c.port + "\n");
        EXPECT_EQ(Vaskor_AcionaGaveta(), c.result) << c.port;
        const std::string reply = LastReply();
        EXPECT_TRUE(reply.ends_with(c.advice)) << reply;
        // The ellipsis shows that the value was really shortened, so the advice was kept by giving
        // up part of the value and not because everything happened to fit.
        EXPECT_NE(reply.find("\u2026"), std::string::npos) << reply;
    }
    // The same for the name of the port itself, which is quoted when [Portas] has no such entry.
    ini_.Write("[Sistema]\nPorta=" + longName + "\n");
    EXPECT_EQ(Vaskor_AcionaGaveta(), -1);
    EXPECT_TRUE(
        LastReply().ends_with("' nao existe; defina-a em [Portas] de VASKOR.INI" + nothingSent))
        << LastReply();
}

// The reply keeps its promise of one line of 200 bytes that ends in its reason: a long file
// name gives way, control bytes of a name show as escapes, a note too long for the room is
// counted instead of cut mid-word.
TEST_F(EntryPoints, EveryReplyEndsInItsReasonWithinOneLine) {
    // 244 characters: legal as a file name, but longer than the whole reply of 200 bytes.
    const std::string longName = folder_.File(std::string(240, 'n') + ".png");
    const std::string controlName = folder_.File("logo\n\x1B[2J.png");
    // Both files must exist, and be empty, to get the reason about an empty file instead of the
    // one about a missing file.
    WriteFile(longName, "");
    WriteFile(controlName, "");
    EXPECT_EQ(Vaskor_ImprimeImagem(longName.c_str(), 0), -1);
    EXPECT_TRUE(LastReply().ends_with(".png esta vazio; nada foi enviado")) << LastReply();
    EXPECT_EQ(Vaskor_ImprimeImagem(controlName.c_str(), 0), -1);
    // The doubled backslashes are real backslashes in the reply: the newline shows as \n and the
    // escape byte as \x1B.
    EXPECT_EQ(LastReply(), "O arquivo de imagem logo\\n\\x1B[2J.png esta vazio; nada foi enviado");
    // A long capture name takes up most of the reply, leaving little room for the notes that
    // follow it.
    UseFile(folder_.File(std::string(60, 'c') + ".bin"));
    // All four values are out of range: 300 becomes 255, 1 becomes 2, 7 becomes 3 and 3 becomes 1.
    // That makes four notes to compete for the room.
    EXPECT_EQ(Vaskor_ConfiguraCodigoBarras(300, 1, 7, 3, 0), 1);
    const std::string reply = LastReply();
    EXPECT_LE(reply.size(), 200u);
    EXPECT_NE(reply.find("; altura 300 ajustada para 255"), std::string::npos) << reply;
    // The reply may end in a complete note or in the count of those left out. The count goes from
    // 1 to 3, as the first of the four notes is always kept.
    EXPECT_TRUE(std::regex_search(reply, std::regex(" ajustada para [0-9]+( e mais [1-3])?$")))
        << reply;
}

TEST_F(EntryPoints, TheReplyFillsTheBufferUpToItsNulOnly) {
    // A long port path, so that the reply is a long one and an overrun would be likelier to show.
    ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" + folder_.File(std::string(200, 'p')) +
               "\n");
    ASSERT_EQ(Vaskor_AcionaGaveta(), 0);
    // Larger than the 201 bytes a full reply needs with its NUL, and filled with a marker, so
    // anything written past the reply lands inside the array where it can be seen.
    std::array<char, 260> buffer{};
    buffer.fill('\x55');
    EXPECT_EQ(Vaskor_RetornoImpressora(buffer.data()), 1);
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    EXPECT_EQ(std::string(buffer.begin(), end), LastReply());
    // Everything after the NUL must still hold the marker: the library may not clear or pad the
    // rest of the caller's buffer.
    EXPECT_TRUE(std::all_of(end + 1, buffer.end(), [](char c) { return c == '\x55'; }));
    // A null buffer is accepted and gives the same result as a real one.
    EXPECT_EQ(Vaskor_RetornoImpressora(nullptr), 1);
}

TEST_F(EntryPoints, NothingIsWrittenToStandardOutputOrError) {
    TemporaryFolder out;
    const std::string path = out.File("saida.txt");
    // Text still waiting in the stdio buffers belongs to the test runner. Unless it is flushed
    // now, it would come out in the sink and fail the comparison.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    FILE* sink = std::fopen(path.c_str(), "w");
    // Redirecting the descriptors, not the FILE objects, also catches output that goes around
    // stdio.
    dup2(fileno(sink), 1);
    dup2(fileno(sink), 2);
    // COM9 has no entry in this file, so the calls below go through the failure paths, where a
    // stray message is likeliest. They are not wrapped in EXPECT, because a failure printed by
    // GoogleTest would go to the sink too.
    ini_.Write("[Sistema]\nPorta=COM9\n");
    Vaskor_EnviaBuffer("x");
    Vaskor_VerificaOnLine();
    Vaskor_ImprimeCodigoBarrasEAN13("x");
    Vaskor_ImprimeCupomSATCompleto("/nao/existe.xml");
    // Has to come before the descriptors are put back, or text the library left in a buffer would
    // escape to the real output unseen.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    std::fclose(sink);
    EXPECT_EQ(ReadFile(path), "");
}

// A host program's threads each read the reply of their own last call, whatever another
// thread called meanwhile. Calls refused for their arguments open no port.
TEST(ReplyText, EachThreadReadsTheReplyOfItsOwnLastCall) {
    // The two calls are refused for different reasons, so their replies cannot be mistaken for
    // each other.
    Vaskor_EnviaBufferTam(nullptr, -1);
    std::string otherReply;
    // Joined at once, so the other thread's call falls between this thread's call and its reading
    // of the reply. A reply shared by the whole process would fail here every time, without
    // depending on timing.
    std::thread([&] {
        Vaskor_EnviaBuffer(nullptr);
        otherReply = LastReply();
    }).join();
    EXPECT_EQ(LastReply(), "Tamanho -1 invalido; nada foi enviado");
    EXPECT_EQ(otherReply, "O argumento texto e nulo; nada foi enviado");
}

// The same with both threads calling flat out, as two tills' threads might.
TEST(ReplyText, TwoBusyThreadsNeverReadEachOthersReply) {
    constexpr int kCalls = 200000;
    // Calls and reads back in a tight loop and stops at the first reply that is not its own. Each
    // thread counts in its own variable, read only after join, so no lock is needed.
    const auto callRepeatedly = [](const std::function<int32_t()>& call, const std::string& reply,
                                   int* crossed) {
        // Room for the longest reply, 200 bytes, and its NUL.
        std::array<char, 201> buffer{};
        for (int i = 0; i < kCalls && *crossed == 0; ++i) {
            call();
            Vaskor_RetornoImpressora(buffer.data());
            *crossed += reply != buffer.data() ? 1 : 0;
        }
    };
    int crossedA = 0;
    int crossedB = 0;
    std::thread a(
        callRepeatedly, [] { return Vaskor_EnviaBufferTam(nullptr, -1); },
        "Tamanho -1 invalido; nada foi enviado", &crossedA);
    std::thread b(
        callRepeatedly, [] { return Vaskor_EnviaBuffer(nullptr); },
        "O argumento texto e nulo; nada foi enviado", &crossedB);
    a.join();
    b.join();
    EXPECT_EQ(crossedA, 0);
    EXPECT_EQ(crossedB, 0);
}

TEST(ExportedSymbols, AreExactlyTheEntryPointsOfTheHeader) {
    // Lists the symbols the library defines for others to link to. The path macro has to be a
    // string literal, as it is joined to the command at compile time.
    FILE* pipe = popen("nm -D --defined-only " VASKOR_FRAMEWORK_PATH, "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), pipe) != nullptr) {
        std::string text(line.data());
        // Cuts the line ending. On a line with nothing else the search gives npos, npos + 1 wraps
        // to 0, and the whole text is erased.
        text.erase(text.find_last_not_of("\r\n") + 1);
        // The name is the last column, so it is what follows the last space; a line without a
        // space is taken whole by the same wrap to 0.
        exported.insert(text.substr(text.rfind(' ') + 1));
    }
    // Tells a command that failed apart from a library that exports the wrong names, since a
    // failed nm would also leave the set short or empty.
    ASSERT_EQ(pclose(pipe), 0);
    const std::set<std::string> expected = {"Vaskor_EnviaBuffer",
                                            "Vaskor_EnviaBufferTam",
                                            "Vaskor_EnviaBufferFormatado",
                                            "Vaskor_ImprimeNegrito",
                                            "Vaskor_ImprimeExpandido",
                                            "Vaskor_AcionaGuilhotina",
                                            "Vaskor_AcionaGuilhotinaParcial",
                                            "Vaskor_AcionaGaveta",
                                            "Vaskor_ConfiguraCodigoBarras",
                                            "Vaskor_ImprimeCodigoBarrasCODABAR",
                                            "Vaskor_ImprimeCodigoBarrasCODE128",
                                            "Vaskor_ImprimeCodigoBarrasCODE39",
                                            "Vaskor_ImprimeCodigoBarrasCODE93",
                                            "Vaskor_ImprimeCodigoBarrasEAN13",
                                            "Vaskor_ImprimeCodigoBarrasEAN8",
                                            "Vaskor_ImprimeCodigoBarrasITF",
                                            "Vaskor_ImprimeCodigoBarrasUPCA",
                                            "Vaskor_ImprimeCodigoBarrasUPCE",
                                            "Vaskor_ImprimeCodigoBarrasQRCODE",
                                            "Vaskor_ImprimeImagem",
                                            "Vaskor_VerificaOnLine",
                                            "Vaskor_VerificaFimPapel",
                                            "Vaskor_VerificaPoucoPapel",
                                            "Vaskor_VerificaEstadoGaveta",
                                            "Vaskor_ImprimeCupomSATCompleto",
                                            "Vaskor_ImprimeCupomSATResumido",
                                            "Vaskor_ImprimeDanfeNFCeCompleto",
                                            "Vaskor_ImprimeDanfeNFCeResumido",
                                            "Vaskor_ImprimeReceiptLine",
                                            "Vaskor_RetornoImpressora"};
    // The sets must be equal, so an internal symbol that leaks out fails as much as an entry point
    // that is gone. A new entry point has to be added to the list above.
    EXPECT_EQ(exported, expected);
}

} // namespace
} // namespace vaskor::test
