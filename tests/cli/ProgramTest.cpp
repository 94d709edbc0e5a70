// SPDX-License-Identifier: MIT
// The vaskor executable as a user runs it: against the driver library's entry points (the
// same bytes), the virtual printer (its states, the test page read back) and a printer on a
// pseudo-terminal (what ports asks, and nothing else).

#include "Vaskor_Declaracoes.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestImages.h"
#include "tests/framework/printers/TestPrinters.h"
#include "tests/virtual-printer/harness/BarcodeReader.h"
#include "tests/virtual-printer/harness/PrinterProcess.h"
#include "tests/virtual-printer/harness/Samples.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace vaskor::cli {
namespace {

using vaskor::test::IniBesideExecutable;
using vaskor::test::PtyPrinter;
using vaskor::test::ReadFile;
using vaskor::test::TemporaryFolder;
using vp::test::PrinterProcess;

// Starts the vaskor executable as a process of its own and checks its exit status, its two output
// streams and the bytes or paper it produces. RunVaskor is the usual path: it feeds standard
// input, waits for the end and returns an Outcome for the test to compare. Tests steer the tool
// with --ini and --port towards capture files, a virtual printer, a pseudo-terminal or a local
// server. A capture file shows what was sent, and its absence shows that nothing was.
struct Outcome {
    int status = -1; // -1: did not end by itself
    std::string out;
    std::string err;
};

// Runs the tool to its end and collects what it wrote. A tool that does not start, hangs or
// crashes gives -1 in each case, which matches no exit status a test expects. After a timeout the
// QProcess destructor kills the process, so none is left running.
Outcome RunVaskor(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(VASKOR_CLI), arguments);
    if (!process.waitForStarted(20000)) {
        return {};
    }
    // write only queues the bytes; they go out while waitForFinished runs. closeWriteChannel
    // closes the pipe once the queue is empty, so large input is not cut off.
    process.write(input);
    process.closeWriteChannel(); // standard input is a pipe that ends
    // exitCode means something only after a normal exit, so a crash is kept apart here.
    const bool ended =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    return {ended ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// Decodes the text as UTF-8, which matters for the accented expected texts as well as for paths.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Replaces what the file held, which the tests that write their settings twice rely on. The
// temporary stream is closed at the end of the statement, so the tool started next reads the whole
// content.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The entry points print through COM1 of the VASKOR.INI beside this executable, the tool
// through COM2 of the same file: each into a capture of its own.
class SameBytes : public testing::Test {
  protected:
    // One settings file serves both sides: the library follows Porta=COM1, while the tool is
    // turned to COM2 by --port, which wins over Porta.
    SameBytes() {
        ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:" + Library() +
                   "\nCOM2=arquivo:" + Tool() + "\n");
    }
    std::string Library() const { return folder_.File("library.bin"); }
    std::string Tool() const { return folder_.File("tool.bin"); }

    TemporaryFolder folder_;
    IniBesideExecutable ini_;
};

// For each case the library calls run in this process, then the tool runs with the matching
// command line, and the two captures are compared byte for byte. A new command needs an entry in
// the table with the calls it stands for.
TEST_F(SameBytes, EachCommandSendsWhatTheWindowsCallsSend) {
    const std::string qr = vp::test::QrSample();
    const std::string sat = SAT_EXAMPLES_DIR "/venda-completa.xml";
    const std::string nfce = NFCE_EXAMPLES_DIR "/contingencia.xml";
    // The length is given because a null byte sits in the middle: a plain literal would end after
    // two bytes. The two raw cases below repeat the 9 and must change with it.
    const std::string raw("\x1B@\0\xFF raw\r\n", 9);
    const std::string rawFile = folder_.File("raw.bin");
    WriteFile(rawFile, raw);
    const std::string logo = folder_.File("logo.png");
    // The colours vary with the position but stay within a byte: x ends at 29 and gives 232, y
    // ends at 19 and gives 228.
    WriteFile(logo, vaskor::test::PngBytes(vaskor::test::RgbaPng(30, 20, [](int x, int y) {
                  return std::array<uint8_t, 4>{uint8_t(x * 8), uint8_t(y * 12), 90, 255};
              })));
    struct Case {
        const char* name;
        QStringList arguments;
        QByteArray input;
        // The lambdas that capture do so by reference; the strings they use are locals of the test
        // and outlive the loop that calls them.
        std::function<void()> entryPoints;
    };
    // Operands of text are joined with a space and closed with a line end, while piped text goes
    // as it is and gets a line end only when its last one is missing. The numbers pair up with the
    // options: table 437 with 0, 850 with 2 and no --table with 3; QR level q with 50 and no
    // --level with 48.
    const std::vector<Case> cases = {
        {"text",
         {"text", "--table", "437", "Olá", "mundo"},
         {},
         [] { Vaskor_EnviaBufferFormatado("Olá mundo\r\n", 0, 0, 0, 0, 0); }},
        {"text with every attribute",
         {"text", "--bold", "--expanded", "--underline", "--table", "850", "Ação"},
         {},
         [] { Vaskor_EnviaBufferFormatado("Ação\r\n", 2, 0, 1, 1, 1); }},
        {"text from a pipe",
         {"text", "-"},
         "linha 1\nlinha 2 ç\n",
         [] { Vaskor_EnviaBufferFormatado("linha 1\nlinha 2 ç\n", 3, 0, 0, 0, 0); }},
        {"text from a pipe without its last line end",
         {"text", "-"},
         "sem fim",
         [] { Vaskor_EnviaBufferFormatado("sem fim\r\n", 3, 0, 0, 0, 0); }},
        {"feed",
         {"feed"},
         {},
         [] {
             // feed without a number means five line ends. Five calls here stand against one run
             // of the tool: the bytes count, not how they are split into jobs.
             for (int line = 0; line < 5; ++line) {
                 Vaskor_EnviaBuffer("\r\n");
             }
         }},
        {"feed 2",
         {"feed", "2"},
         {},
         [] {
             Vaskor_EnviaBuffer("\r\n");
             Vaskor_EnviaBuffer("\r\n");
         }},
        {"cut", {"cut"}, {}, [] { Vaskor_AcionaGuilhotina(1); }},
        {"partial cut", {"cut", "--partial"}, {}, [] { Vaskor_AcionaGuilhotinaParcial(); }},
        {"drawer", {"drawer"}, {}, [] { Vaskor_AcionaGaveta(); }},
        {"barcode",
         {"barcode", "ean-13", "789123456789", "--height", "60", "--width", "3", "--hri", "above"},
         {},
         [] {
             // The settings have to come before the print call, which takes nothing but the data.
             // The --hri value above is the 1 here.
             Vaskor_ConfiguraCodigoBarras(60, 3, 1, 0, 0);
             Vaskor_ImprimeCodigoBarrasEAN13("789123456789");
         }},
        // The window's first settings: 80, 1 (printed as 2), 1, 0; then 48 and 3.
        {"barcode as it comes",
         {"barcode", "CODE128", "{BQuelbarn"},
         {},
         [] {
             Vaskor_ConfiguraCodigoBarras(80, 2, 1, 0, 0);
             Vaskor_ImprimeCodigoBarrasCODE128("{BQuelbarn");
         }},
        {"qr",
         {"qr", Q(qr), "--level", "q", "--size", "5"},
         {},
         [&] { Vaskor_ImprimeCodigoBarrasQRCODE(50, 5, qr.c_str()); }},
        {"qr as it comes", {"qr", "x"}, {}, [] { Vaskor_ImprimeCodigoBarrasQRCODE(48, 3, "x"); }},
        {"qr level by the window's number",
         {"qr", "x", "--level", "51"},
         {},
         [] { Vaskor_ImprimeCodigoBarrasQRCODE(51, 3, "x"); }},
        {"sat", {"sat", Q(sat)}, {}, [&] { Vaskor_ImprimeCupomSATCompleto(sat.c_str()); }},
        {"sat summary",
         {"sat", "--summary", Q(sat)},
         {},
         [&] { Vaskor_ImprimeCupomSATResumido(sat.c_str()); }},
        {"nfce", {"nfce", Q(nfce)}, {}, [&] { Vaskor_ImprimeDanfeNFCeCompleto(nfce.c_str()); }},
        {"nfce summary",
         {"nfce", "--summary", Q(nfce)},
         {},
         [&] { Vaskor_ImprimeDanfeNFCeResumido(nfce.c_str()); }},
        {"an NFC-e through sat",
         {"sat", Q(nfce)},
         {},
         [&] { Vaskor_ImprimeCupomSATCompleto(nfce.c_str()); }},
        {"image", {"image", Q(logo)}, {}, [&] { Vaskor_ImprimeImagem(logo.c_str(), 0); }},
        {"image at a width",
         {"image", Q(logo), "--width", "300"},
         {},
         [&] { Vaskor_ImprimeImagem(logo.c_str(), 300); }},
        {"raw", {"raw", Q(rawFile)}, {}, [&] { Vaskor_EnviaBufferTam(raw.data(), 9); }},
        {"raw from a pipe",
         {"raw"},
         QByteArray(raw.data(), 9),
         [&] { Vaskor_EnviaBufferTam(raw.data(), 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both captures go before each case, so bytes left by the one before can neither add to
        // this case's nor stand in for them.
        std::filesystem::remove(Library());
        std::filesystem::remove(Tool());
        c.entryPoints();
        const Outcome outcome = RunVaskor(
            QStringList{"--ini", Q(ini_.Path()), "--port", "COM2"} + c.arguments, c.input);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // The confirmation goes to standard error and names the port as well as what it is mapped
        // to.
        EXPECT_NE(outcome.err.find(" enviado para COM2 (arquivo:"), std::string::npos)
            << outcome.err;
        const std::string sent = ReadFile(Library());
        // Two empty captures would compare equal, so the library's must hold something before the
        // comparison means anything.
        EXPECT_FALSE(sent.empty());
        EXPECT_EQ(ReadFile(Tool()), sent);
    }
}

// Standard input that breaks off with an error (here a folder, which cannot be read) is not
// taken for its end: what was read is not sent as if it were all, and the user is told.
TEST(StandardInput, AReadErrorSendsNothing) {
    TemporaryFolder folder;
    const std::string ini = folder.File("VASKOR.INI");
    const std::string capture = folder.File("capture.bin");
    WriteFile(ini, "[Portas]\nCOM1=arquivo:" + capture + "\n");
    for (const char* command : {"raw", "text"}) {
        SCOPED_TRACE(command);
        QProcess vaskor;
        // Runs in the child just before the program starts, after QProcess has set up its pipes,
        // so the folder replaces the pipe as descriptor 0. Reading a folder fails with EISDIR,
        // which gives the "Is a directory" of the message. RunVaskor has no place for such a step,
        // hence the QProcess used directly.
        vaskor.setChildProcessModifier([] { dup2(open("/", O_RDONLY | O_DIRECTORY), 0); });
        vaskor.start(VASKOR_CLI, {"--ini", Q(ini), command, "-"});
        ASSERT_TRUE(vaskor.waitForFinished(30000));
        EXPECT_EQ(vaskor.exitCode(), 2);
        EXPECT_EQ(vaskor.readAllStandardError().toStdString(),
                  "vaskor: cannot read standard input: Is a directory\n");
    }
    // Looked at once, after both commands: neither may have created the file.
    EXPECT_FALSE(std::filesystem::exists(capture));
}

// Standard input (or a file) larger than any job is refused before anything is sent: a
// program piping without end (or /dev/zero) would otherwise fill the memory.
TEST(StandardInput, MoreThan16MiBIsRefused) {
    TemporaryFolder folder;
    const std::string ini = folder.File("VASKOR.INI");
    const std::string capture = folder.File("capture.bin");
    WriteFile(ini, "[Portas]\nCOM1=arquivo:" + capture + "\n");
    // 16 << 20 is 16,777,216 bytes, exactly the limit. With "y" after it the input is one byte too
    // long, which pins the refusal to the first byte past the limit.
    const QByteArray most(16 << 20, 'x');
    for (const char* command : {"raw", "text"}) {
        SCOPED_TRACE(command);
        const Outcome refused = RunVaskor({"--ini", Q(ini), command, "-"}, most + "y");
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, "vaskor: standard input holds more than 16 MiB, more than any job "
                               "for a printer; nothing was sent\n");
        EXPECT_FALSE(std::filesystem::exists(capture));
    }
    // This source has no end, so the tool must give up at the limit by itself; reading on would
    // end in the timeout and a status of -1. For a file the message names the path instead of
    // standard input.
    const Outcome endless = RunVaskor({"--ini", Q(ini), "raw", "/dev/zero"});
    EXPECT_EQ(endless.status, 2);
    EXPECT_NE(endless.err.find("/dev/zero holds more than 16 MiB"), std::string::npos)
        << endless.err;
    // The limit itself is still accepted. Up to here the capture did not exist, so its size is
    // that of this one job and shows that raw adds no byte.
    const Outcome whole = RunVaskor({"--ini", Q(ini), "raw", "-"}, most);
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(std::filesystem::file_size(capture), std::size_t(16) << 20);
}

// The virtual printer on TCP, and a settings file that names nothing else.
class OnTheVirtualPrinter : public testing::Test {
  protected:
    OnTheVirtualPrinter() { WriteFile(Ini(), "[Impressora]\nTempoResposta=2000\n"); }
    std::string Ini() const { return folder_.File("VASKOR.INI"); }
    Outcome Run(const QStringList& arguments) const {
        return RunVaskor(QStringList{"--ini", Q(Ini()), "--port", printer_.PortValue(false)} +
                         arguments);
    }
    // Returns after the printer has confirmed the change, so the next run of the tool meets the
    // new state. The ASSERT leaves only this helper: after a failure the calling test goes on.
    void Set(const QString& control) {
        printer_.Control(control);
        ASSERT_TRUE(printer_.WaitForLine("ok")) << control.toStdString();
    }

    TemporaryFolder folder_;
    PrinterProcess printer_;
};

TEST_F(OnTheVirtualPrinter, StatusFollowsThePrinterState) {
    ASSERT_TRUE(printer_.Ready()) << printer_.Errors().toStdString();
    struct Case {
        // Controls sent after the reset to the normal state, in this order.
        std::vector<const char*> changes;
        int status;
        const char* readings; // online, paper_end, paper_near_end, drawer_open
    };
    // Only being off line or out of paper makes the printer not ready and the status 1. Paper near
    // its end and an open drawer are reported, but the status stays 0.
    const Case cases[] = {
        {{},
         0,
         R"("ready":true,"online":true,"paper_end":false,"paper_near_end":false,"drawer_open":false)"},
        {{"offline"},
         1,
         R"("ready":false,"online":false,"paper_end":false,"paper_near_end":false,"drawer_open":false)"},
        // A roll that runs out has passed its near end first.
        {{"paper-near-end on", "paper-end on"},
         1,
         R"("ready":false,"online":true,"paper_end":true,"paper_near_end":true,"drawer_open":false)"},
        {{"paper-near-end on"},
         0,
         R"("ready":true,"online":true,"paper_end":false,"paper_near_end":true,"drawer_open":false)"},
        {{"drawer open"},
         0,
         R"("ready":true,"online":true,"paper_end":false,"paper_near_end":false,"drawer_open":true)"},
    };
    const std::string port = printer_.PortValue(false).toStdString();
    for (const Case& c : cases) {
        // One printer process serves all the cases, so each begins by putting the four states
        // back. The case's own changes follow and win.
        std::vector<const char*> controls = {"online", "paper-end off", "paper-near-end off",
                                             "drawer closed"};
        controls.insert(controls.end(), c.changes.begin(), c.changes.end());
        // Names the last control sent; for the case without changes that is the reset's "drawer
        // closed".
        SCOPED_TRACE(controls.back());
        for (const char* control : controls) {
            Set(control);
        }
        const Outcome json = Run({"status", "--json"});
        EXPECT_EQ(json.status, c.status) << json.err;
        EXPECT_EQ(json.out, R"({"port":")" + port + "\"," + c.readings +
                                R"(,"error":null})"
                                "\n");
        EXPECT_EQ(json.err, "");
        // Without --json the exit status must be the same, so a script may use either form.
        EXPECT_EQ(Run({"status"}).status, c.status);
    }
    // The printer is still in the state of the last case, so the drawer shows as open. A case
    // added at the end of the table changes this text.
    EXPECT_EQ(Run({"status"}).out, "on line         yes  Impressora on line\n"
                                   "paper end       no   Papel presente\n"
                                   "paper near end  no   Papel OK\n"
                                   "drawer open     yes  Gaveta aberta\n");
    // With no printer to ask, online is null and not false: the state is unknown. The JSON still
    // goes to standard output, and the reason to standard error.
    printer_.Stop();
    const Outcome gone = Run({"status", "--json"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.out.find(R"("ready":false,"online":null,)"), std::string::npos) << gone.out;
    EXPECT_NE(gone.err.find("sem conexao com 127.0.0.1:"), std::string::npos) << gone.err;
}

// With the paper out, text is still sent and waits in the printer, which the tool says;
// the test page is not started unless forced. Both print once paper is loaded.
TEST_F(OnTheVirtualPrinter, PrintingWithThePaperOutSaysTheJobWaits) {
    ASSERT_TRUE(printer_.Ready()) << printer_.Errors().toStdString();
    Set("paper-end on");
    const std::string waits = "vaskor: the printer reports paper end: the job waits in it until "
                              "paper is loaded (do not send it again)\n";
    // Status 3 tells a script that the job was sent but is not printed yet, so it must not be
    // repeated; in the refusal below, 1 means that nothing was sent. --quiet leaves the waiting
    // note as the only text on standard error.
    const Outcome text = Run({"text", "--quiet", "waited for paper"});
    EXPECT_EQ(text.status, 3);
    EXPECT_EQ(text.err, waits);
    const Outcome refused = Run({"selftest"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "vaskor: the printer reports paper end: load paper, or use --force "
                           "to send the test page for when it is loaded\n");
    // --force changes the refusal into the same outcome text had: sent, waiting, status 3.
    const Outcome forced = Run({"selftest", "--force", "--quiet"});
    EXPECT_EQ(forced.status, 3);
    EXPECT_EQ(forced.err, waits);
    printer_.Control("paper-end off"); // the receipt is announced before the "ok"
    const std::string transcript = vp::test::Transcript(printer_.WaitForReceipt());
    EXPECT_TRUE(transcript.starts_with("waited for paper\nVaskor test page\n")) << transcript;
    // "waited for paper" and its line end take 17 characters, so the first heading starts at 17
    // and a search from 20 can find only a second one. That would mean the refused selftest had
    // reached the printer after all.
    EXPECT_EQ(transcript.find("Vaskor test page\n", 20), std::string::npos) << "one test page";
}

// What the issue asks of the tool on a machine without a display.
TEST_F(OnTheVirtualPrinter, EveryBarcodeOfTheTestPageReadsBack) {
    ASSERT_TRUE(printer_.Ready()) << printer_.Errors().toStdString();
    const Outcome selftest = Run({"selftest"});
    ASSERT_EQ(selftest.status, 0) << selftest.err;
    // The whole of standard error is compared, so a warning beside the confirmation fails the test
    // too.
    EXPECT_EQ(selftest.err,
              "Teste de impressao enviado para " + printer_.PortValue(false).toStdString() + "\n");
    const QString png = printer_.WaitForReceipt();
    ASSERT_FALSE(png.isEmpty());
    QString zbarError;
    QString zxingError;
    // The results of two readers are joined: a symbology passes when either of them reads it. The
    // errors of both go into the failure message.
    const QStringList read = vp::test::ReadBarcodes(png, vp::test::Reader::Zbar, &zbarError) +
                             vp::test::ReadBarcodes(png, vp::test::Reader::ZXing, &zxingError);
    for (const vp::test::SymbologySample& sample : vp::test::kBarcodeSamples) {
        EXPECT_TRUE(read.contains(Q(sample.decoded)))
            << sample.name << " not read back: " << read.join(", ").toStdString()
            << zbarError.toStdString() << zxingError.toStdString();
    }
    EXPECT_TRUE(read.contains("Vaskor test page: QR Code"));
    const std::string transcript = vp::test::Transcript(png);
    // Table PC437 lacks ã, Á and other letters of the line, which come out as ?, while ç, É, Ç, Ü
    // and ñ are in it. PC850 and PC860 hold the whole line, so there a ? would be a mistake.
    for (const char* line :
         {"PC437 Aç?o p?o ?É??? ?? ?? Ç Ü ñ\n", "PC850 Ação pão ÁÉÍÓÚ ÂÔ ÃÕ Ç Ü ñ\n",
          "PC860 Ação pão ÁÉÍÓÚ ÂÔ ÃÕ Ç Ü ñ\n", "Bold\nExpanded\nUnderlined\n",
          "CODE128 Quelbarn\n"}) {
        EXPECT_NE(transcript.find(line), std::string::npos) << line << transcript;
    }
    // In CODE128 data {B selects the code set; it belongs to the command and is not text to be
    // read under the bars.
    EXPECT_EQ(transcript.find("{B"), std::string::npos) << "a label shows the data as printed";
}

// The profiles with their keys and where each value comes from; the one in use, and a
// profile that cannot be used, which the exit status tells a script.
TEST(Profiles, AreListedWithTheirKeysAndTheOneInUse) {
    TemporaryFolder folder;
    const std::string ini = folder.File("VASKOR.INI");
    // Perfil says Wincor and the section says wincor: the two must be matched whatever the case.
    // The file sets one key in the profile's own section and one in [Impressora], so the listing
    // has two different sources to name beside the built-in values.
    WriteFile(ini, "[Impressora]\nPerfil=Wincor\nCorte=parcial\n[Perfil:wincor]\nGavetaPino=5\n"
                   "[Perfil:loja]\nDescricao=A da loja\nTabelaPC850=19\n");
    const Outcome listed = RunVaskor({"--ini", Q(ini), "profiles"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // Several parts begin with a line end, so that a profile's name counts only at the start of a
    // line.
    for (const std::string& part :
         {std::string("\nepson        built in\n  Epson TM-T20"),
          std::string("\nwincor       built in, adjusted in VASKOR.INI; in use\n"),
          std::string("  TabelaPC850=1\n"),
          std::string("  GavetaPino=5              [Perfil:wincor] of VASKOR.INI\n"),
          std::string("  Corte=parcial             [Impressora] of VASKOR.INI\n"),
          std::string("\nloja         from VASKOR.INI\n  A da loja\n  TabelaPC850=19"),
          std::string("\nIn use: wincor ([Impressora] Perfil)\n")}) {
        EXPECT_NE(listed.out.find(part), std::string::npos) << part << listed.out;
    }
    // Writes over the first settings. Now the chosen profile itself holds a value that is not
    // allowed: the listing is still printed, with the reason in it, and only the status of 4 tells
    // of the failure.
    WriteFile(ini, "[Impressora]\nPerfil=loja\n[Perfil:loja]\nCorte=meio\n");
    const Outcome bad = RunVaskor({"--ini", Q(ini), "profiles"});
    EXPECT_EQ(bad.status, 4) << "wrong settings";
    EXPECT_NE(bad.out.find("  cannot be used: Corte='meio' de [Perfil:loja] invalido; use ambos, "
                           "total, parcial ou nenhum\n"),
              std::string::npos)
        << bad.out;
    // The settings are still the bad ones, yet the status is 0: printing the profile data does not
    // depend on them. The output must equal the data file byte for byte.
    const Outcome data = RunVaskor({"--ini", Q(ini), "profiles", "--data"});
    EXPECT_EQ(data.status, 0);
    EXPECT_EQ(data.out, ReadFile(VASKOR_PROFILE_DATA));
}

// On a printer that numbers PC850 as 1, the tables page shows the Portuguese line right
// under ESC t 1 and ESC t 3, and wrong under the Epson number 2, which it lacks.
TEST(SelfTest, TheTablesPageShowsWhichNumberPrintsTheLineRight) {
    // The profile is set on both sides: --profile makes the virtual printer behave as that model,
    // and Perfil below tells the tool what it is talking to.
    PrinterProcess printer({"--profile", "wincor"});
    ASSERT_TRUE(printer.Ready()) << printer.Errors().toStdString();
    TemporaryFolder folder;
    const std::string ini = folder.File("VASKOR.INI");
    WriteFile(ini, "[Impressora]\nPerfil=wincor\n");
    const Outcome selftest =
        RunVaskor({"--ini", Q(ini), "--port", printer.PortValue(false), "selftest", "--tables"});
    ASSERT_EQ(selftest.status, 0) << selftest.err;
    const std::string transcript = vp::test::Transcript(printer.WaitForReceipt());
    const std::string line = "ÁÉÍÓÚ ÂÊÔ ÃÕ Ç àéíóú âêô ãõ ç\n";
    // Heading and note together: under number 2 the printer reports that it falls back to PC437.
    const std::string wrong =
        "ESC t 2: PC850 (epson, epson512, generico58)\n[code table 2 not available: PC437 used]\n";
    // The line ends inside the brackets belong to the expected text: the page breaks a long list
    // of profiles there. Headings for numbers 1 and 3 are joined to the line, so it must follow
    // them directly.
    for (const std::string& part : std::vector<std::string>{
             "ESC t 1: PC850 (wincor)\n" + line,
             "ESC t 3: PC860 (epson, epson512, wincor\ngenerico58)\n" + line, wrong,
             "ESC t 0: PC437 (epson, epson512, wincor\ngenerico58, impacto)\n"}) {
        EXPECT_NE(transcript.find(part), std::string::npos) << part << transcript;
    }
    // The correct line straight after the note would make number 2 look usable on this printer.
    EXPECT_EQ(transcript.find(wrong + line), std::string::npos);
    EXPECT_EQ(transcript.find("[wrapped"), std::string::npos) << transcript;
}

// A printer on a pseudo-terminal, mapped under two names: ports asks it once for its status,
// and leaves a capture file alone.
TEST(Ports, EachPrinterIsAskedOnceAndNothingElseIsWritten) {
    TemporaryFolder folder;
    PtyPrinter printer;
    // The answers are set before Start, so the first query already finds them.
    printer.Responder().SetAnswers({0x12, 0x12, ""});
    printer.Start();
    const std::string ini = folder.File("VASKOR.INI");
    const std::string capture = folder.File("untouched.bin");
    // COM5 and COM7 lead to the same terminal, so the tool has to go by the device behind a name
    // and share one answer. COM6 leads to a file, where a query would end up as data.
    WriteFile(ini, "[Sistema]\nPorta=COM5\n[Portas]\nCOM5=" + printer.SlavePath() +
                       "\nCOM6=arquivo:" + capture + "\nCOM7=" + printer.SlavePath() + "\n");

    const Outcome listed = RunVaskor({"--ini", Q(ini), "ports", "--json"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Text that is not valid JSON gives an empty object here, so the comparisons below fail
    // instead of the parse.
    const QJsonObject survey =
        QJsonDocument::fromJson(QByteArray::fromStdString(listed.out)).object();
    EXPECT_EQ(survey["settings"].toString(), Q(ini));
    const QJsonObject inUse = survey["port"].toObject();
    EXPECT_EQ(inUse["name"].toString(), "COM5");
    EXPECT_EQ(inUse["probe"].toObject()["reply"].toString(), "Impressora on line");
    struct Expected {
        const char* name;
        bool inUse;
        bool asked;
        QJsonValue online;
    };
    // In the order of the settings file. COM7 counts as asked because it shares the answer of
    // COM5. COM6 is not asked, so its online is null, which is different from false.
    const Expected expected[] = {{"COM5", true, true, true},
                                 {"COM6", false, false, QJsonValue::Null},
                                 {"COM7", false, true, true}};
    const QJsonArray mappings = survey["mappings"].toArray();
    // The loop takes exactly three entries by index, so another count stops the test here.
    ASSERT_EQ(mappings.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject mapping = mappings[i].toObject();
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(mapping["name"].toString(), expected[i].name);
        EXPECT_EQ(mapping["in_use"].toBool(), expected[i].inUse);
        EXPECT_EQ(mapping["probe"].toObject()["asked"].toBool(), expected[i].asked);
        EXPECT_EQ(mapping["probe"].toObject()["online"], expected[i].online);
    }
    EXPECT_TRUE(survey["devices"].isArray());
    // Asks for a fourth byte that must not come: one query is three bytes, and a second one would
    // show within the 300 ms. This has to stay ahead of the plain run below, which queries the
    // printer again.
    EXPECT_EQ(printer.Bytes().WaitFor(4, std::chrono::milliseconds(300)), "\x10\x04\x01")
        << "one status query for the three names of one printer";
    EXPECT_FALSE(std::filesystem::exists(capture));

    // The plain listing puts the device beside the port's name and the answer on the line below
    // it.
    const Outcome plain = RunVaskor({"--ini", Q(ini), "ports"});
    EXPECT_NE(plain.out.find("Port in use: COM5 (" + printer.SlavePath() +
                             ")\n    answers: Impressora on line\n"),
              std::string::npos)
        << plain.out;
}

// A second [Portas] section is no mapping a user sees otherwise: ports names every line it
// passed over.
TEST(Ports, LinesOfTheSettingsFileThatAreIgnoredAreNamed) {
    TemporaryFolder folder;
    const std::string ini = folder.File("VASKOR.INI");
    WriteFile(ini, "Porta=COM2\n[Sistema]\nPorta=COM6\n[Portas]\nCOM6=arquivo:" +
                       folder.File("a.bin") + "\n[Portas]\nCOM6=/dev/ttyUSB0\nCOM7 /dev/lp0\n");
    const Outcome plain = RunVaskor({"--ini", Q(ini), "ports"});
    // Ignored lines are a warning and no failure: the status stays 0.
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("Ignored in the settings file (4 lines):\n"
                             "  line 1: Porta, a key before any section\n"
                             "  line 6: [Portas] again: only the first [Portas] is read\n"
                             "  line 7: COM6, in a section read before\n"
                             "  line 8: 'COM7 /dev/lp0', neither a [section], a key=value nor a "
                             "comment\n"),
              std::string::npos)
        << plain.out;
    const Outcome listed = RunVaskor({"--ini", Q(ini), "ports", "--json"});
    const QJsonArray ignored = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out))
                                   .object()["ignored"]
                                   .toArray();
    ASSERT_EQ(ignored.size(), 4);
    EXPECT_EQ(ignored[1].toObject()["line"].toInt(), 6);
    EXPECT_EQ(ignored[1].toObject()["why"].toString(), "repeated_section");
    EXPECT_EQ(ignored[1].toObject()["name"].toString(), "Portas");
}

// A server that is no printer (a printer's web page, CUPS on 631) is not shown as a printer
// in some state: status fails with what it sent, and ports says it gave no status.
TEST(Ports, AServerThatIsNoPrinterIsNotShownAsOne) {
    vaskor::test::LoopbackServer server([](int fd) {
        char request[3];
        // Waits for all three bytes of the status query before it answers, so the reply cannot
        // come ahead of the question. MSG_NOSIGNAL in the send below keeps a connection the tool
        // has already closed from ending the test with SIGPIPE.
        recv(fd, request, sizeof request, MSG_WAITALL);
        const std::string page = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
        send(fd, page.data(), page.size(), MSG_NOSIGNAL);
        close(fd);
    });
    const QString port = Q("tcp://127.0.0.1:" + std::to_string(server.Port()));
    // The message quotes only the start of what came, "HTTP/1.1 400", followed by dots.
    const std::string reply = "nao responde como impressora ESC/POS (velocidade errada, ou outro "
                              "tipo de aparelho?); recebeu: HTTP/1.1 400...";

    // Nothing goes to standard output, so a script cannot take the web page for a printer state.
    const Outcome status = RunVaskor({"--port", port, "status"});
    EXPECT_EQ(status.status, 1);
    EXPECT_EQ(status.out, "");
    EXPECT_NE(status.err.find(reply), std::string::npos) << status.err;

    // Listing the port is no failure of its own, so the result is in the fields: asked is true,
    // answered is false and online is null.
    const Outcome listed = RunVaskor({"--port", port, "ports", "--json"});
    const QJsonObject probe = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out))
                                  .object()["port"]
                                  .toObject()["probe"]
                                  .toObject();
    EXPECT_TRUE(probe["asked"].toBool());
    EXPECT_FALSE(probe["answered"].toBool());
    EXPECT_TRUE(probe["online"].isNull());
    // Only the end is compared, which leaves room for text in front of the reason.
    EXPECT_TRUE(probe["reply"].toString().endsWith(Q(reply))) << listed.out;
}

} // namespace
} // namespace vaskor::cli

namespace vaskor::cli {
namespace {

// --png draws the job as the virtual printer's paper and sends nothing: a DANFE to send the
// consumer by message, whose QR Code still reads back.
class Paper : public testing::Test {
  protected:
    // COM1 leads to a capture file, so a job sent in spite of --png would leave a trace the tests
    // can look for.
    Paper() { WriteFile(Ini(), "[Portas]\nCOM1=arquivo:" + Capture() + "\n"); }
    std::string Ini() const { return folder_.File("VASKOR.INI"); }
    std::string Capture() const { return folder_.File("capture.bin"); }
    Outcome Run(QStringList arguments) {
        return RunVaskor(QStringList{"--ini", Q(Ini())} + arguments);
    }

    TemporaryFolder folder_;
};

TEST_F(Paper, EachKindIsDrawnAndNothingIsSent) {
    const std::string logo = folder_.File("logo.png");
    // A picture 120 pixels wide: the red value ends at 119 * 2 = 238 and stays within a byte.
    WriteFile(logo, vaskor::test::PngBytes(vaskor::test::RgbaPng(120, 40, [](int x, int) {
                  return std::array<uint8_t, 4>{uint8_t(x * 2), 0, 0, 255};
              })));
    const std::string kitchen = folder_.File("pedido.txt");
    WriteFile(kitchen, "^^COZINHA^^\n2 | X-burguer\n-\n");
    struct Case {
        QStringList command;
        const char* transcriptLine;
    };
    const Case cases[] = {
        {{"nfce", Q(NFCE_EXAMPLES_DIR "/autorizada.xml")}, "Arroz branco"},
        {{"sat", "--summary", Q(SAT_EXAMPLES_DIR "/consumidor-cnpj-troco.xml")}, nullptr},
        {{"receiptline", Q(kitchen)}, nullptr},
        {{"image", Q(logo)}, nullptr},
    };
    for (const Case& c : cases) {
        // The file is named after the command, so the nfce.png read after the loop is the one from
        // the first case. A second case with the same command would overwrite it.
        const std::string png = folder_.File(c.command.first().toStdString() + ".png");
        const Outcome drawn = Run(c.command + QStringList{"--png", Q(png)});
        EXPECT_EQ(drawn.status, 0) << c.command.join(' ').toStdString() << drawn.err;
        EXPECT_NE(drawn.err.find("nothing was sent"), std::string::npos) << drawn.err;
        const QImage paper(Q(png));
        // The paper is 640 pixels wide for each kind of job, even for the logo of 120 pixels.
        EXPECT_EQ(paper.width(), 576 + 64) << png;
        EXPECT_GT(paper.height(), 60) << png;
    }
    // Checked after all the cases, so one job sent by any of them is enough to fail.
    EXPECT_FALSE(std::filesystem::exists(Capture()));

    QString error;
    const QStringList read =
        vp::test::ReadBarcodes(Q(folder_.File("nfce.png")), vp::test::Reader::Zbar, &error);
    // Exactly one code has to be found. The ASSERT also guards the read[0] below, which needs an
    // entry.
    ASSERT_EQ(read.size(), 1) << error.toStdString();
    EXPECT_TRUE(read[0].startsWith("https://www.nfce.fazenda.sp.gov.br/qrcode?p=3526114399"))
        << read[0].toStdString();
}

TEST_F(Paper, DataRefusedOrAFileThatCannotBeWrittenLeavesNoPicture) {
    const std::string png = folder_.File("recusada.png");
    // The document is refused with status 2, and no file may be left, not even an empty one that
    // could pass for a receipt.
    const Outcome refused =
        Run({"nfce", Q(NFCE_EXAMPLES_DIR "/bad/rejeitada.xml"), "--png", Q(png)});
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(png));

    // The folders on this path do not exist and the tool does not make them. The document itself
    // is a good one, so the failure comes from the writing.
    const Outcome unwritable = Run({"nfce", Q(NFCE_EXAMPLES_DIR "/autorizada.xml"), "--png",
                                    Q(folder_.File("nenhuma/pasta/danfe.png"))});
    EXPECT_NE(unwritable.status, 0);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
    // A picture that cannot be written must not turn into a job for the printer instead.
    EXPECT_FALSE(std::filesystem::exists(Capture()));
}

} // namespace
} // namespace vaskor::cli
