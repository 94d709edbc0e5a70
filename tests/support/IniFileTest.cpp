// SPDX-License-Identifier: MIT
#include "support/IniFile.h"
#include "tests/common/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

class Profile : public testing::Test {
  protected:
    void SetUp() override { path = (folder / "VASKOR.INI").string(); }
    void write(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    std::string content() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    vaskor::test::TemporaryFolder folder;
    std::string path;
};

TEST_F(Profile, ReadsWithDefaultsAndWithoutRegardToCase) {
    EXPECT_EQ(IniFile(path).ReadString("Sistema", "Porta", "COM1"), "COM1") << "no file";
    write("; comment\r\n[sistema]\r\n  PORTA = COM5  \r\n[Portas]\r\nCOM5=/dev/ttyUSB0\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Sistema", "Porta", "COM1"), "COM5");
    EXPECT_EQ(ini.ReadString("PORTAS", "com5", ""), "/dev/ttyUSB0");
    EXPECT_EQ(ini.ReadString("Sistema", "Outra", "x"), "x") << "missing key";
    EXPECT_EQ(ini.ReadString("Nada", "Porta", "y"), "y") << "missing section";
}

// Each key once, in the file's order, as read from the first section of that name:
// what ReadString would find for every one of them.
TEST_F(Profile, SectionKeysAsReadStringSeesThem) {
    EXPECT_TRUE(IniFile(path).ReadSection("Portas").empty()) << "no file";
    write("[Portas]\r\n; COM9=/dev/comment\r\n COM2 = /dev/ttyUSB0\r\ncom1=tcp://x\r\n"
          "COM2=/dev/other\r\nnot an entry\r\n\r\n[Sistema]\r\nPorta=COM2\r\n"
          "[portas]\r\nCOM7=/dev/later\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadSection("PORTAS"), (std::vector<std::string>{"COM2", "com1"}));
    EXPECT_EQ(ini.ReadSection("Sistema"), std::vector<std::string>{"Porta"});
    EXPECT_TRUE(ini.ReadSection("Nada").empty());
}

TEST_F(Profile, WriteKeepsEverythingElseInPlace) {
    write(
        "; "
        "kept\n[Portas]\nCOM1=tcp://printer:9100\n\n[SISTEMA]\nPorta=COM1\nOutra=1\n[Fim]\nk=v\n");
    IniFile(path).WriteString("Sistema", "porta", "COM3");
    EXPECT_EQ(
        content(),
        "; "
        "kept\n[Portas]\nCOM1=tcp://printer:9100\n\n[SISTEMA]\nporta=COM3\nOutra=1\n[Fim]\nk=v\n");
}

TEST_F(Profile, WriteCreatesFileSectionAndKey) {
    IniFile ini(path);
    ini.WriteString("Sistema", "Porta", "COM2");
    EXPECT_EQ(content(), "[Sistema]\nPorta=COM2\n");
    write("[Portas]\r\nCOM1=/dev/ttyS0\r\n\r\n[Sistema]\r\nA=1\r\n\r\n[Z]\r\n");
    ini.WriteString("Sistema", "Porta", "COM4");
    ini.WriteString("Novo", "K", "V");
    EXPECT_EQ(content(), "[Portas]\r\nCOM1=/dev/ttyS0\r\n\r\n[Sistema]\r\nA=1\r\nPorta=COM4\r\n\r\n"
                         "[Z]\r\n[Novo]\r\nK=V\r\n")
        << "the new key joins its section, and Windows line ends stay";
}

// Comments after a value need a blank before them; quotes keep what is between them.
// Only the key's line goes; its section, the file's line ends and byte-order mark stay.
TEST_F(Profile, DeleteRemovesTheKeyAndNothingElse) {
    const std::string before = "\xEF\xBB\xBF; kept\r\n[Portas]\r\nCOM1 = tcp://x ; note\r\n"
                               "COM2=/dev/ttyS1\r\n[Sistema]\r\nCOM1=other\r\n";
    const struct {
        const char* section;
        const char* key;
        std::string after;
    } cases[] = {
        {"portas", " com1 ",
         "\xEF\xBB\xBF; kept\r\n[Portas]\r\nCOM2=/dev/ttyS1\r\n"
         "[Sistema]\r\nCOM1=other\r\n"},
        {"Portas", "COM3", before},
        {"Nada", "COM1", before},
    };
    for (const auto& c : cases) {
        write(before);
        IniFile(path).DeleteKey(c.section, c.key);
        EXPECT_EQ(content(), c.after) << c.section << " " << c.key;
    }
    fs::remove(path);
    IniFile(path).DeleteKey("Portas", "COM1");
    EXPECT_FALSE(fs::exists(path)) << "a missing file is not made";
}

TEST_F(Profile, ValuesLoseTrailingCommentsAndQuotes) {
    const std::pair<const char*, const char*> cases[] = {
        {"9600          ; 1200 to 230400", "9600"},
        {"9600\t# tab before the comment", "9600"},
        {"arquivo:/tmp/a;b#c", "arquivo:/tmp/a;b#c"}, // no blank: part of the value
        {" ; nothing but a comment", ""},
        {";x", ";x"},
        {"'single quoted'", "single quoted"},
        {"' padded '  ; comment", " padded "},
        {"\"a ; b\" # comment", "a ; b"},
        {"\"a ; b\"", "a ; b"},
        {"'unclosed ; comment", "'unclosed"},
        {"\"mixed'", "\"mixed'"},
    };
    for (const auto& [written, expected] : cases) {
        write(std::string("[S]\nK=") + written + "\n");
        EXPECT_EQ(IniFile(path).ReadString("S", "K", "default"), expected) << written;
    }
}

TEST_F(Profile, WriteKeepsTheCommentOnTheKeysLine) {
    write(
        "[Serial]\nVelocidade=9600          ; 1200 to 230400\nControleFluxo=nenhum\t# or rtscts\n");
    IniFile ini(path);
    ini.WriteString("Serial", "Velocidade", "19200");
    ini.WriteString("Serial", "ControleFluxo", "a ; b");
    EXPECT_EQ(content(), "[Serial]\nVelocidade=19200          ; 1200 to 230400\n"
                         "ControleFluxo=\"a ; b\"\t# or rtscts\n");
    EXPECT_EQ(IniFile(path).ReadString("Serial", "ControleFluxo", ""), "a ; b");
}

// A byte-order mark or blanks around names must neither hide an entry nor make a save
// add a second copy of it.
TEST_F(Profile, ByteOrderMarkAndPaddedNames) {
    write("\xEF\xBB\xBF[Sistema]\r\nPorta=COM3\r\n");
    IniFile(path).WriteString("Sistema", "Porta", "COM4");
    EXPECT_EQ(content(), "\xEF\xBB\xBF[Sistema]\r\nPorta=COM4\r\n");

    write("[ Sistema ]\n  Porta  = COM1\n");
    IniFile ini(path);
    for (const char* value : {"COM2", "COM5"}) {
        ini.WriteString(" Sistema\t", " Porta ", value);
    }
    EXPECT_EQ(content(), "[ Sistema ]\nPorta=COM5\n");
    EXPECT_EQ(IniFile(path).ReadString(" sistema ", "\tporta ", ""), "COM5");

    fs::remove(path);
    ini.WriteString(" Novo ", " Chave ", "1");
    ini.WriteString("Novo", "Chave", "2");
    EXPECT_EQ(content(), "[Novo]\nChave=2\n");
}

// Every line but the key's keeps its own end, whatever the file's other lines use, so a
// second save of the same value changes nothing.
// Notepad's "Unicode" is UTF-16 with a byte order mark and Windows line ends: the file reads
// as any other, and a save keeps its encoding. One that is no sound UTF-16 is neither read
// nor overwritten, and its readers are told.
TEST_F(Profile, AFileSavedAsUnicodeIsReadAndSavedInItsEncoding) {
    using vaskor::test::Utf16Bytes;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        write(Utf16Bytes(u"; configuração\r\n[Sistema]\r\nPorta=COM2\r\n[Portas]\r\n"
                         u"COM2=/dev/ttyUSB0\r\n",
                         bigEndian));
        EXPECT_EQ(IniFile(path).ReadString("Sistema", "Porta", ""), "COM2");
        EXPECT_EQ(IniFile(path).ReadString("Portas", "COM2", ""), "/dev/ttyUSB0");
        IniFile(path).WriteString("Sistema", "Porta", "COM3");
        EXPECT_EQ(content(), Utf16Bytes(u"; configuração\r\n[Sistema]\r\nPorta=COM3\r\n[Portas]\r\n"
                                        u"COM2=/dev/ttyUSB0\r\n",
                                        bigEndian));
        EXPECT_TRUE(IniFile(path).IgnoredLines().empty());
    }
    const std::string broken = Utf16Bytes(u"[Sistema]\r\nPorta=COM2\xD800\r\n");
    write(broken);
    EXPECT_EQ(IniFile(path).ReadString("Sistema", "Porta", "COM1"), "COM1");
    EXPECT_THROW(IniFile(path).WriteString("Sistema", "Porta", "COM3"), IniWriteError);
    EXPECT_EQ(content(), broken);
    const std::vector<IgnoredLine> ignored = IniFile(path).IgnoredLines();
    ASSERT_EQ(ignored.size(), 1u);
    EXPECT_EQ(ignored[0].why, IgnoredLine::Why::Unreadable);
}

// What no reader of the file sees, each with its line: a section that repeats an earlier
// one (the first is read), a key before any section or again in its section, and a line
// that is nothing a reader knows.
TEST_F(Profile, WhatReadersPassOverIsNamedWithItsLine) {
    write("Porta=COM3\n; a comment\n\n[Sistema]\nPorta=COM1\nporta=COM2\n[Portas]\n"
          "COM1=/dev/ttyUSB0\nCOM2 /dev/ttyUSB1\n[sistema]\nOutra=1\n[Portas\n");
    using Why = IgnoredLine::Why;
    const std::vector<std::tuple<std::size_t, Why, std::string>> expected = {
        {1, Why::OutsideAnySection, "Porta"},      {6, Why::RepeatedKey, "porta"},
        {9, Why::NotAnEntry, "COM2 /dev/ttyUSB1"}, {10, Why::RepeatedSection, "sistema"},
        {11, Why::InRepeatedSection, "Outra"},     {12, Why::NotAnEntry, "[Portas"},
    };
    std::vector<std::tuple<std::size_t, Why, std::string>> found;
    for (const IgnoredLine& line : IniFile(path).IgnoredLines()) {
        found.emplace_back(line.number, line.why, line.name);
    }
    EXPECT_EQ(found, expected);
    write("\xEF\xBB\xBF[Sistema]\r\nPorta=COM1 ; the port\r\n\r\n[Portas]\r\nCOM1='a b'\r\n");
    EXPECT_TRUE(IniFile(path).IgnoredLines().empty());
}

TEST_F(Profile, SavesKeepEveryOtherLineEnd) {
    for (const std::string lineEnd : {"\n", "\r\n"}) {
        const std::string otherLines = "Outra=x\r\nNota=a\r\r\n[Fim]" + lineEnd;
        write("[Sistema]" + lineEnd + "Porta=COM1" + lineEnd + otherLines);
        IniFile(path).WriteString("Sistema", "Porta", "COM2");
        EXPECT_EQ(content(), "[Sistema]" + lineEnd + "Porta=COM2" + lineEnd + otherLines);
        const std::string saved = content();
        IniFile(path).WriteString("Sistema", "Porta", "COM2");
        EXPECT_EQ(content(), saved);
        EXPECT_EQ(IniFile(path).ReadString("Sistema", "Outra", ""), "x");
    }
}

// The example settings file of the README, copied as it stands.
TEST_F(Profile, ReadmeExampleWorksAsItStands) {
    std::ifstream readme(README_PATH);
    std::string line;
    while (std::getline(readme, line) && line != "## Pointing it at a printer") {
    }
    while (std::getline(readme, line) && line != "```ini") {
    }
    std::string example;
    while (std::getline(readme, line) && line != "```") {
        example += line + "\n";
    }
    ASSERT_NE(example.find("[Serial]"), std::string::npos) << "no example found in README.md";
    write(example);
    IniFile ini(path);
    const std::tuple<const char*, const char*, const char*> expected[] = {
        {"Sistema", "Porta", "COM1"},
        {"Portas", "COM1", "/dev/ttyUSB0"},
        {"Portas", "COM3", "tcp://receipt-printer.lan:9100"},
        {"Portas", "COM4", "arquivo:/tmp/capture.bin"},
        {"Serial", "Velocidade", "9600"},
        {"Serial", "ControleFluxo", "nenhum"},
        {"Impressora", "TempoResposta", "500"},
        {"Impressora", "TempoEscrita", "5000"},
        {"Impressora", "GavetaInvertida", "0"},
        {"Impressora", "Colunas", "48"},
    };
    for (const auto& [section, key, value] : expected) {
        EXPECT_EQ(ini.ReadString(section, key, "missing"), value) << key;
    }
    ini.WriteString("Serial", "Velocidade", "115200");
    const std::string before = "Velocidade=9600 ";
    std::string changed = example;
    changed.replace(changed.find(before), before.size(), "Velocidade=115200 ");
    EXPECT_EQ(content(), changed) << "only the value changes; its comment stays";
}

TEST_F(Profile, WrittenValuesReadBackUnchanged) {
    IniFile ini(path);
    for (const std::string value :
         {"COM0", "", "  padded  ", "\"quoted\"", "a=b;c", "ção", "9600 ; x", "'single'", "a #b",
          "\"a\" ; b", "x'", " ; ", "#x", ";x", "\"a\" ; b \"c\""}) {
        ini.WriteString("S", "K", value);
        EXPECT_EQ(ini.ReadString("S", "K", "default"), value);
    }
}

// A value written between quotes next to a kept comment that holds a quote: the comment
// must neither end the value early nor be lost.
TEST_F(Profile, AQuoteInAKeptCommentNeverEndsTheValue) {
    for (const std::string comment : {" ; was \" # old", " ; was \" # 'old' # older"}) {
        write("[S]\nK=old" + comment + "\n");
        IniFile(path).WriteString("S", "K", " padded ");
        EXPECT_EQ(IniFile(path).ReadString("S", "K", "default"), " padded ") << content();
        EXPECT_NE(content().find(comment.substr(1)), std::string::npos) << content();
    }
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Root may write anywhere, so writes that depend on permissions run as an ordinary user:
// exit code 0 when written, 1 with the error's text when refused.
[[noreturn]] void writeAsOrdinaryUser(const std::string& path) {
    if (::geteuid() == 0 && (::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)) {
        std::exit(2);
    }
    try {
        IniFile(path).WriteString("Sistema", "Porta", "COM2");
    } catch (const IniWriteError& error) {
        std::cerr << error.what();
        std::exit(1);
    }
    std::exit(0);
}

struct stat statusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

TEST_F(Profile, RefusedWriteRaisesAndLeavesTheFileAlone) {
    write("[Sistema]\nPorta=COM1\n");
    fs::permissions(folder.Path(), fs::perms(0555));
    EXPECT_EXIT(writeAsOrdinaryUser(path), testing::ExitedWithCode(1),
                "^Unable to write to " + path + "$");
    EXPECT_EQ(content(), "[Sistema]\nPorta=COM1\n");
}

// A save rewrites the whole file from what it read: a file it may write but not read
// must be refused, not replaced by the one key.
TEST_F(Profile, AFileThatCannotBeReadIsNotOverwritten) {
    const std::string original = "[Portas]\nCOM1=/dev/ttyUSB0\n[Sistema]\nPorta=COM1\n";
    write(original);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
        ASSERT_EQ(::chown(folder.Path().c_str(), kNobody, kNogroup), 0);
    }
    fs::permissions(path, fs::perms::owner_write);
    EXPECT_EXIT(writeAsOrdinaryUser(path), testing::ExitedWithCode(1),
                "^Unable to write to " + path + "$");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(content(), original);
}

// As in /etc: the folder refuses a temporary file beside the settings, the file itself
// may be written.
TEST_F(Profile, WritesInPlaceWhenOnlyTheFileIsWritable) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to hand the file to another user";
    }
    write("; kept\n[Sistema]\nPorta=COM10\nOutra=x\n[Fim]\n");
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
    fs::permissions(path, fs::perms(0640));
    fs::permissions(folder.Path(), fs::perms(0555));
    EXPECT_EXIT(writeAsOrdinaryUser(path), testing::ExitedWithCode(0), "");
    EXPECT_EQ(content(), "; kept\n[Sistema]\nPorta=COM2\nOutra=x\n[Fim]\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    EXPECT_EQ(statusOf(path).st_uid, kNobody);
}

TEST_F(Profile, SavesKeepOwnerAndGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file another owner";
    }
    write("[Sistema]\nPorta=COM1\n");
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
    IniFile(path).WriteString("Sistema", "Porta", "COM3");
    EXPECT_EQ(statusOf(path).st_uid, kNobody) << "saved by root";
    EXPECT_EQ(statusOf(path).st_gid, kNogroup);

    // A user who may write the file through its group, in a folder of their own.
    ASSERT_EQ(::chown(path.c_str(), 0, kNogroup), 0);
    fs::permissions(path, fs::perms(0664));
    ASSERT_EQ(::chown(folder.Path().c_str(), kNobody, kNogroup), 0);
    EXPECT_EXIT(writeAsOrdinaryUser(path), testing::ExitedWithCode(0), "");
    EXPECT_EQ(content(), "[Sistema]\nPorta=COM2\n");
    EXPECT_EQ(statusOf(path).st_uid, 0u) << "saved by another user";
    EXPECT_EQ(statusOf(path).st_gid, kNogroup);
}

// A settings file shared through a link stays shared: the write goes to the link's target.
TEST_F(Profile, WritesThroughSymbolicLinks) {
    fs::create_directories(folder / "common");
    const fs::path target = folder / "common" / "VASKOR.INI";
    for (const bool targetExists : {true, false}) {
        fs::remove(path);
        fs::remove(target);
        if (targetExists) {
            std::ofstream(target) << "[Portas]\nCOM1=/dev/ttyUSB0\n[Sistema]\nPorta=COM1\n";
        }
        fs::create_symlink("common/../common/VASKOR.INI", path);
        IniFile(path).WriteString("Sistema", "Porta", "COM4");
        EXPECT_TRUE(fs::is_symlink(path));
        std::ifstream in(target);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), targetExists ? "[Portas]\nCOM1=/dev/ttyUSB0\n[Sistema]\nPorta=COM4\n"
                                           : "[Sistema]\nPorta=COM4\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()),
                  2);
    }
}

// One settings file under two names (a hard link, as an administrator may give one file
// to two programs' folders): both names see what was saved, and nothing is left beside it,
// whether the folder takes a backup copy or refuses it.
TEST_F(Profile, SavesKeepHardLinks) {
    write("; kept\n[Sistema]\nPorta=COM10\nOutra=x\n");
    fs::permissions(path, fs::perms(0640));
    fs::create_directories(folder / "other");
    const fs::path other = folder / "other" / "VASKOR.INI";
    fs::create_hard_link(path, other);
    IniFile(path).WriteString("Sistema", "Porta", "COM3");
    EXPECT_TRUE(fs::equivalent(path, other));
    EXPECT_EQ(vaskor::test::ReadFile(other), "; kept\n[Sistema]\nPorta=COM3\nOutra=x\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
        fs::permissions(folder.Path(), fs::perms(0555));
        EXPECT_EXIT(writeAsOrdinaryUser(path), testing::ExitedWithCode(0), "");
        EXPECT_EQ(vaskor::test::ReadFile(other), "; kept\n[Sistema]\nPorta=COM2\nOutra=x\n");
        EXPECT_EQ(fs::hard_link_count(other), 2U);
    }
}

// vaskor-ini set FILE SECTION KEY VALUE, started at once; its pid.
pid_t startSaving(const std::string& file, const std::string& key, const std::string& value) {
    std::vector<std::string> arguments = {VASKOR_INI_TOOL, "set", file, "Teste", key, value};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, VASKOR_INI_TOOL, nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

// The window, scripts and the print service may save at the same moment: each save reads,
// changes and replaces the file while holding it, so none loses another's key, whether the
// file is there already, is yet to be created or has two names.
TEST_F(Profile, SavesFromManyProgramsAtOnceKeepEveryKey) {
    constexpr int kSavers = 40;
    const fs::path other = folder / "outro" / "VASKOR.INI";
    fs::create_directories(other.parent_path());
    for (const std::string form : {"there", "missing", "hard-linked"}) {
        SCOPED_TRACE(form);
        fs::remove(path);
        fs::remove(other);
        if (form != "missing") {
            write("[Sistema]\nPorta=COM1\n");
        }
        if (form == "hard-linked") {
            fs::create_hard_link(path, other);
        }
        std::vector<pid_t> savers;
        for (int i = 0; i < kSavers; ++i) {
            savers.push_back(startSaving(path, "Chave" + std::to_string(i), std::to_string(i)));
        }
        for (const pid_t saver : savers) {
            int status = 0;
            ASSERT_EQ(::waitpid(saver, &status, 0), saver);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const IniFile ini(path);
        for (int i = 0; i < kSavers; ++i) {
            EXPECT_EQ(ini.ReadString("Teste", "Chave" + std::to_string(i), "lost"),
                      std::to_string(i));
        }
        EXPECT_EQ(ini.ReadString("Sistema", "Porta", "lost"), form == "missing" ? "lost" : "COM1");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2)
            << "nothing is left beside the file";
    }
}

TEST_F(Profile, WriteIntoAMissingFolderRaises) {
    const std::string nowhere = (folder / "missing" / "VASKOR.INI").string();
    try {
        IniFile(nowhere).WriteString("Sistema", "Porta", "COM2");
        FAIL() << "no error";
    } catch (const IniWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + nowhere);
    }
}

TEST_F(Profile, ReplacesTheFileWholeAndLeavesNoTemporary) {
    write("[Sistema]\nPorta=COM1\n");
    fs::permissions(path, fs::perms(0640));
    IniFile(path).WriteString("Sistema", "Porta", "COM2");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640)) << "permissions survive the replace";
}

TEST_F(Profile, ValuesThatWouldBreakTheFileAreRefused) {
    write("[Sistema]\nPorta=COM1\n");
    EXPECT_THROW(IniFile(path).WriteString("Sistema", "Porta", "COM2\n[X]"), IniWriteError);
    // A key read as a comment would never read back, and every save would add it again.
    for (const char* key : {"; Porta", "#Porta"}) {
        EXPECT_THROW(IniFile(path).WriteString("Sistema", key, "COM2"), IniWriteError);
    }
    EXPECT_EQ(content(), "[Sistema]\nPorta=COM1\n");
}
