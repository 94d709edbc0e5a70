/*
 * Checks reading and writing of settings through ProfileFile against real files on disk. The
 * fixture gives each test a fresh folder and the path of a VASKOR.INI in it, which does not exist
 * until write() or WriteString creates it. write() and content() go round ProfileFile, so a test
 * can set the exact bytes before a call and compare them after it, line ends included. Writes that
 * must fail are expected to raise ProfileWriteError.
 */
#include "ProfileFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

class Profile : public testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vaskor-profile-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "VASKOR.INI").string();
    }
    void TearDown() override {
        // A test may have taken the write permission from the folder, and its entries cannot be
        // deleted without it, so it comes back first.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    void write(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    std::string content() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path folder;
    std::string path;
};

TEST_F(Profile, ReadsWithDefaultsAndWithoutRegardToCase) {
    EXPECT_EQ(ProfileFile(path).ReadString("Sistema", "Porta", "COM1"), "COM1") << "no file";
    write("; comment\r\n[sistema]\r\n  PORTA = COM5  \r\n[Portas]\r\nCOM5=/dev/ttyUSB0\r\n");
    ProfileFile ini(path);
    EXPECT_EQ(ini.ReadString("Sistema", "Porta", "COM1"), "COM5");
    EXPECT_EQ(ini.ReadString("PORTAS", "com5", ""), "/dev/ttyUSB0");
    EXPECT_EQ(ini.ReadString("Sistema", "Outra", "x"), "x") << "missing key";
    EXPECT_EQ(ini.ReadString("Nada", "Porta", "y"), "y") << "missing section";
}

TEST_F(Profile, WriteKeepsEverythingElseInPlace) {
    write(
        "; "
        "kept\n[Portas]\nCOM1=tcp://printer:9100\n\n[SISTEMA]\nPorta=COM1\nOutra=1\n[Fim]\nk=v\n");
    // The key is found as "Porta" but written as "porta", so the line takes the caller's spelling
    // while the section header keeps its own.
    ProfileFile(path).WriteString("Sistema", "porta", "COM3");
    EXPECT_EQ(
        content(),
        "; "
        "kept\n[Portas]\nCOM1=tcp://printer:9100\n\n[SISTEMA]\nporta=COM3\nOutra=1\n[Fim]\nk=v\n");
}

TEST_F(Profile, WriteCreatesFileSectionAndKey) {
    ProfileFile ini(path);
    ini.WriteString("Sistema", "Porta", "COM2");
    EXPECT_EQ(content(), "[Sistema]\nPorta=COM2\n");
    // The file changes behind the same ini object, so the next WriteString has to work from what
    // is on disk now.
    write("[Portas]\r\nCOM1=/dev/ttyS0\r\n\r\n[Sistema]\r\nA=1\r\n\r\n[Z]\r\n");
    ini.WriteString("Sistema", "Porta", "COM4");
    ini.WriteString("Novo", "K", "V");
    EXPECT_EQ(content(), "[Portas]\r\nCOM1=/dev/ttyS0\r\n\r\n[Sistema]\r\nA=1\r\nPorta=COM4\r\n\r\n"
                         "[Z]\r\n[Novo]\r\nK=V\r\n")
        << "the new key joins its section, and Windows line ends stay";
}

TEST_F(Profile, WrittenValuesReadBackUnchanged) {
    ProfileFile ini(path);
    for (const std::string value : {"COM0", "", "  padded  ", "\"quoted\"", "a=b;c", "ção"}) {
        ini.WriteString("S", "K", value);
        EXPECT_EQ(ini.ReadString("S", "K", "default"), value);
    }
}

// Root may write anywhere, so the refused write runs as an ordinary user.
[[noreturn]] void writeAsOrdinaryUser(const std::string& path) {
    constexpr uid_t kNobody = 65534;
    // The group goes first: once the user id is no longer root's, the process may not change its
    // group.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        // Exit code 2 means the user could not be changed, 1 that the write went through, and 0
        // that it raised the expected error.
        std::exit(2);
    }
    try {
        ProfileFile(path).WriteString("Sistema", "Porta", "COM2");
    } catch (const ProfileWriteError& error) {
        std::cerr << error.what();
        std::exit(0);
    }
    std::exit(1);
}

TEST_F(Profile, RefusedWriteRaisesAndLeavesTheFileAlone) {
    write("[Sistema]\nPorta=COM1\n");
    fs::permissions(folder, fs::perms(0555));
    // The statement runs in a child process, so the change of user ends with it and TearDown still
    // has its rights. The pattern is matched against what the child wrote to stderr.
    EXPECT_EXIT(writeAsOrdinaryUser(path), testing::ExitedWithCode(0),
                "^Unable to write to " + path + "$");
    EXPECT_EQ(content(), "[Sistema]\nPorta=COM1\n");
}

TEST_F(Profile, WriteIntoAMissingFolderRaises) {
    const std::string nowhere = (folder / "missing" / "VASKOR.INI").string();
    try {
        ProfileFile(nowhere).WriteString("Sistema", "Porta", "COM2");
        FAIL() << "no error";
    } catch (const ProfileWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + nowhere);
    }
}

TEST_F(Profile, ReplacesTheFileWholeAndLeavesNoTemporary) {
    write("[Sistema]\nPorta=COM1\n");
    // With the common umask of 022 a new file gets 0644, so 0640 shows that the replacement took
    // over the old file's permissions.
    fs::permissions(path, fs::perms(0640));
    ProfileFile(path).WriteString("Sistema", "Porta", "COM2");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640)) << "permissions survive the replace";
}

TEST_F(Profile, ValuesThatWouldBreakTheFileAreRefused) {
    write("[Sistema]\nPorta=COM1\n");
    EXPECT_THROW(ProfileFile(path).WriteString("Sistema", "Porta", "COM2\n[X]"), ProfileWriteError);
    EXPECT_EQ(content(), "[Sistema]\nPorta=COM1\n");
}
