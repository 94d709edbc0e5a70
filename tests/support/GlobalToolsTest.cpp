// SPDX-License-Identifier: MIT
#include "GlobalTools.h"
#include "TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(TextLayout, FillsCutsAndCentres) {
    EXPECT_EQ(CompletaEspacos("abc", 5), "abc  ");
    EXPECT_EQ(CompletaEspacos("abcdef", 3), "abc");
    EXPECT_EQ(CompletaEspacos("", 4), "    ");
    EXPECT_EQ(CompletaEspacos("abc", 0), "");
    EXPECT_EQ(CompletaEspacos("abc", -2), "");
    EXPECT_EQ(CompletaCaracter("", '*', 6), "******");

    EXPECT_EQ(Direita("COM3", 1), "3");
    EXPECT_EQ(Direita("COM3", 9), "COM3");
    EXPECT_EQ(Direita("COM3", 0), "");

    // Of the 5 spare columns 2 go left and 3 right: an odd one falls on the right. Text wider than
    // the field comes back whole, whereas CompletaEspacos cuts it.
    EXPECT_EQ(Centraliza("ab", 7), "  ab   ");
    EXPECT_EQ(Centraliza("ab", 2), "ab");
    EXPECT_EQ(Centraliza("ab", 1), "ab");
    EXPECT_EQ(CentralizaCaracter("", '*', 3), "***");
    EXPECT_EQ(CentralizaCaracter("x", '-', 4), "-x--");
}

struct ParseCase {
    const char* text;
    int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. It makes a failure show the quoted text, where blanks are visible, instead of the raw
// bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseOrDefault : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseOrDefault, ReadsLikeThePlatformConversion) {
    // The default 77 is not the proper value of any valid row, so a refused text cannot be
    // mistaken for a parsed one.
    EXPECT_EQ(StrToIntDef(GetParam().text, 77), GetParam().expected)
        << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseOrDefault,
    testing::Values(
        // decimal, blanks and signs
        ParseCase{"80", 80}, ParseCase{" 90", 90}, ParseCase{"   -5", -5}, ParseCase{"+12", 12},
        ParseCase{"007", 7}, ParseCase{"2147483647", 2147483647},
        ParseCase{"-2147483648", INT32_MIN},
        // hexadecimal prefixes, and up to eight digits as a bit pattern
        ParseCase{"$1F", 31}, ParseCase{"x10", 16}, ParseCase{"X10", 16}, ParseCase{"0x10", 16},
        ParseCase{"0XfF", 255}, ParseCase{"-$10", -16}, ParseCase{"$FFFFFFFF", -1},
        ParseCase{"$80000000", INT32_MIN}, ParseCase{"$000000001", 1},
        // everything else gives the default
        ParseCase{"", 77}, ParseCase{"   ", 77}, ParseCase{"90 ", 77}, ParseCase{"9a", 77},
        ParseCase{"-", 77}, ParseCase{"+", 77}, ParseCase{"$", 77}, ParseCase{"0x", 77},
        ParseCase{"$100000000", 77}, ParseCase{"2147483648", 77}, ParseCase{"-2147483649", 77},
        ParseCase{"99999999999999999999", 77}, ParseCase{"1.5", 77}, ParseCase{"--1", 77},
        ParseCase{"\t5", 77}, ParseCase{"$G", 77}));

class SettingsSearch : public testing::Test {
  protected:
    // Creates the three folders without a settings file, so each test starts with nothing to find.
    void SetUp() override {
        for (const char* name : {"exe", "sys", "win"}) {
            fs::create_directories(root / name);
        }
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next search.
    void touch(const char* folder) { std::ofstream(root / folder / "VASKOR.INI") << "[Sistema]\n"; }
    std::string search() {
        return LocalizaArquivoIni((root / "exe").string(), (root / "sys").string(),
                                  (root / "win").string());
    }
    std::string in(const char* folder) { return (root / folder / "VASKOR.INI").string(); }
    vaskor::test::TemporaryFolder root;
};

TEST_F(SettingsSearch, FirstFolderHoldingTheFileWins) {
    EXPECT_EQ(search(), in("exe")) << "none anywhere: beside the executable";
    // Files are added from the weakest folder to the strongest and none is removed, so each step
    // shows the newcomer winning over those already there.
    touch("win");
    EXPECT_EQ(search(), in("win"));
    touch("sys");
    EXPECT_EQ(search(), in("sys"));
    touch("exe");
    EXPECT_EQ(search(), in("exe"));
}

TEST_F(SettingsSearch, AFolderNamedLikeTheFileDoesNotCount) {
    // The path exists in the first folder but is a directory, so a bare existence test would stop
    // there instead of reaching sys.
    fs::create_directories(root / "exe" / "VASKOR.INI");
    touch("sys");
    EXPECT_EQ(search(), in("sys"));
}

// An install under any prefix reads the settings file it installed, after the folders
// searched before it, and a folder is searched once however many ways reach it.
TEST_F(SettingsSearch, AnInstallsOwnFolderComesLast) {
    const fs::path prefix = root / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "etc");
    const std::string bin = (prefix / "bin").string();
    // Only three folders can be derived from the arguments directly; the fourth, prefix/etc, comes
    // from replacing the final bin of the first one.
    const std::vector<std::string> folders =
        PastasArquivoIni(bin, (root / "sys").string(), (root / "win").string());
    EXPECT_EQ(folders,
              (std::vector<std::string>{bin, (root / "sys").string(), (root / "win").string(),
                                        (prefix / "etc").string()}));
    std::ofstream(prefix / "etc" / "VASKOR.INI") << "[Sistema]\n";
    EXPECT_EQ(LocalizaArquivoIni(folders), (prefix / "etc" / "VASKOR.INI").string());
    touch("win");
    // The list was built before this file existed, yet the lookup finds it: files are looked for
    // at each call, not when the list is made.
    EXPECT_EQ(LocalizaArquivoIni(folders), in("win"));
    // Here /usr/local/bin leads to /usr/local/etc, which is already the third argument, so the
    // list keeps three entries.
    EXPECT_EQ(PastasArquivoIni("/usr/local/bin", "/etc", "/usr/local/etc"),
              (std::vector<std::string>{"/usr/local/bin", "/etc", "/usr/local/etc"}));
}

TEST(Folders, AnInstallsConfigurationFolderFollowsFromItsBinFolder) {
    // The last component must be exactly bin, with or without a closing slash; anything else gives
    // an empty string, meaning no such folder.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/caixa/bin", "/opt/caixa/etc"},
        {"/home/ana/vaskor/bin/", "/home/ana/vaskor/etc"},
        {"/usr/local/bin", "/usr/local/etc"},
        {"/usr/bin", "/etc"}, // as GNU lays out /usr
        {"/bin", "/etc"},
        {"/opt/caixa/sbin", ""},
        {"/opt/caixa/bin/tools", ""},
        {"/", ""},
    };
    for (const auto& [bin, etc] : cases) {
        EXPECT_EQ(DiretorioConfiguracaoInstalacao(bin), etc) << bin;
    }
}

TEST(Folders, SystemFoldersAndTheExecutablesFolder) {
    EXPECT_EQ(DiretorioSistema(), "/etc");
    EXPECT_EQ(DiretorioWindows(), "/usr/local/etc");
    // Holds only while the test program is named support_tests.
    EXPECT_TRUE(fs::exists(fs::path(DiretorioExecutavel()) / "support_tests"));
}
