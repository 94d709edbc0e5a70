// SPDX-License-Identifier: MIT
// Printer profiles as VASKOR.INI chooses them: the built-in ones of the data file, the
// sections that adjust them or add others, the keys of [Impressora], and every refusal.

#include "framework/settings/ProfileSettings.h"
#include "framework/base/ReplyText.h"
#include "framework/settings/LibrarySettings.h"
#include "support/PrinterProfileData.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vaskor {
namespace {

using escpos::ImageCommand;

// GoogleTest builds a new fixture for each test, so each has its own folder and starts without a
// settings file. Profiles are checked through a real file and the whole settings reader, except in
// the last test, which asks for them by name.
class Profiles : public ::testing::Test {
  protected:
    // Each call writes the file anew before reading it, so one test can go through many contents
    // and nothing of the previous one remains.
    LibrarySettings Load(const std::string& content) const {
        test::WriteFile(ini_, content);
        return ReadLibrarySettings(ini_);
    }
    // Keeps just the profile of the settings, which may be a refusal: callers check it before they
    // look at the value or the reason.
    Result<PrinterProfile> Printer(const std::string& content) const {
        return Load(content).printer;
    }

    // Must stay declared before ini_: members are initialised in declaration order, and the path
    // of ini_ is made from this folder.
    test::TemporaryFolder temporary_;
    std::string ini_ = temporary_.File("VASKOR.INI");
};

// What the library sent before profiles is the epson profile, named or not, so choosing it
// changes no byte.
TEST_F(Profiles, EpsonIsTheDefaultAndWhatTheLibrarySendsWithoutAProfile) {
    // Four ways to the same profile: no file content at all, the plain name, the name in capitals
    // with spaces around it, and an empty section whose case differs from the value's.
    for (const char* content :
         {"", "[Impressora]\nPerfil=epson\n", "[Impressora]\nPerfil= EPSON \n",
          "[Impressora]\nPerfil=Epson\n[Perfil:EPSON]\n"}) {
        SCOPED_TRACE(content);
        const Result<PrinterProfile> printer = Printer(content);
        ASSERT_TRUE(printer) << printer.Reason();
        // A default-constructed profile stands for the behaviour without profiles. Its description
        // is copied from the result because that text alone may differ; a difference in any other
        // compared field fails the test.
        PrinterProfile expected;
        expected.description = printer->description;
        EXPECT_EQ(printer.Value(), expected);
        EXPECT_EQ(Load(content).paper, PaperGeometry(48, 576));
    }
}

TEST_F(Profiles, EveryBuiltInProfileIsReadAsTheDataFileSaysIt) {
    struct Case {
        const char* name;
        // No value means the printer lacks the table, which is not the same as 0: table number 0
        // is a real choice, and every row uses it for PC437.
        std::optional<uint8_t> pc437, pc850, pc860;
        QrCodeMethod qr;
        ImageCommand image;
        bool realTimeOff;
        Cutter cutter;
        PaperGeometry paper;
    };
    // Rows follow the order of the built-in profiles, since the names collected from them are
    // compared as a sequence at the end.
    const Case cases[] = {
        {"epson", 0, 2, 3, QrCodeMethod::Native, ImageCommand::Raster, true, Cutter::FullAndPartial,
         PaperGeometry(48, 576)},
        {"epson512", 0, 2, 3, QrCodeMethod::Native, ImageCommand::Raster, true,
         Cutter::FullAndPartial, PaperGeometry(42, 512)},
        {"wincor", 0, 1, 3, QrCodeMethod::Picture, ImageCommand::Graphics, true,
         Cutter::FullAndPartial, PaperGeometry(48, 576)},
        {"generico58", 0, 2, 3, QrCodeMethod::Picture, ImageCommand::Raster, false, Cutter::None,
         PaperGeometry(32, 384)},
        {"impacto", 0, std::nullopt, std::nullopt, QrCodeMethod::Picture, ImageCommand::Columns8,
         true, Cutter::FullAndPartial, PaperGeometry(32, 400)},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        names.push_back(c.name);
        // The value ends the file without a line break, so this also covers a last line left
        // unterminated.
        const LibrarySettings settings = Load(std::string("[Impressora]\nPerfil=") + c.name);
        ASSERT_TRUE(settings.printer) << settings.printer.Reason();
        const PrinterProfile& printer = settings.printer.Value();
        EXPECT_EQ(printer.name, c.name);
        EXPECT_FALSE(printer.description.empty());
        EXPECT_EQ(printer.tables.Of(CodeTable::PC437), c.pc437);
        EXPECT_EQ(printer.tables.Of(CodeTable::PC850), c.pc850);
        EXPECT_EQ(printer.tables.Of(CodeTable::PC860), c.pc860);
        EXPECT_EQ(printer.qrCode, c.qr);
        EXPECT_EQ(printer.escpos.image.command, c.image);
        EXPECT_EQ(printer.escpos.image.realTimeOff, c.realTimeOff);
        EXPECT_EQ(printer.cutter, c.cutter);
        // No built-in profile changes the drawer pulse or turns status answers off, so these two
        // are checked against one value instead of a column in the table.
        EXPECT_EQ(printer.escpos.drawer, escpos::DrawerKick{});
        EXPECT_TRUE(printer.answersStatus);
        EXPECT_EQ(settings.paper, c.paper);
    }
    EXPECT_EQ(ProfileNames(BuiltInProfiles()), names) << "a profile without a case here";
}

// The built-in profile, then its section of VASKOR.INI, then [Impressora]: the last word
// wins, and a key nobody sets keeps the epson value.
TEST_F(Profiles, SectionsAdjustAndImpressoraWins) {
    const Result<PrinterProfile> adjusted =
        Printer("[Impressora]\nPerfil=WINCOR\nCorte=parcial\n"
                "[perfil: Wincor ]\nGavetaPino=5\nCorte=nenhum\nGavetaLigado=101\n");
    ASSERT_TRUE(adjusted) << adjusted.Reason();
    // The name keeps the data file's spelling, though the key says WINCOR and the section Wincor;
    // both still find it, whatever the case or the spaces inside the brackets.
    EXPECT_EQ(adjusted->name, "wincor");
    EXPECT_EQ(adjusted->tables.Of(CodeTable::PC850), 1) << "kept from the data file";
    // The pulse is held in units of 2 ms and an odd time rounds up: 101 ms becomes 51 units. The
    // 250 is the default, as no section sets GavetaDesligado.
    EXPECT_EQ(adjusted->escpos.drawer, (escpos::DrawerKick{5, 51, 250}));
    // Corte is set twice: nenhum in the profile's section, then parcial in [Impressora], which is
    // applied later and stays.
    EXPECT_EQ(adjusted->cutter, Cutter::PartialOnly);

    const Result<PrinterProfile> own = Printer(
        "[Impressora]\nPerfil=loja\nStatus=nao\n"
        "[Perfil:Loja]\nTabelaPC850=19\nTabelaPC437=\nQRCode=imagem\nImagem=colunas\n"
        "TempoReal=manter\nGavetaDesligado=2\nAusentes=raster,grafico qrcode\nPontosLinha=512\n");
    ASSERT_TRUE(own) << own.Reason();
    // A profile that exists only as a section takes its name from the section header, not from the
    // value of Perfil.
    EXPECT_EQ(own->name, "Loja");
    // An empty value removes the table, while PC860, which no key mentions, keeps the epson number
    // 3.
    EXPECT_EQ(own->tables.Of(CodeTable::PC437), std::nullopt);
    EXPECT_EQ(own->tables.Of(CodeTable::PC850), 19);
    EXPECT_EQ(own->tables.Of(CodeTable::PC860), 3);
    EXPECT_EQ(own->qrCode, QrCodeMethod::Picture);
    EXPECT_EQ(own->escpos.image, (escpos::ImageEncoding{ImageCommand::Columns24, false}));
    // 2 ms is the shortest time accepted and gives exactly one unit.
    EXPECT_EQ(own->escpos.drawer.offUnits, 1);
    EXPECT_FALSE(own->answersStatus);
    EXPECT_EQ(own->dots, 512);
}

// Colunas and PontosLinha of [Impressora] keep their old rule (a value out of range is as
// if missing), and then the profile's count.
TEST_F(Profiles, ThePaperOfTheProfileGivesWayToImpressora) {
    struct Case {
        const char* keys;
        PaperGeometry paper;
    };
    // Columns and dots give way separately: PontosLinha=576 replaces the dots of epson512 but
    // leaves its 42 columns. With 80 and 50 both values are out of range, so 42 and 512 remain. An
    // unknown profile still leaves the paper to Colunas.
    const Case cases[] = {
        {"Perfil=epson512\n", PaperGeometry(42, 512)},
        {"Perfil=epson512\nColunas=48\n", PaperGeometry(48, 512)},
        {"Perfil=epson512\nPontosLinha=576\n", PaperGeometry(42, 576)},
        {"Perfil=epson512\nPontosLinha=80\nColunas=50\n", PaperGeometry(42, 512)},
        {"Perfil=generico58\nColunas=42\n", PaperGeometry(42, 384)},
        {"Perfil=nenhum\nColunas=32\n", PaperGeometry(32, 384)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(Load(std::string("[Impressora]\n") + c.keys).paper, c.paper);
    }
}

// Each refusal names the key (or the profile) and what is allowed, and leaves room in the
// reply for the port's label and "; nada foi enviado".
TEST_F(Profiles, NonsenseIsRefusedWithWhatIsAllowed) {
    struct Case {
        std::string content;
        std::string said;
    };
    // Long enough to strain the reply: the list of allowed names must still appear, and the length
    // check below must still hold.
    const std::string name(300, 'x');
    // The same key can be judged differently by section: PontosLinha=80 is refused in a profile's
    // section but ignored in [Impressora]. The last rows hold values that are valid alone and
    // refused together, such as choosing a command the profile lists in Ausentes.
    const Case cases[] = {
        {"[Impressora]\nPerfil=star\n",
         "Perfil 'star' de [Impressora] desconhecido; use epson, epson512, wincor, generico58 ou "
         "impacto, ou crie a secao [Perfil:star]"},
        {"[Impressora]\nPerfil=" + name + "\n", "desconhecido; use epson"},
        {"[Impressora]\nPerfil=a\tb\xF5\n", "Perfil 'a?b?' de [Impressora] desconhecido"},
        {"[Impressora]\nPerfil=loja\n[Perfil:loja]\nGaveta=5\n",
         "Chave 'Gaveta' de [Perfil:loja] desconhecida; as de um perfil estao em VASKOR.INI(5)"},
        {"[Impressora]\nPerfil=loja\n[Perfil:loja]\nGavetaPino=7\n",
         "GavetaPino='7' de [Perfil:loja] invalido; use 2 ou 5"},
        {"[Impressora]\nGavetaPino=pino2\n",
         "GavetaPino='pino2' de [Impressora] invalido; use 2 ou 5"},
        {"[Impressora]\nGavetaLigado=1\n",
         "GavetaLigado='1' de [Impressora] invalido; use de 2 a 510 (ms)"},
        {"[Impressora]\nGavetaDesligado=600\n", "GavetaDesligado='600' de [Impressora] invalido"},
        {"[Impressora]\nTabelaPC850=256\n",
         "TabelaPC850='256' de [Impressora] invalido; use de 0 a 255, ou vazio sem a tabela"},
        {"[Impressora]\nTabelaPC860=-1\n", "TabelaPC860='-1'"},
        {"[Impressora]\nQRCode=sim\n",
         "QRCode='sim' de [Impressora] invalido; use nativo ou imagem"},
        {"[Impressora]\nImagem=png\n", "use raster, grafico, colunas ou colunas8"},
        {"[Impressora]\nTempoReal=0\n", "use desligar ou manter"},
        {"[Impressora]\nCorte=meio\n", "use ambos, total, parcial ou nenhum"},
        {"[Impressora]\nStatus=talvez\n",
         "Status='talvez' de [Impressora] invalido; use sim ou nao"},
        {"[Impressora]\nAusentes=qrcode, gaveta\n",
         "use qrcode, raster, grafico, colunas, colunas8 ou vazio"},
        {"[Impressora]\nPerfil=loja\n[Perfil:loja]\nPontosLinha=80\n",
         "PontosLinha='80' de [Perfil:loja] invalido; use de 288 a 832"},
        {"[Impressora]\nPerfil=loja\n[Perfil:loja]\nColunas=40\n", "use 48, 42 ou 32"},
        {"[Impressora]\nTabelaPC437=\nTabelaPC850=\nTabelaPC860=\n",
         "O perfil epson nao tem tabela de caracteres; informe TabelaPC437, TabelaPC850 ou "
         "TabelaPC860"},
        {"[Impressora]\nPerfil=wincor\nImagem=raster\n",
         "Imagem=raster no perfil wincor, que o lista em Ausentes"},
        {"[Impressora]\nPerfil=generico58\nQRCode=nativo\n",
         "QRCode=nativo no perfil generico58, que lista qrcode em Ausentes; use QRCode=imagem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 80));
        const Result<PrinterProfile> printer = Printer(c.content);
        ASSERT_FALSE(printer);
        EXPECT_EQ(printer.Error().cause, Cause::SettingsWrong);
        EXPECT_NE(printer.Reason().find(c.said), std::string::npos) << printer.Reason();
        // The suffix takes 18 characters, so a reason may use at most the reply's capacity less
        // 18.
        EXPECT_LE(printer.Reason().size() + std::string("; nada foi enviado").size(),
                  kReplyCapacity)
            << printer.Reason();
        // The cast matters where char is signed: a byte such as 0xF5 would be negative there and
        // count as a control character.
        EXPECT_TRUE(std::ranges::none_of(printer.Reason(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20;
        })) << printer.Reason();
    }
}

// A bad profile leaves everything else of the file as it was: the port, and the status
// queries that need nothing of the profile.
TEST_F(Profiles, ABadProfileSpoilsNothingElse) {
    const LibrarySettings settings =
        Load("[Portas]\nCOM1=arquivo:saida.bin\n[Impressora]\nPerfil=x\nColunas=32\n");
    EXPECT_FALSE(settings.printer);
    EXPECT_TRUE(settings.port);
    EXPECT_EQ(settings.paper, PaperGeometry(32, 384));
}

// Pin 2 shows that GavetaPino=5 of [Impressora] was passed over. The profile's own section still
// counts, so Corte=x refuses loja, and a built-in name is found in any case without a section.
TEST_F(Profiles, ANamedProfileIsReadWithoutTheKeysOfImpressora) {
    test::WriteFile(ini_, "[Impressora]\nPerfil=wincor\nGavetaPino=5\n[Perfil:loja]\nCorte=x\n");
    const IniFile ini(ini_);
    EXPECT_EQ(ReadNamedProfile(ini, "wincor")->escpos.drawer.pin, 2);
    EXPECT_FALSE(ReadNamedProfile(ini, "loja"));
    EXPECT_TRUE(ReadNamedProfile(ini, "Impacto"));
}

} // namespace
} // namespace vaskor
