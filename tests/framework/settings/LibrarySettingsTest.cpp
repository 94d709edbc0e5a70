// SPDX-License-Identifier: MIT
// The library's settings, and the settings file read again only when it changes; files
// live in a temporary folder.

#include "framework/settings/LibrarySettings.h"
#include "framework/settings/SettingsFile.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vaskor {
namespace {

// Gives each test its own folder and a path for VASKOR.INI in it. The file does not exist until a
// test writes it, which the tests of defaults rely on.
class Settings : public ::testing::Test {
  protected:
    Settings() : folder_(temporary_.Path().string()), ini_(temporary_.File("VASKOR.INI")) {}

    // Rewritten in place, as an editor that keeps the file does.
    void Write(const std::string& content, const std::string& path = "") const {
        // The stream is a temporary, destroyed at the end of this statement, so the content is
        // flushed and the file closed before a test reads it.
        std::ofstream(path.empty() ? ini_ : path, std::ios::trunc) << content;
    }

    // Reads straight from the path, without the SettingsFile that the later tests use to watch for
    // changes.
    LibrarySettings Load(const std::string& content) const {
        Write(content);
        return ReadLibrarySettings(ini_);
    }

    // Must stay the first member: the constructor builds the other two from it, and members are
    // initialized in the order they are declared.
    test::TemporaryFolder temporary_;
    std::string folder_;
    std::string ini_;
};

TEST_F(Settings, DefaultsWhenTheFileIsMissing) {
    const LibrarySettings settings = ReadLibrarySettings(ini_);
    EXPECT_EQ(settings.portName, "COM1");
    EXPECT_EQ(settings.port->path, "/dev/ttyS0");
    EXPECT_EQ(settings.PortLabel(), "COM1 (/dev/ttyS0)");
    EXPECT_EQ(settings.serial->baudRate, 9600);
    EXPECT_EQ(settings.serial->flowControl, FlowControl::None);
    EXPECT_EQ(settings.responseTimeout.count(), 500);
    EXPECT_EQ(settings.writeTimeout.count(), 5000);
    EXPECT_EQ(settings.keepOpen.count(), 2000);
    EXPECT_FALSE(settings.drawerInverted);
    EXPECT_EQ(settings.paper, PaperGeometry(48, 576));
    EXPECT_EQ(settings.contingencyCopies, 2);
    EXPECT_EQ(settings.logo, "");
}

TEST_F(Settings, EveryKeyIsRead) {
    const LibrarySettings settings = Load("[sistema]\nporta=COM5\n"
                                          "[Portas]\ncom5=arquivo:saida.bin\n"
                                          "[Serial]\nVelocidade=115200\nControleFluxo=rtscts\n"
                                          "[Impressora]\nTempoResposta=250\nTempoEscrita=$3E8\n"
                                          "TempoPortaAberta=0\n"
                                          "GavetaInvertida=1\nColunas=42\nPontosLinha=512\n"
                                          "ViasContingencia=1\nLogotipo=loja/logo.png\n");
    EXPECT_EQ(settings.portName, "COM5");
    EXPECT_EQ(settings.port->scheme, "arquivo");
    EXPECT_EQ(settings.port->path, folder_ + "/saida.bin");
    EXPECT_EQ(settings.serial->baudRate, 115200);
    EXPECT_EQ(settings.serial->flowControl, FlowControl::RtsCts);
    EXPECT_EQ(settings.responseTimeout.count(), 250);
    EXPECT_EQ(settings.writeTimeout.count(), 1000);
    EXPECT_EQ(settings.PortOptionsFor(PortUse::Printing).keepOpen.count(), 0);
    EXPECT_TRUE(settings.drawerInverted);
    EXPECT_EQ(settings.paper, PaperGeometry(42, 512));
    EXPECT_EQ(settings.contingencyCopies, 1);
    // Beside the settings file, as arquivo: ports are; a whole path stays as it is.
    EXPECT_EQ(settings.logo, folder_ + "/loja/logo.png");
    EXPECT_EQ(Load("[Impressora]\nLogotipo=/srv/logo.jpg\n").logo, "/srv/logo.jpg");
}

// PontosLinha is the printer's own figure; without it, or with a value no receipt paper
// has, the paper follows Colunas. The body's font is the widest whose columns fit.
TEST_F(Settings, ThePaperFollowsColumnsAndPrintableDots) {
    struct Case {
        const char* keys;
        int dots, columns;
        Font body;
        int narrowColumns; // font B
    };
    // A font A character takes 12 dots and a font B one 9. With 384 dots, 42 columns of font A
    // would need 504, so the body falls to font B, where 384 / 9 gives 42. The last column follows
    // the width of the text rather than of the paper: 32 columns of font A take 384 dots, hence 42
    // in font B even on 576 dots.
    const Case cases[] = {
        {"", 576, 48, Font::A, 64},
        {"Colunas=48\n", 576, 48, Font::A, 64},
        {"Colunas=42\n", 384, 42, Font::B, 42},
        {"Colunas=32\n", 384, 32, Font::A, 42},
        {"Colunas=42\nPontosLinha=512\n", 512, 42, Font::A, 56},
        {"Colunas=42\nPontosLinha=576\n", 576, 42, Font::A, 56},
        {"Colunas=32\nPontosLinha=576\n", 576, 32, Font::A, 42},
        {"Colunas=48\nPontosLinha=832\n", 832, 48, Font::A, 64},
        {"Colunas=32\nPontosLinha=288\n", 288, 32, Font::B, 32},
        // 48 columns do not fit 384 dots even in font B: the receipt takes the 42 that do.
        {"Colunas=48\nPontosLinha=384\n", 384, 42, Font::B, 42},
        {"Colunas=42\nPontosLinha=360\n", 360, 40, Font::B, 40},
        // Millimetres, a value past the widest roll, or no number: as if absent.
        {"Colunas=48\nPontosLinha=80\n", 576, 48, Font::A, 64},
        {"Colunas=42\nPontosLinha=287\n", 384, 42, Font::B, 42},
        {"Colunas=48\nPontosLinha=833\n", 576, 48, Font::A, 64},
        {"Colunas=32\nPontosLinha=largo\n", 384, 32, Font::A, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const PaperGeometry paper = Load(std::string("[Impressora]\n") + c.keys).paper;
        EXPECT_EQ(paper.Dots(), c.dots);
        EXPECT_EQ(paper.Columns(), c.columns);
        EXPECT_EQ(paper.BodyFont(), c.body);
        // The column count must agree with the font chosen for the body, also where the count was
        // lowered to fit.
        EXPECT_EQ(paper.ColumnsOf(paper.BodyFont()), c.columns);
        EXPECT_EQ(paper.ColumnsOf(Font::B), c.narrowColumns);
        // Guards the edge of the paper: a full line in font B may not be wider than the printable
        // dots.
        EXPECT_LE(paper.ColumnsOf(Font::B) * FontDots(Font::B), paper.Dots());
    }
}

// A program may print through another port of the file than the chosen one: the port is
// resolved as the chosen one would be, and every other key is read as it stands.
TEST_F(Settings, AnotherPortOfTheFile) {
    // The chosen port is COM1, so a result for COM3 can come just from the name passed in. The
    // entry is spelled com3 and must still be found.
    Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=/dev/ttyUSB0\ncom3=tcp://caixa:9101\n"
          "[Impressora]\nTempoResposta=250\n");
    struct Case {
        const char* name;
        const char* label; // empty: the port cannot be used
    };
    // COM2 has no entry and falls back to its serial line, ttyS1. CAIXA has neither an entry nor a
    // COM number, nor is it a port value itself, so it cannot be used.
    const Case cases[] = {
        {"COM3", "COM3 (tcp://caixa:9101)"},
        {"COM2", "COM2 (/dev/ttyS1)"},
        {"COM1", "COM1 (/dev/ttyUSB0)"},
        {"CAIXA", ""},
    };
    for (const Case& c : cases) {
        const LibrarySettings settings = ReadLibrarySettings(ini_, c.name);
        // The name asked for is kept even when its port failed.
        EXPECT_EQ(settings.portName, c.name);
        EXPECT_EQ(settings.port.Ok(), *c.label != '\0') << c.name;
        // The label is asked for just when the port is usable; a refused one compares as empty
        // text.
        EXPECT_EQ(settings.port ? settings.PortLabel() : "", c.label);
        EXPECT_EQ(settings.responseTimeout.count(), 250) << c.name;
    }
}

// A port value given as the port itself names it once in the replies.
TEST(PortLabel, AValueStandingForItselfIsNamedOnce) {
    // Filled by hand, with no file: the label depends on the name and the port alone. Unlike COM1,
    // which is shown with its device in parentheses, these values would repeat themselves.
    LibrarySettings settings;
    for (const char* value : {"tcp://127.0.0.1:9100", "/dev/usb/lp0", "arquivo:saida.bin"}) {
        settings.portName = value;
        settings.port = ParsePortValue(value, "/tmp");
        EXPECT_EQ(settings.PortLabel(), value);
    }
}

// One till's kitchen printer and counter printer: [Impressora:NOME] over [Impressora] for
// the port NOME, whether it is the one [Sistema] names or another asked for by name.
TEST_F(Settings, EachPrinterOfTheFileHasItsOwnSection) {
    Write("[Sistema]\nPorta=COZINHA\n"
          "[Portas]\nCOZINHA=arquivo:cozinha.bin\nCAIXA=arquivo:caixa.bin\n"
          "[Impressora]\nPerfil=epson\nColunas=48\nLogotipo=loja.png\nViasContingencia=1\n"
          "[impressora:cozinha]\nperfil=generico58\ncolunas=32\nQRCode=imagem\n"
          "TempoEscrita=900\n");
    const LibrarySettings kitchen = ReadLibrarySettings(ini_);
    EXPECT_EQ(kitchen.printer->name, "generico58");
    EXPECT_EQ(kitchen.printer->qrCode, QrCodeMethod::Picture);
    EXPECT_EQ(kitchen.paper, PaperGeometry(32, 384));
    EXPECT_EQ(kitchen.writeTimeout.count(), 900);
    EXPECT_EQ(kitchen.logo, folder_ + "/loja.png"); // from [Impressora]: the section lacks it
    EXPECT_EQ(kitchen.contingencyCopies, 1);
    const LibrarySettings counter = ReadLibrarySettings(ini_, "CAIXA");
    EXPECT_EQ(counter.printer->name, "epson");
    EXPECT_EQ(counter.paper, PaperGeometry(48, 576));
    EXPECT_EQ(counter.writeTimeout.count(), 5000);
    Write("[Portas]\nCAIXA=arquivo:caixa.bin\n[Impressora:CAIXA]\nImagem=quadrado\n");
    EXPECT_NE(ReadLibrarySettings(ini_, "CAIXA").printer.Reason().find("[Impressora:CAIXA]"),
              std::string::npos)
        << ReadLibrarySettings(ini_, "CAIXA").printer.Reason();
}

TEST_F(Settings, NonsenseGivesTheDefaultOrAnError) {
    const LibrarySettings settings = Load("[Serial]\nVelocidade=9601\nControleFluxo=\n"
                                          "[Impressora]\nTempoResposta=-5\nTempoEscrita=abc\n"
                                          "TempoPortaAberta=-1\n"
                                          "Colunas=40\nGavetaInvertida=talvez\n"
                                          "ViasContingencia=3\n");
    ASSERT_FALSE(settings.serial);
    // Every speed the library accepts is named.
    EXPECT_NE(settings.serial.Reason().find("Velocidade '9601' de [Serial] nao suportada; use "
                                            "1200, 2400, 4800, 9600, 19200, 38400, 57600, "
                                            "115200 ou 230400"),
              std::string::npos)
        << settings.serial.Reason();
    EXPECT_EQ(settings.responseTimeout.count(), 500);
    EXPECT_EQ(settings.writeTimeout.count(), 5000);
    EXPECT_EQ(settings.keepOpen.count(), 2000);
    EXPECT_EQ(Load("[Impressora]\nTempoPortaAberta=999999\n").keepOpen.count(), 60000);
    EXPECT_EQ(settings.paper.Columns(), 48);
    EXPECT_FALSE(settings.drawerInverted);
    EXPECT_EQ(settings.contingencyCopies, 2);
    EXPECT_EQ(Load("[Impressora]\nViasContingencia=0\n").contingencyCopies, 2);
    EXPECT_NE(Load("[Serial]\nControleFluxo=dsrdtr\n").serial.Reason().find("ControleFluxo"),
              std::string::npos);
    EXPECT_TRUE(Load("[Serial]\nControleFluxo=\n").serial);
    for (const char* speed : {"1200", "2400", "4800", "57600", "230400"}) {
        EXPECT_EQ(Load(std::string("[Serial]\nVelocidade=") + speed + "\n").serial->baudRate,
                  std::atoi(speed));
    }
}

// A same-size rewrite within the same clock tick keeps size and every file time: the
// change must still count at the next call.
TEST_F(Settings, AChangeCountsFromTheNextLoadEvenWithinOneClockTick) {
    // Built before the file exists, and kept for the whole test: what it remembers from one Load
    // to the next is what is being tested.
    SettingsFile file({ini_});
    Write("[Sistema]\nPorta=COM1\n");
    EXPECT_EQ(file.Load()->portName, "COM1");
    // Stops at 9 so that the number stays one digit and the file keeps its size; COM10 would be
    // noticed by its size alone.
    for (int round = 2; round <= 9; ++round) {
        Write("[Sistema]\nPorta=COM" + std::to_string(round) + "\n");
        EXPECT_EQ(file.Load()->portName, "COM" + std::to_string(round));
    }
}

// The wait matters: a file read right after it was written could still change without its times
// showing it, so an immediate Load could not be relied on to keep its result.
TEST_F(Settings, AnUnchangedFileIsNotReadAgain) {
    SettingsFile file({ini_});
    Write("[Sistema]\nPorta=COM2\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // past any clock tick
    const auto first = file.Load();
    EXPECT_EQ(file.Load(), first);
    // COM3 is as long as COM2, so the size does not give this change away.
    Write("[Sistema]\nPorta=COM3\n");
    EXPECT_EQ(file.Load()->portName, "COM3");
}

// The paths are given in order of preference, and the choice is made again at each Load as files
// appear and vanish.
TEST_F(Settings, TheFirstFolderThatHoldsTheFileWins) {
    std::filesystem::create_directory(folder_ + "/primeira");
    std::filesystem::create_directory(folder_ + "/segunda");
    const std::string first = folder_ + "/primeira/VASKOR.INI";
    const std::string second = folder_ + "/segunda/VASKOR.INI";
    SettingsFile file({first, second});
    EXPECT_EQ(file.Load()->portName, "COM1"); // none yet: the defaults
    // The relative path of the port resolves beside the file that was found, the second one, and
    // not beside the first candidate.
    Write("[Sistema]\nPorta=COM2\n[Portas]\nCOM2=arquivo:papel.bin\n", second);
    EXPECT_EQ(file.Load()->port->path, folder_ + "/segunda/papel.bin");
    // A file that turns up at the preferred path takes over, although the second one is still
    // there and unchanged.
    Write("[Sistema]\nPorta=COM3\n", first);
    EXPECT_EQ(file.Load()->portName, "COM3");
    // Removing it must bring back the second file rather than the defaults or the settings last
    // read.
    std::filesystem::remove(first);
    EXPECT_EQ(file.Load()->portName, "COM2");
}

} // namespace
} // namespace vaskor
