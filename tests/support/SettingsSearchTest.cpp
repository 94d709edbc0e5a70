// SPDX-License-Identifier: MIT
#include "support/SettingsSearch.h"
#include "tests/common/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

class SettingsSearch : public testing::Test {
  protected:
    // std::ofstream creates a file but not its folder, so the three folders must be there before
    // touch() runs.
    void SetUp() override {
        for (const char* name : {"exe", "sys", "win"}) {
            fs::create_directories(root / name);
        }
    }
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
    // The files appear in reverse order of precedence and the earlier ones stay, so each step
    // shows the new folder winning over those already holding the file.
    touch("win");
    EXPECT_EQ(search(), in("win"));
    touch("sys");
    EXPECT_EQ(search(), in("sys"));
    touch("exe");
    EXPECT_EQ(search(), in("exe"));
}

TEST_F(SettingsSearch, AFolderNamedLikeTheFileDoesNotCount) {
    // The path exists but is a folder, so a search that asked only whether it exists would stop at
    // exe instead of going on to sys.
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
    // The fourth folder is not passed in: it is derived from bin, here prefix/bin giving
    // prefix/etc.
    const std::vector<std::string> folders =
        PastasArquivoIni(bin, (root / "sys").string(), (root / "win").string());
    EXPECT_EQ(folders,
              (std::vector<std::string>{bin, (root / "sys").string(), (root / "win").string(),
                                        (prefix / "etc").string()}));
    std::ofstream(prefix / "etc" / "VASKOR.INI") << "[Sistema]\n";
    EXPECT_EQ(LocalizaArquivoIni(folders), (prefix / "etc" / "VASKOR.INI").string());
    touch("win");
    EXPECT_EQ(LocalizaArquivoIni(folders), in("win"));
    // /usr/local/bin leads to /usr/local/etc, which is already the third folder, so the list stays
    // at three entries.
    EXPECT_EQ(PastasArquivoIni("/usr/local/bin", "/etc", "/usr/local/etc"),
              (std::vector<std::string>{"/usr/local/bin", "/etc", "/usr/local/etc"}));
}

TEST(InstallFolders, AnInstallsConfigurationFolderFollowsFromItsBinFolder) {
    // The last folder name bin is swapped for etc, with or without a slash at the end. /usr is the
    // exception: /usr/bin gives /etc, not /usr/etc, while /usr/local/bin keeps to the rule.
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
