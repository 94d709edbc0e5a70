// SPDX-License-Identifier: MIT
// The tool run in this process, printing to files: what it says, its exit status, and that
// nothing reaches the printer when it refuses.

#include "tests/common/TestFiles.h"
#include "tools/cli/Commands.h"
#include "tools/cli/Program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vaskor::cli {
namespace {

namespace fs = std::filesystem;

// One finished run: its exit status and what it wrote to each stream, kept apart so a test can
// tell a message on standard error from output on standard out.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// VASKOR.INI in a folder of its own: COM1 (the port in use) and COM3 are files there, COM2 a
// file in a folder that does not exist.
class Tool : public testing::Test {
  protected:
    // A new fixture is built for each test, so no capture file is left over from another one. The
    // temporary stream closes at the end of the statement, so the settings are on disk before the
    // first run reads them.
    Tool() {
        std::ofstream(Ini()) << "[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:capture.bin\n"
                                "COM2=arquivo:missing/capture.bin\nCOM3=arquivo:other.bin\n";
    }

    std::string Ini() const { return folder_.File("VASKOR.INI"); }
    std::string File(const std::string& name) const { return folder_.File(name); }

    // Runs the tool with string streams in place of the console. The fixture's --ini goes in
    // front, so an --ini among the arguments comes later and wins, which the test of unreadable
    // settings files relies on. An empty list becomes just --ini and its path, which is still no
    // command.
    Outcome Run(std::vector<std::string> arguments, const std::string& input = "") const {
        arguments.insert(arguments.begin(), {"--ini", Ini()});
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        // The qualifier is needed: inside the class a plain Run would find this member, not the
        // tool's entry point.
        const int status = cli::Run(arguments, {in, out, err});
        return {status, out.str(), err.str()};
    }

    // A file that does not exist reads as an empty string, just like an empty file. Tests that
    // nothing was sent therefore ask fs::exists instead.
    std::string Captured(const std::string& name = "capture.bin") const {
        std::ifstream in(File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    vaskor::test::TemporaryFolder folder_;
};

// Each case must give the refused status, its message on the first line of standard error, a hint
// after it and nothing on standard out.
TEST_F(Tool, BadUsageIsToldAndNothingIsSent) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The table only builds the path of empty.bin; the file itself is made below, before the loop.
    // Rows that read standard input get an empty one, the default of Run.
    const Case cases[] = {
        {{}, "no command given"},
        {{"print"}, "unknown command 'print'"},
        {{"help", "print"}, "unknown command 'print'"},
        {{"--bold", "text", "x"}, "unknown option --bold"}, // a command's option before it
        {{"text", "--bolder", "x"}, "unknown option --bolder"},
        {{"text", "--table", "1252", "x"}, "--table takes 437, 850 or 860, not '1252'"},
        {{"feed", "0"}, "LINES is a number from 1 to 255, not '0'"},
        {{"feed", "1", "2"}, "feed takes at most 1 operand"},
        {{"cut", "now"}, "cut takes no operands"},
        {{"barcode", "EAN13"},
         "missing operand; usage: vaskor barcode SYMBOLOGY DATA [--height N] [--width N] "
         "[--hri none|above|below|both]"},
        {{"barcode", "QRCODE", "x"},
         "unknown symbology 'QRCODE'; use CODABAR, CODE128, CODE39, CODE93, EAN13, EAN8, ITF, "
         "UPCA, UPCE (the qr command prints QR Codes)"},
        {{"barcode", "EAN13", "1", "--height", "tall"},
         "--height takes a whole number, not 'tall'"},
        {{"barcode", "EAN13", "1", "--hri", "left"},
         "--hri takes none, above, below or both, not 'left'"},
        {{"qr", "x", "--level", "X"}, "--level takes L, M, Q or H (or 48 to 51), not 'X'"},
        {{"qr", "x", "--level", "52"}, "--level takes L, M, Q or H (or 48 to 51), not '52'"},
        {{"qr", "x", "--size", "4.5"}, "--size takes a whole number, not '4.5'"},
        {{"status", "--json=yes"}, "option --json takes no value"},
        {{"image"}, "missing operand; usage: vaskor image FILE [--width DOTS]"},
        {{"image", "logo.png", "--width", "wide"}, "--width takes a whole number, not 'wide'"},
        // Nothing to print is no job done.
        {{"text"},
         "missing operand; usage: vaskor text [--bold] [--expanded] [--underline] [--table "
         "437|850|860] (TEXT... | -)"},
        {{"text", "-"}, "standard input is empty: there is nothing to send"},
        {{"raw"}, "standard input is empty: there is nothing to send"},
        {{"raw", "-"}, "standard input is empty: there is nothing to send"},
        {{"raw", File("empty.bin")}, File("empty.bin") + " is empty: there is nothing to send"},
    };
    // Opening the stream creates the file with no bytes in it. Without it the last case would meet
    // a file that cannot be read instead of an empty one.
    std::ofstream(File("empty.bin")).flush();
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, kRefused) << c.message;
        // Only the text before the first line break is compared, because the hint that follows is
        // checked by itself.
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), "vaskor: " + c.message);
        EXPECT_NE(outcome.err.find("\nTry 'vaskor "), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    // One check after the loop covers all the cases, as they share the folder and none of them
    // names another port.
    EXPECT_FALSE(fs::exists(File("capture.bin")));
}

TEST_F(Tool, APortOrSettingsFileThatCannotBeUsedIsBadUsage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--ini", "/nonexistent/VASKOR.INI", "cut"},
         "O arquivo de configuracao /nonexistent/VASKOR.INI nao pode ser lido"},
        {{"--ini", "/", "cut"}, "O arquivo de configuracao / nao pode ser lido"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, kRefused) << c.message;
        // The whole of standard error is compared, so the usage hint of the other refusals must
        // not appear here.
        EXPECT_EQ(outcome.err, "vaskor: " + c.message + "; nada foi enviado\n");
    }
    EXPECT_FALSE(fs::exists(File("capture.bin")));
}

// A port named by --port is the settings file's, whichever way it is named: a name it lacks,
// a value of its [Portas] that is no port, or a value given instead that is none, are wrong
// settings, as they are for the port of [Sistema].
TEST_F(Tool, APortThatCannotBeUsedIsWrongSettings) {
    // Appending keeps what the constructor wrote, and as [Portas] is the last section the new line
    // falls in it. The port number 99999 is above 65535, the highest TCP has.
    std::ofstream(Ini(), std::ios::app) << "CAIXA=tcp://printer:99999\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The same bad address is reported with "CAIXA: " in front when reached by name and without it
    // when given as a value. The option is tried both before and after the command.
    const Case cases[] = {
        {{"--port", "LPT1", "cut"},
         "A porta 'LPT1' nao existe; defina-a em [Portas] de VASKOR.INI"},
        {{"--port", "CAIXA", "cut"},
         "CAIXA: Endereco de rede invalido: tcp://printer:99999; use tcp://HOST:PORTA"},
        {{"cut", "--port", "tcp://printer:99999"},
         "Endereco de rede invalido: tcp://printer:99999; use tcp://HOST:PORTA"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, kSettingsWrong) << c.message;
        EXPECT_EQ(outcome.err, "vaskor: " + c.message + "; nada foi enviado\n");
    }
    EXPECT_FALSE(fs::exists(File("capture.bin")));
}

// The library refuses what the printer could not print, and says why; nothing is sent.
TEST_F(Tool, RefusedDataIsExitStatusTwoAndSendsNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string reply; // how standard error ends
    };
    // Lower-case ean13 is accepted as a symbology, so it is the letter in 12a that is refused. A
    // QR Code at level H holds at most 1273 bytes, fewer than the 1300 given. The NUL case passes
    // its length, 3, because the string would otherwise end at "a".
    const Case cases[] = {
        {{"barcode", "ean13", "12a"}, "", "nada foi enviado\n"},
        {{"barcode", "ITF", "123", "--width", "3"}, "", "nada foi enviado\n"},
        {{"qr", std::string(1300, 'x'), "--level", "H"}, "", "nada foi enviado\n"},
        {{"qr", "x", "--size", "17"}, "", "nada foi enviado\n"},
        {{"text", "-"},
         std::string("a\0b", 3),
         "the text holds a NUL byte, which text cannot print; raw sends bytes as they are\n"},
        {{"sat", "/nonexistent.xml"}, "", "\n"},
        {{"nfce", "/nonexistent.xml"}, "", "nao encontrado: /nonexistent.xml; nada foi enviado\n"},
        {{"raw", "/nonexistent"}, "", "cannot read /nonexistent: No such file or directory\n"},
        {{"raw", "/"}, "", "cannot read /: it is a folder\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.arguments, c.input);
        EXPECT_EQ(outcome.status, kRefused) << c.arguments[0] << ": " << outcome.err;
        EXPECT_TRUE(outcome.err.ends_with(c.reply)) << outcome.err;
        // The ending alone would satisfy the check above; being longer shows that some reason
        // stands before it. For sat, whose ending is just a line break, this is the real check.
        EXPECT_GT(outcome.err.size(), c.reply.size()) << "a reason comes first";
    }
    EXPECT_FALSE(fs::exists(File("capture.bin")));
}

// A port given by its value on the command line is fixed there, not in VASKOR.INI; a value
// that names no device is the settings' fault, a device that cannot be opened is not.
TEST_F(Tool, AdviceForAPortGivenByValuePointsAtTheOption) {
    struct Case {
        std::string port;
        int status;
        std::string reply;
    };
    // The settings file serves as a path that exists but is no device. Names under .invalid are
    // reserved and never resolve, so the last case needs no real host.
    const Case cases[] = {
        {"/nonexistent/tty", kNotReady,
         "/nonexistent/tty: nao foi possivel abrir /nonexistent/tty (No such file or directory); "
         "verifique o cabo e o valor de --port\n"},
        {Ini(), kSettingsWrong,
         Ini() + ": " + Ini() +
             " nao e um dispositivo; para gravar num arquivo use --port arquivo:" + Ini() +
             "; nada foi enviado\n"},
        {"tcp://nohost.invalid", kNotReady,
         "tcp://nohost.invalid: o endereco nohost.invalid nao foi encontrado; verifique o valor "
         "de --port\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run({"--port", c.port, "cut"});
        EXPECT_EQ(outcome.status, c.status) << c.port;
        EXPECT_EQ(outcome.err, c.reply);
    }
}

// COM3 must win over COM1 of [Sistema]: other.bin receives the bytes and capture.bin is never
// made.
TEST_F(Tool, ThePortNamedIsResolvedThroughTheSettingsFile) {
    const Outcome viaName = Run({"--port", "COM3", "cut"});
    EXPECT_EQ(viaName.status, kDone) << viaName.err;
    EXPECT_EQ(viaName.err, "Corte total enviado para COM3 (arquivo:other.bin)\n");
    EXPECT_FALSE(Captured("other.bin").empty());
    EXPECT_FALSE(fs::exists(File("capture.bin")));

    // A value is taken as it stands, a relative file from the working folder.
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is changed for this one run and put
    // back before the results are checked.
    fs::current_path(folder_.Path());
    const Outcome viaValue = Run({"drawer", "--port", "arquivo:here.bin", "--quiet"});
    fs::current_path(before);
    EXPECT_EQ(viaValue.status, kDone) << viaValue.err;
    EXPECT_EQ(viaValue.err, "") << "--quiet";
    EXPECT_FALSE(Captured("here.bin").empty());
}

TEST_F(Tool, APortThatFailsIsExitStatusOneWithTheLibrarysReply) {
    const Outcome cut = Run({"--port", "COM2", "cut"});
    EXPECT_EQ(cut.status, kNotReady);
    // Only the start is compared, since the rest of the message depends on where the temporary
    // folder lies.
    EXPECT_TRUE(cut.err.starts_with("COM2 (arquivo:missing/capture.bin): nao foi possivel abrir "
                                    "o arquivo "))
        << cut.err;

    const Outcome status = Run({"status"});
    EXPECT_EQ(status.status, kNotReady);
    EXPECT_EQ(status.out, "");
    EXPECT_EQ(status.err, "COM1 (arquivo:capture.bin): esta porta nao le o estado da impressora; "
                          "use uma porta serial, USB ou de rede\n");
    // With --json the failure is reported on standard out as an object: ready is false and the
    // states that could not be read are null, not false.
    const Outcome json = Run({"status", "--json"});
    EXPECT_EQ(json.status, kNotReady);
    // The raw strings need the delimiter j because the text itself contains a parenthesis followed
    // by a quote, which would end a plain one. The line break is an ordinary literal, as a raw one
    // would keep the backslash.
    EXPECT_EQ(json.out, R"j({"port":"COM1 (arquivo:capture.bin)","ready":false,"online":null,)j"
                        R"j("paper_end":null,"paper_near_end":null,"drawer_open":null,"error":)j"
                        R"j("COM1 (arquivo:capture.bin): esta porta nao le o estado da )j"
                        R"j(impressora; use uma porta serial, USB ou de rede"})j"
                        "\n");
}

TEST_F(Tool, HelpForTheToolAndForEachCommand) {
    const Outcome tool = Run({"--help"});
    EXPECT_EQ(tool.status, kDone);
    EXPECT_EQ(Run({"help"}).out, tool.out);
    // The loop follows the command table, so a command added there is checked for its help without
    // a change here.
    for (const Command& command : AllCommands()) {
        SCOPED_TRACE(std::string(command.name));
        // The line break, two spaces and closing space match a name only as a whole entry at the
        // start of a line, not inside another word.
        EXPECT_NE(tool.out.find("\n  " + std::string(command.name) + " "), std::string::npos);
        // Help is asked for without operands, so it has to be answered before a missing operand is
        // refused.
        const Outcome help = Run({std::string(command.name), "-h"});
        EXPECT_EQ(help.status, kDone);
        EXPECT_TRUE(help.out.starts_with("Usage: vaskor [--port PORT] [--ini FILE] " +
                                         std::string(command.synopsis) + "\n"));
        for (const OptionRule& option : command.options) {
            // The closing space keeps an option from being found as the beginning of a longer one,
            // as --bold would be in --bolder.
            EXPECT_NE(help.out.find("  --" + std::string(option.name) + " "), std::string::npos)
                << option.name;
        }
        EXPECT_EQ(Run({"help", std::string(command.name)}).out, help.out);
    }
    EXPECT_EQ(Run({"--version"}).out, "vaskor " VASKOR_VERSION "\n");
    // After a command, --version must still print the version instead of running it; the check
    // below shows that cut sent nothing.
    EXPECT_EQ(Run({"cut", "--version"}).out, "vaskor " VASKOR_VERSION "\n");
    EXPECT_FALSE(fs::exists(File("capture.bin")))
        << "asking for help or the version sends nothing to the printer";
}

} // namespace
} // namespace vaskor::cli
