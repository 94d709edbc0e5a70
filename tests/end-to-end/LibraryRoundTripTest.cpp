// SPDX-License-Identifier: MIT
// The driver library prints to the virtual printer, and the paper is read back:
// library -> ESC/POS bytes -> virtual printer -> PNG -> barcode reader.
#include "tests/virtual-printer/harness/BarcodeReader.h"
#include "tests/virtual-printer/harness/PrinterProcess.h"
#include "tests/virtual-printer/harness/Samples.h"

#include "Vaskor_Declaracoes.h"
#include "support/IniFile.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zint.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

namespace vaskor::vp {
namespace {

using namespace test;
using vaskor::test::FilledJpeg;
using vaskor::test::JpegBytes;
using vaskor::test::JpegImage;
using vaskor::test::PngBytes;
using vaskor::test::RgbaPng;
using vaskor::test::TemporaryFolder;
using vaskor::test::WriteFile;

using PrintBarcode = int32_t (*)(const char*);

const std::map<std::string, PrintBarcode> kEntryPoints = {
    {"CODABAR", Vaskor_ImprimeCodigoBarrasCODABAR}, {"CODE128", Vaskor_ImprimeCodigoBarrasCODE128},
    {"CODE39", Vaskor_ImprimeCodigoBarrasCODE39},   {"CODE93", Vaskor_ImprimeCodigoBarrasCODE93},
    {"EAN13", Vaskor_ImprimeCodigoBarrasEAN13},     {"EAN8", Vaskor_ImprimeCodigoBarrasEAN8},
    {"ITF", Vaskor_ImprimeCodigoBarrasITF},         {"UPCA", Vaskor_ImprimeCodigoBarrasUPCA},
    {"UPCE", Vaskor_ImprimeCodigoBarrasUPCE},
};

// A virtual printer, and VASKOR.INI beside this executable pointing COM1 at it (the
// library reads its port from there at every call).
class RoundTrip : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        printer_ = std::make_unique<PrinterProcess>(QStringList{"--pty", "--drawer-close-ms", "0"});
        ASSERT_TRUE(printer_->Ready()) << printer_->Errors().toStdString();
        const QString port = printer_->PortValue(UsePty());
        QFile::remove(IniPath());
        IniFile ini(IniPath().toStdString());
        ini.WriteString("Sistema", "Porta", "COM1");
        ini.WriteString("Portas", "COM1", port.toStdString());
    }
    void TearDown() override { QFile::remove(IniPath()); }

    bool UsePty() const { return GetParam(); }
    static QString IniPath() {
        return QDir(QCoreApplication::applicationDirPath()).filePath("VASKOR.INI");
    }

    // Cuts, and returns the PNG of the receipt.
    QString Cut() {
        Vaskor_AcionaGuilhotina(1);
        return printer_->WaitForReceipt();
    }

    std::unique_ptr<PrinterProcess> printer_;
};

TEST_P(RoundTrip, EverySymbologyReadsBackWithItsCheckDigits) {
    for (const SymbologySample& sample : kBarcodeSamples) {
        SCOPED_TRACE(sample.name);
        Vaskor_ConfiguraCodigoBarras(80, 2, 2, 0, 0);
        kEntryPoints.at(sample.name)(sample.data.c_str());
        const QString png = Cut();
        ASSERT_FALSE(png.isEmpty());
        QString error;
        EXPECT_EQ(ReadBarcodes(png, sample.reader, &error),
                  QStringList{QString::fromStdString(sample.decoded)})
            << error.toStdString() << Transcript(png);
    }
}

// The library counts wide bars at the widest ratio a printer uses: the longest ITF, Code 39
// and Codabar it takes at each module width is drawn whole, never dropped as too wide.
TEST_P(RoundTrip, EveryWideAndNarrowSymbolTheLibraryTakesIsPrinted) {
    const std::string digits = "12345678901234567890123456789012345678901234567890";
    const struct {
        PrintBarcode print;
        std::string (*data)(const std::string& digits);
        std::size_t step;
    } symbologies[] = {
        {Vaskor_ImprimeCodigoBarrasCODE39, [](const std::string& d) { return d; }, 1},
        {Vaskor_ImprimeCodigoBarrasCODABAR, [](const std::string& d) { return "A" + d + "B"; }, 1},
        {Vaskor_ImprimeCodigoBarrasITF, [](const std::string& d) { return d; }, 2},
    };
    int printed = 0;
    for (int width = 2; width <= 6; ++width) {
        Vaskor_ConfiguraCodigoBarras(24, width, 0, 0, 0);
        for (const auto& symbology : symbologies) {
            for (std::size_t length = digits.size(); length > 0; length -= symbology.step) {
                if (symbology.print(symbology.data(digits.substr(0, length)).c_str()) == 1) {
                    ++printed;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(printed, 15);
    const std::string transcript = Transcript(Cut());
    EXPECT_EQ(transcript.find("not printed"), std::string::npos) << transcript;
}

TEST_P(RoundTrip, QrSampleReadsBack) {
    ASSERT_EQ(Vaskor_ImprimeCodigoBarrasQRCODE(48, 3, QrSample().c_str()), 1);
    QString error;
    EXPECT_EQ(ReadBarcodes(Cut(), Reader::Zbar, &error),
              QStringList{QString::fromStdString(QrSample())})
        << error.toStdString();
}

TEST_P(RoundTrip, TranscriptHoldsTheTextWithItsAccents) {
    struct Case {
        int table;
        const char* text;    // UTF-8, as the program hands it over
        const char* printed; // what the table can show
    };
    const Case cases[] = {
        {0, "Çüé ñ, ação", "Çüé ñ, aç?o"}, // PC437 has ç but no ã
        {2, "Ação, pão, Ç", "Ação, pão, Ç"},
        {3, "Ação, pão, Õ", "Ação, pão, Õ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_EQ(Vaskor_EnviaBufferFormatado(c.text, c.table, 0, 1, 1, 1), 1);
        Vaskor_EnviaBuffer("\r\n");
        const std::string transcript = Transcript(Cut());
        EXPECT_EQ(transcript.substr(0, std::strlen(c.printed) + 1), std::string(c.printed) + "\n");
    }
}

TEST_P(RoundTrip, StatusQueriesFollowThePrinterState) {
    struct Case {
        const char* control;
        int32_t (*query)();
        int32_t expected;
    };
    const Case cases[] = {
        {"online", Vaskor_VerificaOnLine, 1},
        {"offline", Vaskor_VerificaOnLine, 2},
        {"online", Vaskor_VerificaFimPapel, 1},
        {"paper-end on", Vaskor_VerificaFimPapel, 2},
        {"paper-end off", Vaskor_VerificaPoucoPapel, 1},
        {"paper-near-end on", Vaskor_VerificaPoucoPapel, 2},
        {"drawer closed", Vaskor_VerificaEstadoGaveta, 1},
        {"drawer open", Vaskor_VerificaEstadoGaveta, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        printer_->Control(c.control);
        ASSERT_TRUE(printer_->WaitForLine("ok"));
        EXPECT_EQ(c.query(), c.expected);
    }
}

TEST_P(RoundTrip, DrawerPulseOpensTheDrawer) {
    ASSERT_EQ(Vaskor_VerificaEstadoGaveta(), 1);
    Vaskor_AcionaGaveta();
    EXPECT_TRUE(printer_->WaitForLine("status on-line=1 paper-end=0 paper-near-end=0 drawer=open"));
    EXPECT_EQ(Vaskor_VerificaEstadoGaveta(), 2);
}

// The library opens a connection for every call, and sends faster than the printer saves
// receipts: every job is printed, whole and in the order it was sent.
TEST_P(RoundTrip, ABurstOfJobsIsPrintedWholeAndInOrder) {
    constexpr int kJobs = 120;
    for (int job = 0; job < kJobs; ++job) {
        ASSERT_EQ(Vaskor_EnviaBuffer(("job " + std::to_string(job) + "\r\n").c_str()), 1);
        ASSERT_EQ(Vaskor_AcionaGuilhotina(1), 1);
    }
    for (int job = 0; job < kJobs; ++job) {
        const QString png = printer_->WaitForReceipt();
        ASSERT_FALSE(png.isEmpty()) << "receipt of job " << job;
        const std::string transcript = Transcript(png);
        EXPECT_EQ(transcript.substr(0, transcript.find('\n')), "job " + std::to_string(job));
    }
}

// Off line, the printer keeps what fits its receive buffer and prints it once back on line;
// it answers status queries meanwhile, even with the buffer full; a sender whose data does
// not fit stalls until its write gives up.
TEST_P(RoundTrip, OffLineTheDataWaitsInThePrinter) {
    IniFile(IniPath().toStdString()).WriteString("Impressora", "TempoEscrita", "500");
    printer_->Control("offline");
    ASSERT_TRUE(printer_->WaitForLine("ok"));
    ASSERT_EQ(Vaskor_EnviaBuffer("held while off line\r\n"), 1);
    ASSERT_EQ(Vaskor_AcionaGuilhotina(1), 1);
    EXPECT_EQ(Vaskor_VerificaOnLine(), 2);
    printer_->Control("online");
    const std::string transcript = Transcript(printer_->WaitForReceipt());
    EXPECT_EQ(transcript.substr(0, transcript.find('\n')), "held while off line");

    printer_->Control("offline");
    ASSERT_TRUE(printer_->WaitForLine("ok"));
    ASSERT_EQ(Vaskor_EnviaBuffer(std::string(4096, 'x').c_str()), 1);
    EXPECT_EQ(Vaskor_VerificaOnLine(), 2) << "answered with the buffer full";
    EXPECT_EQ(Vaskor_EnviaBuffer(std::string(4 << 20, 'y').c_str()), 0);
}

// The QR payload as the XML of a sale or a cancellation gives it:
// key|date and time|amount|consumer|signature (which may sit between line breaks).
std::string QrPayloadOf(const char* xmlPath) {
    pugi::xml_document document;
    document.load_file(xmlPath);
    const pugi::xml_node cfe = document.document_element().child("infCFe");
    const pugi::xml_node ide = cfe.child("ide"), dest = cfe.child("dest");
    const std::string consumer =
        dest.child("CPF") ? dest.child_value("CPF") : dest.child_value("CNPJ");
    return std::string(cfe.attribute("Id").value()).substr(3) + "|" + ide.child_value("dEmi") +
           ide.child_value("hEmi") + "|" + cfe.child("total").child_value("vCFe") + "|" + consumer +
           "|" + QString(ide.child_value("assinaturaQRCODE")).trimmed().toStdString();
}

TEST_P(RoundTrip, SatExtractQrCodeAndKeyReadBack) {
    const char* sample = SAT_EXAMPLES_DIR "/venda-31-itens-teste.xml";
    const std::string payload = QrPayloadOf(sample);
    ASSERT_GT(payload.size(), 44u + 300u);
    ASSERT_EQ(Vaskor_ImprimeCupomSATCompleto(sample), 1);
    const QString png = printer_->WaitForReceipt();
    QString error;
    const QStringList read = ReadBarcodes(png, Reader::Zbar, &error);
    EXPECT_TRUE(read.contains(QString::fromStdString(payload))) << read.join("\n").toStdString();
    EXPECT_TRUE(read.contains(QString::fromStdString(payload.substr(0, 44))))
        << "the key's Code 128";
}

// The example documents a user prints and the layout tests' fixtures.
std::vector<std::filesystem::path> satDocuments() {
    std::vector<std::filesystem::path> documents;
    for (const char* folder : {SAT_EXAMPLES_DIR, SAT_FIXTURES_DIR}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".xml") {
                documents.push_back(entry.path());
            }
        }
    }
    std::ranges::sort(documents);
    return documents;
}

// Each paper the settings describe, on a virtual printer just as wide (its dots given to
// printOn), with the settings file beside this executable pointing COM1 at it.
template <typename PrintOn> void onEveryPaper(PrintOn printOn) {
    struct Paper {
        const char* columns;
        const char* dots; // PontosLinha; empty for what Colunas implies
        int printerWidth;
    };
    const Paper papers[] = {{"48", "", 576}, {"42", "", 384}, {"32", "", 384}, {"42", "512", 512}};
    const std::string iniPath =
        QDir(QCoreApplication::applicationDirPath()).filePath("VASKOR.INI").toStdString();
    for (const Paper& paper : papers) {
        SCOPED_TRACE(std::string("Colunas=") + paper.columns + " PontosLinha=" + paper.dots);
        PrinterProcess printer({"--width", QString::number(paper.printerWidth)});
        ASSERT_TRUE(printer.Ready()) << printer.Errors().toStdString();
        std::filesystem::remove(iniPath);
        IniFile ini(iniPath);
        ini.WriteString("Portas", "COM1", printer.PortValue(false).toStdString());
        ini.WriteString("Impressora", "Colunas", paper.columns);
        if (*paper.dots != '\0') {
            ini.WriteString("Impressora", "PontosLinha", paper.dots);
        }
        printOn(printer, paper.printerWidth);
    }
    std::filesystem::remove(iniPath);
}

// The receipt's transcript, after checking that no line wrapped (the printer notes every
// line it wraps) and that every symbol was printed.
std::string transcriptWithoutWrapping(const QString& png) {
    const std::string transcript = Transcript(png);
    EXPECT_EQ(transcript.find("[wrapped"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("not printed"), std::string::npos) << transcript;
    return transcript;
}

// Every extract fits each paper, and the QR Code of the first complete extract reads back
// (every extract's is the same size).
TEST(SatPaperWidth, EveryExtractFitsItsPaperWithoutAWrappedLine) {
    using Print = int32_t (*)(const char*);
    const std::pair<Print, const char*> extracts[] = {{Vaskor_ImprimeCupomSATCompleto, "completo"},
                                                      {Vaskor_ImprimeCupomSATResumido, "resumido"}};
    const std::vector<std::filesystem::path> documents = satDocuments();
    onEveryPaper([&](PrinterProcess& printer, int) {
        for (const std::filesystem::path& document : documents) {
            const std::string path = document.string();
            for (const auto& [print, kind] : extracts) {
                SCOPED_TRACE(document.filename().string() + " " + kind);
                char reply[201] = {};
                ASSERT_EQ(print(path.c_str()), 1) << (Vaskor_RetornoImpressora(reply), reply);
                const QString png = printer.WaitForReceipt();
                transcriptWithoutWrapping(png);
                if (document == documents.front() && kind == extracts[0].second) {
                    QString error;
                    EXPECT_TRUE(ReadBarcodes(png, Reader::Zbar, &error)
                                    .contains(QString::fromStdString(QrPayloadOf(path.c_str()))))
                        << error.toStdString();
                }
            }
        }
    });
}

// An NFC-e example as the DANFE must show it: the QR Code's text as the XML holds it (CDATA
// and the blanks around it apart), the access key, and how many copies it prints (two while
// pending authorisation in contingency).
struct NfceExample {
    std::filesystem::path path;
    std::string qrCode, key;
    int copies = 1;
};

NfceExample nfceExample(const std::filesystem::path& path) {
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_file(path.c_str())) << path;
    const pugi::xml_node root = xml.document_element();
    const pugi::xml_node nfe = std::string_view(root.name()) == "NFe" ? root : root.child("NFe");
    const std::string qrCode = nfe.child("infNFeSupl").child("qrCode").text().get();
    return {path, QString::fromStdString(qrCode).trimmed().toStdString(),
            std::string(nfe.child("infNFe").attribute("Id").value()).substr(3),
            std::string_view(root.name()) == "NFe" ? 2 : 1};
}

std::vector<NfceExample> nfceExamples() {
    std::vector<NfceExample> examples;
    for (const auto& entry : std::filesystem::directory_iterator(NFCE_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".xml") {
            examples.push_back(nfceExample(entry.path()));
        }
    }
    std::ranges::sort(examples, {}, &NfceExample::path);
    return examples;
}

// The key as the transcript shows it: the lines of 4-character groups, joined.
std::string keyInGroupsOf(const std::string& transcript) {
    static const QRegularExpression kGroups("^[0-9A-Z]{4}( [0-9A-Z]{4})+$");
    std::string key;
    for (const QString& line : QString::fromStdString(transcript).split('\n')) {
        if (kGroups.match(line.trimmed()).hasMatch()) {
            key += (key.empty() ? "" : " ") + line.trimmed().toStdString();
        }
    }
    return key;
}

std::string withoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Every NFC-e example prints complete and summarised on each paper through the NFC-e entry
// points, every copy of it, with no line wrapped and every symbol printed; the QR Code
// reads back (zbar) as the XML's exact text, and the key read from the transcript in its
// groups is the document's.
TEST(NfcePaperWidth, EveryDanfeFitsItsPaperAndReadsBack) {
    using Print = int32_t (*)(const char*);
    const std::pair<Print, const char*> forms[] = {{Vaskor_ImprimeDanfeNFCeCompleto, "completo"},
                                                   {Vaskor_ImprimeDanfeNFCeResumido, "resumido"}};
    const std::vector<NfceExample> examples = nfceExamples();
    ASSERT_GE(examples.size(), 12u);
    onEveryPaper([&](PrinterProcess& printer, int) {
        for (const NfceExample& example : examples) {
            for (const auto& [print, form] : forms) {
                SCOPED_TRACE(example.path.filename().string() + " " + form);
                char reply[201] = {};
                ASSERT_EQ(print(example.path.c_str()), 1)
                    << (Vaskor_RetornoImpressora(reply), reply);
                for (int copy = 1; copy <= example.copies; ++copy) {
                    const QString png = printer.WaitForReceipt();
                    ASSERT_FALSE(png.isEmpty()) << "copy " << copy;
                    const std::string transcript = transcriptWithoutWrapping(png);
                    EXPECT_EQ(withoutSpaces(keyInGroupsOf(transcript)), example.key) << transcript;
                    EXPECT_EQ(keyInGroupsOf(transcript).size(), 54u) << "11 groups of 4";
                    if (copy == 1) {
                        QString error;
                        const QStringList read = ReadBarcodes(png, Reader::Zbar, &error);
                        EXPECT_EQ(read, QStringList{QString::fromStdString(example.qrCode)})
                            << error.toStdString();
                    }
                }
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Transports, RoundTrip, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pty" : "Tcp"; });

// ---- Printer profiles ------------------------------------------------------------

// A virtual printer playing a profile, and VASKOR.INI pointing COM1 at it with the library's
// own profile (which may be another, to show what a mismatch prints).
class PlayedPrinter {
  public:
    PlayedPrinter(const std::string& played, const std::string& settings)
        : printer_({"--profile", QString::fromStdString(played), "--settle-ms", "300"}) {
        const std::string path =
            QDir(QCoreApplication::applicationDirPath()).filePath("VASKOR.INI").toStdString();
        WriteFile(path, "[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" +
                            printer_.PortValue(false).toStdString() + "\n" + settings);
        path_ = path;
    }
    ~PlayedPrinter() { std::filesystem::remove(path_); }

    bool Ready() const { return printer_.Ready(); }

    // The paper printed so far: cut where the printer has a cutter; without one, the library
    // feeds it to the tear bar, and the printer saves it once it stops printing. A fiscal
    // receipt ends in its own cut.
    QString Paper(bool cutter, bool cutHere = true) {
        if (cutHere) {
            EXPECT_EQ(Vaskor_AcionaGuilhotina(1), 1);
        }
        if (cutter) {
            return printer_.WaitForReceipt();
        }
        const std::optional<QString> line = printer_.WaitForLine("uncut ");
        return line ? line->section(' ', 2) : QString();
    }

  private:
    PrinterProcess printer_;
    std::string path_;
};

std::string LastReplyText() {
    char reply[201] = {};
    Vaskor_RetornoImpressora(reply);
    return reply;
}

struct PlayedProfile {
    const char* name;
    bool cutter;
    const char* pc850Text; // "Ação, pão, Ò" as the printer shows it
    const char* pc860Text; // "Ação, pão, Õ" as the printer shows it
};

const PlayedProfile kProfiles[] = {
    {"epson", true, "Ação, pão, Ò", "Ação, pão, Õ"},
    {"epson512", true, "Ação, pão, Ò", "Ação, pão, Õ"},
    {"wincor", true, "Ação, pão, Ò", "Ação, pão, Õ"},
    {"generico58", false, "Ação, pão, Ò", "Ação, pão, Õ"},
    // Its only table stands in for the two it lacks: what PC437 lacks prints as ?.
    {"impacto", true, "Aç?o, p?o, ?", "Aç?o, p?o, ?"},
};

// The library and the printer of each family agree on its numbers: text asked for in each
// of the three tables comes off the paper as it was sent.
TEST(Profiles, TextInEachTableReadsBackOnThePrinterOfEachProfile) {
    for (const PlayedProfile& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        PlayedPrinter printer(profile.name, std::string("[Impressora]\nPerfil=") + profile.name);
        ASSERT_TRUE(printer.Ready());
        for (const auto& [table, text] :
             {std::pair{0, "Çüé ñ £ café"}, std::pair{2, "Ação, pão, Ò"},
              std::pair{3, "Ação, pão, Õ"}}) {
            ASSERT_EQ(Vaskor_EnviaBufferFormatado((std::string(text) + "\r\n").c_str(), table, 0, 0,
                                                  0, 0),
                      1)
                << LastReplyText();
        }
        const std::string transcript = Transcript(printer.Paper(profile.cutter));
        std::size_t lines = 0;
        for (int line = 0; line < 3; ++line) {
            lines = transcript.find('\n', lines) + 1;
        }
        EXPECT_EQ(transcript.substr(0, lines), std::string("Çüé ñ £ café\n") + profile.pc850Text +
                                                   "\n" + profile.pc860Text + "\n")
            << transcript;
    }
}

// Accents print right only when the numbers match: the epson numbers on a wincor printer
// select a table it does not have for PC850.
TEST(Profiles, TheWrongNumbersPrintTheWrongLetters) {
    PlayedPrinter printer("wincor", "[Impressora]\nPerfil=epson\n");
    ASSERT_TRUE(printer.Ready());
    ASSERT_EQ(Vaskor_EnviaBufferFormatado("Ação\r\n", 2, 0, 0, 0, 0), 1);
    const std::string transcript = Transcript(printer.Paper(true));
    EXPECT_EQ(transcript.substr(0, transcript.find("---")),
              "[code table 2 not available: PC437 used]\nAç╞o\n");
}

// A native QR Code sent to a family without GS ( k prints nothing; with the library's own
// profile the same call prints a picture of the symbol that reads back, through each
// family's image command.
TEST(Profiles, AQrCodeReadsBackOnPrintersWithoutGsK) {
    const std::string data = QrSample();
    for (const PlayedProfile& profile : kProfiles) {
        if (std::string(profile.name).starts_with("epson")) {
            continue;
        }
        SCOPED_TRACE(profile.name);
        {
            PlayedPrinter printer(profile.name, "[Impressora]\nPerfil=epson\nColunas=32\n");
            ASSERT_TRUE(printer.Ready());
            ASSERT_EQ(Vaskor_ImprimeCodigoBarrasQRCODE(49, 3, "VASKOR"), 1) << LastReplyText();
            const QString png = printer.Paper(profile.cutter);
            EXPECT_NE(Transcript(png).find("[QR Code (GS ( k) ignored"), std::string::npos)
                << Transcript(png);
            QString error;
            EXPECT_TRUE(ReadBarcodes(png, Reader::Zbar, &error).isEmpty());
        }
        PlayedPrinter printer(profile.name, std::string("[Impressora]\nPerfil=") + profile.name);
        ASSERT_TRUE(printer.Ready());
        ASSERT_EQ(Vaskor_ImprimeCodigoBarrasQRCODE(49, 3, data.c_str()), 1) << LastReplyText();
        EXPECT_NE(LastReplyText().find("QR Code (como imagem) enviado"), std::string::npos);
        const QString png = printer.Paper(profile.cutter);
        QString error;
        EXPECT_EQ(ReadBarcodes(png, Reader::Zbar, &error),
                  QStringList{QString::fromStdString(data)})
            << error.toStdString() << Transcript(png);
    }
}

// The fiscal receipts follow the profile too: the QR Codes and keys of the CF-e-SAT extract
// and of the DANFE NFC-e read back from the paper of each family without GS ( k.
TEST(Profiles, AFiscalReceiptsQrCodeReadsBackOnPrintersWithoutGsK) {
    const char* sample = SAT_EXAMPLES_DIR "/venda-31-itens-teste.xml";
    const QString payload = QString::fromStdString(QrPayloadOf(sample));
    const NfceExample nfce = nfceExample(NFCE_EXAMPLES_DIR "/autorizada.xml");
    for (const PlayedProfile& profile : kProfiles) {
        if (std::string(profile.name).starts_with("epson")) {
            continue;
        }
        SCOPED_TRACE(profile.name);
        PlayedPrinter printer(profile.name, std::string("[Impressora]\nPerfil=") + profile.name);
        ASSERT_TRUE(printer.Ready());
        ASSERT_EQ(Vaskor_ImprimeCupomSATCompleto(sample), 1) << LastReplyText();
        const QString png = printer.Paper(profile.cutter, false);
        const std::string transcript = Transcript(png);
        EXPECT_EQ(transcript.find("ignored"), std::string::npos) << transcript;
        EXPECT_EQ(transcript.find("[wrapped"), std::string::npos) << transcript;
        QString error;
        const QStringList read = ReadBarcodes(png, Reader::Zbar, &error);
        EXPECT_TRUE(read.contains(payload)) << error.toStdString() << read.join("\n").toStdString();
        // Narrow paper carries the key in two symbols of 22 digits.
        EXPECT_TRUE(read.contains(payload.left(44)) ||
                    (read.contains(payload.left(22)) && read.contains(payload.mid(22, 22))))
            << "the key's Code 128: " << read.join("\n").toStdString();

        ASSERT_EQ(Vaskor_ImprimeDanfeNFCeCompleto(nfce.path.c_str()), 1) << LastReplyText();
        const QString danfe = printer.Paper(profile.cutter, false);
        EXPECT_TRUE(
            ReadBarcodes(danfe, Reader::Zbar, &error).contains(QString::fromStdString(nfce.qrCode)))
            << error.toStdString() << Transcript(danfe);
    }
}

// The drawer's pin follows the settings, and the printer notes which one it pulsed.
TEST(Profiles, TheDrawerIsPulsedOnThePinOfTheSettings) {
    PlayedPrinter printer("wincor", "[Impressora]\nPerfil=wincor\n[Perfil:wincor]\nGavetaPino=5\n");
    ASSERT_TRUE(printer.Ready());
    ASSERT_EQ(Vaskor_AcionaGaveta(), 1) << LastReplyText();
    EXPECT_NE(Transcript(printer.Paper(true)).find("[drawer pulse on pin 5]"), std::string::npos);
}

// ---- PDF pages -------------------------------------------------------------------

// Squares of a QR Code of data, drawn by zint, filling the square from (left, top), side
// wide.
void drawQrCode(QPainter& painter, const std::string& data, double left, double top, double side) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_QRCODE;
    ASSERT_LT(ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data.data()),
                              int(data.size())),
              ZINT_ERROR);
    ASSERT_LT(ZBarcode_Buffer_Vector(symbol, 0), ZINT_ERROR);
    const double scale = side / symbol->vector->width;
    for (const zint_vector_rect* square = symbol->vector->rectangles; square != nullptr;
         square = square->next) {
        painter.fillRect(QRectF(left + square->x * scale, top + square->y * scale,
                                square->width * scale, square->height * scale),
                         Qt::black);
    }
    ZBarcode_Delete(symbol);
}

// The pages of the receipt below: 80 mm wide, 60 and 80 mm tall, as whole points.
const QPageSize kReceiptPages[] = {QPageSize(QSizeF(80, 60), QPageSize::Millimeter),
                                   QPageSize(QSizeF(80, 80), QPageSize::Millimeter)};

// A receipt of two pages as a shop's program makes it with Qt: text in a font the file
// carries, a frame, and on the second page a QR Code.
void writeReceiptPdf(const QString& path, const std::string& qrCode) {
    QPdfWriter writer(path);
    writer.setResolution(72); // painting in points
    writer.setPageMargins({});
    writer.setPageSize(kReceiptPages[0]);
    QPainter painter(&writer);
    painter.setFont(QFont("DejaVu Sans", 9));
    painter.drawRect(QRectF(4, 4, 219, 162));
    painter.drawText(QPointF(12, 24), "PADARIA MODELO LTDA");
    painter.drawText(QPointF(12, 44), "Pao frances 10 un      R$ 7,50");
    painter.drawText(QPointF(12, 60), "Cafe 500 g             R$ 18,90");
    painter.setFont(QFont("DejaVu Sans", 12, QFont::Bold));
    painter.drawText(QPointF(12, 90), "TOTAL  R$ 26,40");
    writer.setPageSize(kReceiptPages[1]);
    writer.newPage();
    painter.setFont(QFont("DejaVu Sans", 9));
    painter.drawText(QPointF(12, 20), "Consulte pelo QR Code");
    drawQrCode(painter, qrCode, 56, 36, 113);
}

// The raster pictures the transcript notes, as "WIDTH x HEIGHT".
std::vector<std::string> picturesIn(const std::string& transcript) {
    static const QRegularExpression kPicture(R"(\[raster image (\d+ x \d+) dots)");
    std::vector<std::string> pictures;
    for (const QRegularExpressionMatch& match :
         kPicture.globalMatch(QString::fromStdString(transcript))) {
        pictures.push_back(match.captured(1).toStdString());
    }
    return pictures;
}

// Each page prints as a picture as wide as each paper, apart from the next; the QR Code on
// the second page reads back.
TEST(PdfPages, EachPageOfAPdfFillsEachPaperAndItsQrCodeReadsBack) {
    const TemporaryFolder folder;
    const std::string qrCode = "https://www.sefaz.example/nfce?p=35991234567890123456789012345";
    const QString path = QString::fromStdString(folder.File("recibo.pdf"));
    writeReceiptPdf(path, qrCode);
    onEveryPaper([&](PrinterProcess& printer, int dots) {
        ASSERT_EQ(Vaskor_ImprimeImagem(path.toUtf8().constData(), 0), 1) << LastReplyText();
        std::vector<std::string> pictures;
        int height = 0;
        for (const QPageSize& page : kReceiptPages) {
            const QSize points = page.sizePoints();
            const int down = int(std::lround(double(dots) * points.height() / points.width()));
            pictures.push_back(std::to_string(dots) + " x " + std::to_string(down));
            height += down;
        }
        EXPECT_EQ(LastReplyText(), "Arquivo PDF recibo.pdf (2 paginas, " + std::to_string(dots) +
                                       " x " + std::to_string(height) + " pontos) enviado para " +
                                       "COM1 (" + printer.PortValue(false).toStdString() + ")");
        ASSERT_EQ(Vaskor_AcionaGuilhotina(1), 1);
        const QString png = printer.WaitForReceipt();
        const std::string transcript = Transcript(png);
        EXPECT_EQ(picturesIn(transcript), pictures) << transcript;
        QString error;
        EXPECT_EQ(ReadBarcodes(png, Reader::Zbar, &error),
                  QStringList{QString::fromStdString(qrCode)})
            << error.toStdString();
    });
}

} // namespace
} // namespace vaskor::vp
