// SPDX-License-Identifier: MIT
// The session over a printer in memory: what each operation sends, what it remembers
// between calls, and what it says when the port fails or the printer misbehaves.

#include "framework/session/PrinterSession.h"
#include "framework/base/ReplyText.h"
#include "framework/ports/MemoryPrinter.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestImages.h"
#include "tests/common/TestPdf.h"

#include <gtest/gtest.h>

#include <functional>

namespace vaskor::test {
namespace {

using namespace std::string_literals;

class Session : public ::testing::Test {
  protected:
    Session() { settings_.port = ParsePortValue("/dev/memoria", {}); }

    PrinterSession& Open() {
        session_.emplace([this] { return std::make_shared<const LibrarySettings>(settings_); },
                         printer_.Opener());
        return *session_;
    }

    LibrarySettings settings_;
    MemoryPrinter printer_;
    std::optional<PrinterSession> session_;
};

// Anything may change the printer's table between two calls (a fiscal receipt selects its
// own, another program, a power cycle): text above 0x7F always brings the session's table.
TEST_F(Session, TextNeverReliesOnTheTableThePrinterHolds) {
    PrinterSession& session = Open();
    ASSERT_TRUE(session.SendText("\xC3\xA7")); // a new session: PC437
    EXPECT_EQ(printer_.Written(), "\x1C\x2E\x1B\x74\x00\x87"s);
    ASSERT_TRUE(session.SendFormatted("x", 3, 0, 0, 0));
    ASSERT_TRUE(session.SendBytes("\x1B\x74\x02", "Bloco"));
    printer_.ClearWritten();
    ASSERT_TRUE(session.SendText("\xC3\x83")); // Ã
    ASSERT_TRUE(session.SendExpanded("\xC3\x83"));
    ASSERT_TRUE(session.SendText("ok"));
    EXPECT_EQ(printer_.Written(), "\x1C\x2E\x1B\x74\x03\x8E"
                                  "\x1C\x2E\x1B\x74\x03\x1D\x21\x10\x8E\x1D\x21\x00"
                                  "ok"s);
}

// A character the table lacks still prints, as '?', and the reply names it and the tables
// that have it, within the reply's 200 bytes and with its advice whole.
TEST_F(Session, CharactersATableLacksAreNamedInTheReply) {
    const std::string sent = "enviado para COM1 (/dev/memoria)";
    const struct {
        const char* name;
        std::function<Result<ReplyText>(PrinterSession&)> call;
        std::string reply;
    } cases[] = {
        {"plain text in PC437", [](PrinterSession& s) { return s.SendText("ção"); },
         "Texto " + sent + "; 'ã' impresso como ? em PC437 (existe em PC850, PC860)"},
        {"formatted in PC850",
         [](PrinterSession& s) { return s.SendFormatted("€ e œ", 2, 0, 0, 0); },
         "Texto formatado " + sent +
             "; '€', 'œ' impressos como ? em PC850 (nenhuma tabela os tem)"},
        {"bold, some in another table", [](PrinterSession& s) { return s.SendBold("Ã€"); },
         "Texto em negrito " + sent +
             "; 'Ã', '€' impressos como ? em PC437 (alguns existem em PC850, PC860)"},
        {"expanded, a byte that is no character",
         [](PrinterSession& s) {
             return s.SendExpanded("a\x81"
                                   "b\x81");
         },
         "Texto expandido " + sent + "; U+FFFD impresso como ? em PC437 (nenhuma tabela o tem)"},
        {"every character in the table", [](PrinterSession& s) { return s.SendText("çé"); },
         "Texto " + sent},
        {"more than the reply holds",
         [](PrinterSession& s) { return s.SendText("ÃÕÁÍÓÚ€œŒšž∑∫ŠŽŸ†‡•…‰‹›"); },
         "Texto " + sent +
             "; 'Ã', 'Õ', 'Á', 'Í', 'Ó', 'Ú', '€', 'œ', 'Œ', 'š', 'ž', '∑', '∫', 'Š', 'Ž' e mais 8 "
             "impressos como ? em PC437 (alguns existem em PC850, PC860)"},
    };
    for (const auto& c : cases) {
        const Result<ReplyText> reply = c.call(Open());
        ASSERT_TRUE(reply) << c.name << ": " << reply.Error().Reply();
        EXPECT_EQ(reply->Text(), c.reply) << c.name;
        EXPECT_LE(reply->Text().size(), kReplyCapacity) << c.name;
    }
}

// Whatever happened in between (a receipt that ends with ESC @, raw bytes), a barcode is
// drawn at the module width it was measured with.
TEST_F(Session, EachBarcodeBringsTheModuleWidthItWasCheckedAgainst) {
    PrinterSession& session = Open();
    ASSERT_TRUE(session.PrintBarcode(Symbology::Ean8, "1234567")); // printers start at 3
    ASSERT_TRUE(session.ConfigureBarcode(60, 4, 0, 0));
    ASSERT_TRUE(session.SendBytes("\x1B\x40", "Bloco"));
    ASSERT_TRUE(session.PrintBarcode(Symbology::Ean8, "1234567"));
    EXPECT_EQ(printer_.Written(), "\x1D\x77\x03\x1D\x6B\x44\x07"
                                  "1234567"
                                  "\x1D\x68\x3C\x1D\x77\x04\x1D\x48\x00\x1D\x66\x00"
                                  "\x1B\x40"
                                  "\x1D\x77\x04\x1D\x6B\x44\x07"
                                  "1234567"s);
    settings_.paper = PaperGeometry(32); // 58 mm: 67 modules at 6 are 402 dots, more than 384
    ASSERT_TRUE(session.ConfigureBarcode(60, 6, 0, 0));
    const Result<ReplyText> refused = session.PrintBarcode(Symbology::Ean8, "1234567");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().cause, Cause::DataRefused);
    EXPECT_NE(refused.Error().Reply().find("use largura ate 5; nada foi enviado"),
              std::string::npos)
        << refused.Error().Reply();
    settings_.paper = PaperGeometry(32, 512); // the printable dots decide, not the columns
    EXPECT_TRUE(session.PrintBarcode(Symbology::Ean8, "1234567"));
}

// A barcode with its own setup: refused data sends no setup either, and what is sent is
// what the setup call and then the barcode call would send.
TEST_F(Session, ABarcodeWithItsSetupIsSentWholeOrNotAtAll) {
    settings_.paper = PaperGeometry(32); // 58 mm: 67 modules at 6 are 402 dots, more than 384
    PrinterSession& session = Open();
    for (const auto& [data, width] : {std::pair{"12a", 2}, std::pair{"1234567", 6}}) {
        const Result<ReplyText> refused =
            session.PrintBarcode(Symbology::Ean8, data, 60, width, 2, 0);
        ASSERT_FALSE(refused) << data;
        EXPECT_EQ(refused.Error().cause, Cause::DataRefused);
        EXPECT_TRUE(refused.Error().Reply().ends_with("; nada foi enviado"))
            << refused.Error().Reply();
    }
    EXPECT_EQ(printer_.Opens(), 0);

    const Result<ReplyText> sent = session.PrintBarcode(Symbology::Ean8, "1234567", 60, 1, 2, 0);
    ASSERT_TRUE(sent) << sent.Error().Reply();
    EXPECT_EQ(sent->Text(), "Codigo de barras EAN8 enviado para COM1 (/dev/memoria); "
                            "largura 1 ajustada para 2");
    const std::string together = printer_.Written();
    printer_.ClearWritten();
    PrinterSession apart([this] { return std::make_shared<const LibrarySettings>(settings_); },
                         printer_.Opener());
    ASSERT_TRUE(apart.ConfigureBarcode(60, 1, 2, 0));
    ASSERT_TRUE(apart.PrintBarcode(Symbology::Ean8, "1234567"));
    EXPECT_EQ(together, printer_.Written());
}

TEST_F(Session, StatusIsTheFirstByteThatComesBack) {
    PrinterSession& session = Open();
    printer_.answer = "\x1E\x12"s; // off line, drawer sensor set; what follows is no answer
    const Result<StatusAnswer> online = session.QueryStatus(StatusQuery::OnLine);
    ASSERT_TRUE(online) << online.Error().Reply();
    EXPECT_EQ(online->status, 2);
    EXPECT_EQ(online->text, "Impressora off line");
    settings_.drawerInverted = true;
    EXPECT_EQ(session.QueryStatus(StatusQuery::Drawer)->status, 1);
    EXPECT_EQ(printer_.Written(), "\x10\x04\x01\x10\x04\x01"s);
}

// A device that answers with anything but a status byte is no printer, or not at this
// speed, even when a later byte would fit the status form ("R" of "Request" does): the
// reply shows what it sent, escaped and cut short, and no state is made up.
TEST_F(Session, ADeviceThatAnswersSomethingElseIsNotTakenForAPrinter) {
    const std::string notAPrinter = "COM1 (/dev/memoria): nao responde como impressora ESC/POS "
                                    "(velocidade errada, ou outro tipo de aparelho?); recebeu: ";
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.1 400 Bad Request\r\n", "HTTP/1.1 400..."},
        {"\x00\xFF\x13\x1E"s, "\\x00\\xFF\\x13\\x1E"},
        {"OK\r\n\\", "OK\\r\\n\\x5C"},
        {"\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C",
         "\\x80\\x81\\x82\\x83\\x84\\x85\\x86\\x87\\x88\\x89\\x8A\\x8B..."},
    };
    for (const auto& [sent, shown] : cases) {
        printer_.answer = sent;
        const Result<StatusAnswer> answer = Open().QueryStatus(StatusQuery::PaperEnd);
        ASSERT_FALSE(answer) << shown;
        EXPECT_EQ(answer.Error().cause, Cause::PortUnreachable);
        EXPECT_EQ(answer.Error().Reply(), notAPrinter + shown);
    }
}

// A line that keeps delivering bytes that are no answer (a printer streaming garbage, a
// wrong speed) must not hold the query, however many bytes come.
TEST_F(Session, AStatusQueryEndsWhateverTheLineSends) {
    settings_.responseTimeout = std::chrono::seconds(20);
    printer_.flood = std::chrono::seconds(60);
    printer_.answer = "\x12";
    const auto started = std::chrono::steady_clock::now();
    const Result<StatusAnswer> answer = Open().QueryStatus(StatusQuery::PaperEnd);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "the reply was made as soon as the bytes it shows had come";
    ASSERT_FALSE(answer);
    EXPECT_TRUE(answer.Error().Reply().ends_with("recebeu: \\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF"
                                                 "\\xFF\\xFF\\xFF\\xFF..."))
        << answer.Error().Reply();
}

TEST_F(Session, PortFailuresNameThePortAndSendNothing) {
    struct Case {
        const char* name;
        std::optional<Failure> open;
        std::optional<Failure> write;
    };
    const Failure stall =
        NotReady("impressora.parada", "a impressora nao recebeu dados por 100 ms");
    const Failure reset =
        Unreachable("porta.envio", "a impressora fechou a conexao durante o envio");
    const std::vector<Case> cases = {
        {"cannot open", Unreachable("porta.dispositivo", "nao foi possivel abrir"), std::nullopt},
        {"in use", Busy("porta.em-uso", "esta em uso por outro programa"), std::nullopt},
        {"stall", std::nullopt, stall},
        {"reset", std::nullopt, reset},
    };
    for (const Case& c : cases) {
        printer_.openFailure = c.open;
        printer_.writeFailure = c.write;
        const Failure& expected = c.open ? *c.open : *c.write;
        const Result<ReplyText> drawer = Open().OpenDrawer();
        ASSERT_FALSE(drawer) << c.name;
        EXPECT_EQ(drawer.Error().cause, expected.cause) << c.name;
        EXPECT_FALSE(drawer.Error().NothingSent()) << c.name;
        EXPECT_EQ(drawer.Error().Reply(), "COM1 (/dev/memoria): " + expected.reason) << c.name;
        EXPECT_FALSE(Open().QueryStatus(StatusQuery::OnLine)) << c.name;
    }
    EXPECT_EQ(printer_.Written(), "");
}

TEST_F(Session, RefusedDataNeverOpensThePort) {
    PrinterSession& session = Open();
    EXPECT_FALSE(session.PrintBarcode(Symbology::Itf, "123"));
    EXPECT_FALSE(session.PrintQrCode(51, 6, std::string(421, 'x')));
    EXPECT_FALSE(session.SendFormatted("x", 1, 0, 0, 0));
    EXPECT_FALSE(session.Cut(2));
    EXPECT_EQ(printer_.Opens(), 0);
}

TEST_F(Session, SettingsAreTakenAtEveryCall) {
    PrinterSession& session = Open();
    const auto paperOfTheCall = [&session] {
        PaperGeometry paper;
        EXPECT_TRUE(session.Prepare([&paper](const LibrarySettings& settings) {
            paper = settings.paper;
            return Result<PreparedJob>(RawJob(settings, "", "Nada"));
        }));
        return paper;
    };
    EXPECT_EQ(paperOfTheCall(), PaperGeometry(48));
    settings_.paper = PaperGeometry(42, 512);
    EXPECT_EQ(paperOfTheCall(), PaperGeometry(42, 512));
    settings_.port = SettingsWrong("porta.nome", "A porta 'LPT1' nao existe");
    settings_.portName = "LPT1";
    const Result<ReplyText> cut = session.Cut(1);
    EXPECT_EQ(cut.Error().Reply(), "LPT1: A porta 'LPT1' nao existe; nada foi enviado");
    EXPECT_EQ(printer_.Opens(), 0);
}

std::string LogoPng(int width, int height) {
    return PngBytes(RgbaPng(width, height, [](int x, int y) {
        const uint8_t ink = (x / 10 + y / 10) % 2 == 0 ? 0 : 255; // a chequerboard
        return std::array<uint8_t, 4>{ink, ink, ink, 255};
    }));
}

// The picture rebuilt from the bytes sent is the picture in the file, centred on the paper
// the settings describe; the reply names the file and the size printed.
TEST_F(Session, APictureIsSentCentredOnThePaperOfTheSettings) {
    const TemporaryFolder folder;
    WriteFile(folder / "logo.png", LogoPng(200, 60));
    for (const PaperGeometry paper :
         {PaperGeometry(48), PaperGeometry(32), PaperGeometry(48, 512)}) {
        SCOPED_TRACE(paper.Dots());
        settings_.paper = paper;
        printer_.ClearWritten();
        const Result<ReplyText> sent = Open().PrintImage(folder.File("logo.png"), 0);
        ASSERT_TRUE(sent) << sent.Error().Reply();
        EXPECT_EQ(sent->Text(),
                  "Arquivo de imagem logo.png (200 x 60 pontos) enviado para COM1 (/dev/memoria)");
        const std::optional<RasterBands> read = ReadRasterBands(printer_.Written());
        ASSERT_TRUE(read);
        const int left = (paper.Dots() - 200) / 2;
        ASSERT_EQ(read->dots.height, 60);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < read->dots.width; ++x) {
                const bool drawn =
                    x >= left && x < left + 200 && ((x - left) / 10 + y / 10) % 2 == 0;
                ASSERT_EQ(read->dots.At(x, y), drawn) << x << ", " << y;
            }
        }
    }
}

// Whatever is wrong with the file or the width, the reply is one line that says so, and
// the port is not even opened.
TEST_F(Session, APictureThatCannotBePrintedSendsNothing) {
    const TemporaryFolder folder;
    const std::string png = LogoPng(100, 100);
    std::string huge = png, zeroWidth = png;
    huge.replace(16, 8, "\x00\x01\x86\xA0\x00\x01\x86\xA0"s); // 100000 x 100000
    zeroWidth.replace(16, 4, "\x00\x00\x00\x00"s);
    WriteFile(folder / "truncada.png", png.substr(0, png.size() - 30));
    WriteFile(folder / "texto.png", "isto nao e uma imagem\n");
    WriteFile(folder / "vazia.png", "");
    WriteFile(folder / "enorme.png", huge);
    WriteFile(folder / "sem-largura.png", zeroWidth);
    WriteFile(folder / "boa.png", png);
    WriteFile(folder / "quebrado.pdf", "%PDF-1.7\nnada mais\n");
    WriteFile(folder / "longo.pdf",
              test::PdfBytes(std::vector<test::PdfPageSpec>(21, {200, 100, "0 g 0 0 9 9 re f"})));
    struct Case {
        std::string path;
        int32_t width;
        const char* reason;
    };
    const Case cases[] = {
        {folder.File("truncada.png"), 0, "danificada ou incompleta"},
        {folder.File("texto.png"), 0, "nao e uma imagem PNG ou JPEG nem um PDF"},
        {folder.File("vazia.png"), 0, "esta vazio"},
        {folder.Path().string(), 0, "e uma pasta"},
        {folder.File("nao-existe.png"), 0, "nao encontrado"},
        {folder.File("enorme.png"), 0, "100000 x 100000 pixels e grande demais"},
        {folder.File("sem-largura.png"), 0, "nao tem largura ou altura"},
        {folder.File("quebrado.pdf"), 0, "nao e um PDF legivel"},
        {folder.File("longo.pdf"), 0, "tem 21 paginas; o limite e 20"},
        {folder.File("boa.png"), -1, "Largura -1 invalida"},
        {folder.File("boa.png"), 577, "Largura 577 invalida"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.width));
        const Result<ReplyText> sent = Open().PrintImage(c.path, c.width);
        ASSERT_FALSE(sent);
        EXPECT_EQ(sent.Error().cause, Cause::DataRefused);
        EXPECT_NE(sent.Error().Reply().find(c.reason), std::string::npos) << sent.Error().Reply();
        EXPECT_TRUE(sent.Error().Reply().ends_with("; nada foi enviado")) << sent.Error().Reply();
        EXPECT_EQ(sent.Error().Reply().find('\n'), std::string::npos);
    }
    EXPECT_EQ(printer_.Opens(), 0);
}

TEST_F(Session, APictureForAPrinterThatCannotBeReachedIsUnreachable) {
    const TemporaryFolder folder;
    WriteFile(folder / "logo.png", LogoPng(20, 20));
    printer_.openFailure = Unreachable("porta.dispositivo", "nao foi possivel abrir");
    const Result<ReplyText> sent = Open().PrintImage(folder.File("logo.png"), 0);
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.Error().cause, Cause::PortUnreachable);
}

// The printer's profile: its numbers for the tables, the table that stands in for one it
// lacks, its cutter, drawer and QR Code, and a profile that cannot be used.
class ProfileSession : public Session {
  protected:
    PrinterProfile& Printer() {
        if (!settings_.printer) {
            settings_.printer = PrinterProfile{};
        }
        return settings_.printer.Value();
    }
};

TEST_F(ProfileSession, TextSelectsTheTableByThePrintersNumber) {
    Printer().tables.Set(CodeTable::PC850, 1);
    PrinterSession& session = Open();
    ASSERT_TRUE(session.SendFormatted("ã", 2, 0, 0, 0));
    ASSERT_TRUE(session.SendText("ã"));
    EXPECT_EQ(printer_.Written(), "\x1C\x2E\x1B\x74\x01\x1B\x2D\x00\x1D\x21\x00\x1B\x45\x00\xC6"
                                  "\x1B\x45\x00\x1D\x21\x00\x1B\x2D\x00"
                                  "\x1C\x2E\x1B\x74\x01\xC6"s);
}

// A table the printer lacks is printed in the one that stands in for it, and the reply
// says so; the advice names only tables the printer has.
TEST_F(ProfileSession, ATableThePrinterLacksIsServedByTheNearestOne) {
    Printer().name = "impacto";
    Printer().tables.Set(CodeTable::PC850, std::nullopt);
    Printer().tables.Set(CodeTable::PC860, std::nullopt);
    PrinterSession& session = Open();
    const Result<ReplyText> sent = session.SendFormatted("Ação", 2, 0, 0, 0);
    ASSERT_TRUE(sent) << sent.Error().Reply();
    EXPECT_EQ(sent->Text(), "Texto formatado enviado para COM1 (/dev/memoria); PC850 ausente no "
                            "perfil impacto, usada PC437; 'ã' impresso como ? em PC437 (nenhuma "
                            "tabela o tem)");
    EXPECT_EQ(printer_.Written().substr(0, 5), "\x1C\x2E\x1B\x74\x00"s);
    EXPECT_NE(printer_.Written().find("A\x87?o"s), std::string::npos);
    EXPECT_EQ(session.SendText("plain")->Text(), "Texto enviado para COM1 (/dev/memoria)")
        << "text without a letter beyond ASCII needs no table";

    Printer().tables.Set(CodeTable::PC860, 3); // PC860 stands in for PC850 before PC437 does
    printer_.ClearWritten();
    ASSERT_TRUE(session.SendText("ã"));
    EXPECT_EQ(printer_.Written(), "\x1C\x2E\x1B\x74\x03\x84"s);
}

TEST_F(ProfileSession, CutsFollowTheCutter) {
    Printer().name = "loja";
    struct Case {
        Cutter cutter;
        int32_t mode;
        std::string bytes;
        std::string what;
    };
    const Case cases[] = {
        {Cutter::FullAndPartial, 1, "\x1D\x56\x41\x00"s, "Corte total"},
        {Cutter::FullAndPartial, 0, "\x1D\x56\x42\x00"s, "Corte parcial"},
        {Cutter::FullOnly, 0, "\x1D\x56\x41\x00"s, "Corte total (o unico do perfil loja)"},
        {Cutter::PartialOnly, 1, "\x1D\x56\x42\x00"s, "Corte parcial (o unico do perfil loja)"},
        {Cutter::None, 1, "\x1B\x64\x04"s,
         "Perfil loja sem guilhotina: avanco para destacar o papel"},
        {Cutter::None, 0, "\x1B\x64\x04"s,
         "Perfil loja sem guilhotina: avanco para destacar o papel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Printer().cutter = c.cutter;
        printer_.ClearWritten();
        const Result<ReplyText> cut = Open().Cut(c.mode);
        ASSERT_TRUE(cut) << cut.Error().Reply();
        EXPECT_EQ(cut->Text(), c.what + " enviado para COM1 (/dev/memoria)");
        EXPECT_EQ(printer_.Written(), c.bytes);
    }
}

TEST_F(ProfileSession, TheDrawerPulseFollowsThePinAndTimes) {
    Printer().escpos.drawer = {5, 50, 100};
    ASSERT_TRUE(Open().OpenDrawer());
    EXPECT_EQ(printer_.Written(), "\x1B\x70\x01\x32\x64"s);
}

// Without GS ( k the symbol is a picture from the left margin: the quiet zone of four
// modules and every module the size asked for; what is too wide for the paper is refused
// as the native command is.
TEST_F(ProfileSession, AQrCodeWithoutGsKIsAPictureOfExactModules) {
    Printer().qrCode = QrCodeMethod::Picture;
    PrinterSession& session = Open();
    const Result<ReplyText> sent = session.PrintQrCode(49, 4, "VASKOR");
    ASSERT_TRUE(sent) << sent.Error().Reply();
    EXPECT_EQ(sent->Text(), "QR Code (como imagem) enviado para COM1 (/dev/memoria)");
    const std::optional<RasterBands> read = ReadRasterBands(printer_.Written());
    ASSERT_TRUE(read);
    const int side = (21 + 8) * 4; // version 1
    ASSERT_EQ(read->dots.height, side);
    ASSERT_GE(read->dots.width, side);
    for (int y = 0; y < side; y += 4) {
        for (int x = 0; x < read->dots.width; x += 4) {
            const bool quiet = x < 16 || y < 16 || x >= side - 16 || y >= side - 16;
            if (quiet) {
                ASSERT_FALSE(read->dots.At(x, y)) << x << ", " << y;
                continue;
            }
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    ASSERT_EQ(read->dots.At(x + dx, y + dy), read->dots.At(x, y))
                        << x + dx << ", " << y + dy;
                }
            }
        }
    }
    EXPECT_TRUE(read->dots.At(16, 16) && read->dots.At(16 + 6 * 4, 16 + 6 * 4))
        << "the corners of a finder pattern";

    const std::string wide(300, 'x');
    Printer().qrCode = QrCodeMethod::Native;
    const std::string nativeReason = session.PrintQrCode(51, 6, wide).Error().Reply();
    Printer().qrCode = QrCodeMethod::Picture;
    EXPECT_EQ(session.PrintQrCode(51, 6, wide).Error().Reply(), nativeReason);
    EXPECT_NE(nativeReason.find("use modulo ate"), std::string::npos) << nativeReason;
}

// Every call that sends anything is refused with the profile's reason, and sends nothing;
// the status queries do not need the profile.
TEST_F(ProfileSession, AProfileThatCannotBeUsedRefusesEveryCallThatPrints) {
    const std::string reason = "Perfil 'star' de [Impressora] desconhecido; use epson";
    settings_.printer = SettingsWrong("perfil", reason);
    const TemporaryFolder folder;
    WriteFile(folder / "logo.png", LogoPng(20, 20));
    const std::function<Result<ReplyText>(PrinterSession&)> calls[] = {
        [](PrinterSession& s) { return s.SendText("x"); },
        [](PrinterSession& s) { return s.SendFormatted("x", 2, 0, 0, 0); },
        [](PrinterSession& s) { return s.SendBold("x"); },
        [](PrinterSession& s) { return s.SendExpanded("x"); },
        [](PrinterSession& s) { return s.SendBytes("x", "Bloco"); },
        [](PrinterSession& s) { return s.Cut(1); },
        [](PrinterSession& s) { return s.CutPartial(); },
        [](PrinterSession& s) { return s.OpenDrawer(); },
        [](PrinterSession& s) { return s.ConfigureBarcode(80, 2, 0, 0); },
        [](PrinterSession& s) { return s.PrintBarcode(Symbology::Ean8, "1234567"); },
        [](PrinterSession& s) { return s.PrintBarcode(Symbology::Ean8, "1234567", 80, 2, 0, 0); },
        [](PrinterSession& s) { return s.PrintQrCode(49, 4, "x"); },
        [&](PrinterSession& s) { return s.PrintImage(folder.File("logo.png"), 0); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        const Result<ReplyText> sent = calls[i](Open());
        ASSERT_FALSE(sent) << i;
        EXPECT_EQ(sent.Error().cause, Cause::SettingsWrong) << i;
        EXPECT_EQ(sent.Error().Reply(), reason + "; nada foi enviado") << i;
    }
    EXPECT_EQ(printer_.Opens(), 0);
    printer_.answer = "\x12";
    EXPECT_EQ(Open().QueryStatus(StatusQuery::OnLine)->status, 1);
}

// A printer that does not answer status queries is not asked: the reply says so at once.
TEST_F(ProfileSession, APrinterWithoutStatusIsNotAsked) {
    Printer().name = "loja";
    Printer().answersStatus = false;
    const Result<StatusAnswer> answer = Open().QueryStatus(StatusQuery::PaperEnd);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.Error().cause, Cause::PortUnreachable);
    EXPECT_EQ(answer.Error().Reply(),
              "COM1 (/dev/memoria): a impressora do perfil loja nao informa o estado (Status=nao)");
    EXPECT_EQ(printer_.Opens(), 0);
}

// A picture goes in the profile's image command; a profile that cannot be used sends none.
TEST_F(ProfileSession, PicturesGoInTheImageCommandOfTheProfile) {
    const TemporaryFolder folder;
    WriteFile(folder / "logo.png", LogoPng(40, 20));
    Printer().escpos.image = {escpos::ImageCommand::Graphics, false};
    ASSERT_TRUE(Open().PrintImage(folder.File("logo.png"), 0));
    EXPECT_TRUE(printer_.Written().starts_with("\x1B\x61\x00\x1D\x28\x4C"s)) << "no GS ( D, GS ( L";
    printer_.ClearWritten();
    settings_.printer = SettingsWrong("perfil", "Perfil 'x' desconhecido");
    EXPECT_FALSE(Open().PrintImage(folder.File("logo.png"), 0));
    EXPECT_EQ(printer_.Written(), "");
}

} // namespace
} // namespace vaskor::test

namespace vaskor::test {
namespace {

// A program that prints to several printers of one settings file (the print service) opens
// each by its port's name, with that printer's own section, and sees a change of the file at
// the next job.
TEST(SessionForPort, EachPrinterOfAFileByItsName) {
    using namespace std::string_literals;
    const TemporaryFolder folder;
    const std::string ini = folder.File("VASKOR.INI");
    WriteFile(ini, "[Portas]\nCOZINHA=arquivo:cozinha.bin\nCAIXA=arquivo:caixa.bin\n"
                   "[Impressora:COZINHA]\nCorte=nenhum\n");
    const std::unique_ptr<PrinterSession> kitchen = PrinterSession::ForPort(ini, "COZINHA");
    const Result<ReplyText> cut = kitchen->Cut(1);
    ASSERT_TRUE(cut) << cut.Error().Reply();
    EXPECT_EQ(cut->Text(), "Perfil epson sem guilhotina: avanco para destacar o papel enviado "
                           "para COZINHA (arquivo:cozinha.bin)");
    EXPECT_EQ(ReadFile(folder / "cozinha.bin"), "\x1B\x64\x04");
    ASSERT_TRUE(PrinterSession::ForPort(ini, "CAIXA")->Cut(1));
    EXPECT_EQ(ReadFile(folder / "caixa.bin"), "\x1D\x56\x41\x00"s);
    const Result<ReplyText> missing = PrinterSession::ForPort(ini, "BAR")->Cut(1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().cause, Cause::SettingsWrong);
}

} // namespace
} // namespace vaskor::test
