// SPDX-License-Identifier: MIT
// The serial path against a pseudo-terminal: the library opens the slave as its port,
// the test plays the printer on the master.

#include "TestPrinters.h"
#include "Vaskor_Declaracoes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <random>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vaskor::test {
namespace {

class SerialPort : public ::testing::Test {
  protected:
    void UsePort(const std::string& extra = "") const {
        ini_.Write("[Sistema]\nPorta=COM3\n[Portas]\nCOM3=" + printer_.SlavePath() + "\n" + extra);
    }

    IniBesideExecutable ini_;
    PtyPrinter printer_;
};

TEST_F(SerialPort, RawModePassesEveryByteValueUnchanged) {
    UsePort();
    printer_.Start();
    std::string all;
    for (int value = 0; value < 256; ++value) {
        all += static_cast<char>(value);
    }
    ASSERT_EQ(Vaskor_EnviaBufferTam(all.data(), static_cast<int32_t>(all.size())), 1)
        << LastReply();
    EXPECT_EQ(printer_.Bytes().WaitFor(all.size()), all);
}

TEST_F(SerialPort, AJobLongerThanTheLineHoldsArrivesWhole) {
    UsePort();
    printer_.Start();
    std::string job(300000, '\0');
    for (std::size_t i = 0; i < job.size(); ++i) {
        job[i] = static_cast<char>((i * 7919) >> 3);
    }
    ASSERT_EQ(Vaskor_EnviaBufferTam(job.data(), static_cast<int32_t>(job.size())), 1)
        << LastReply();
    EXPECT_TRUE(printer_.Bytes().WaitFor(job.size()) == job);
}

TEST_F(SerialPort, APrinterThatStopsTakingDataGivesZeroAfterTheWriteTimeout) {
    UsePort("[Impressora]\nTempoEscrita=100\n");
    const std::string job(1 << 20, 'x'); // nobody reads: the line fills and stays full
    EXPECT_EQ(Vaskor_EnviaBufferTam(job.data(), static_cast<int32_t>(job.size())), 0);
    EXPECT_NE(LastReply().find("nao recebeu dados por 100 ms"), std::string::npos) << LastReply();
}

struct StatusCase {
    const char* name;
    StatusAnswers answers;
    const char* settings;
    int32_t onLine, paperEnd, paperLow, drawer;
};

TEST_F(SerialPort, StatusQueriesReadTheAnswerBits) {
    const std::vector<StatusCase> cases = {
        {"all well", {0x12, 0x12, ""}, "", 1, 1, 1, 1},
        {"all raised", {0x1E, 0x7E, ""}, "", 2, 2, 2, 2},
        {"paper end alone", {0x12, 0x72, ""}, "", 1, 2, 1, 1},
        {"drawer sensor inverted, bit clear", {0x12, 0x12, ""}, "GavetaInvertida=1\n", 1, 1, 1, 2},
        {"drawer sensor inverted, bit set", {0x16, 0x12, ""}, "GavetaInvertida=1\n", 1, 1, 1, 1},
    };
    printer_.Start();
    for (const StatusCase& c : cases) {
        UsePort(std::string("[Impressora]\n") + c.settings);
        printer_.Responder().SetAnswers(c.answers);
        EXPECT_EQ(Vaskor_VerificaOnLine(), c.onLine) << c.name << ": " << LastReply();
        EXPECT_EQ(Vaskor_VerificaFimPapel(), c.paperEnd) << c.name << ": " << LastReply();
        EXPECT_EQ(Vaskor_VerificaPoucoPapel(), c.paperLow) << c.name << ": " << LastReply();
        EXPECT_EQ(Vaskor_VerificaEstadoGaveta(), c.drawer) << c.name << ": " << LastReply();
    }
    const std::string requests = printer_.Bytes().Snapshot();
    EXPECT_EQ(requests.substr(0, 12),
              std::string("\x10\x04\x01\x10\x04\x04\x10\x04\x04\x10\x04\x01", 12));
}

// At a wrong speed, or with another kind of device on the line, the first byte back is no
// status answer: every query gives 0 and says what came, and no state is made up from a
// later byte that happens to fit.
TEST_F(SerialPort, ALineThatAnswersAnythingButAStatusByteIsNoPrinter) {
    std::vector<uint8_t> notStatus;
    for (int byte = 0; byte < 256; ++byte) {
        if ((byte & 0x93) != 0x12) {
            notStatus.push_back(static_cast<uint8_t>(byte));
        }
    }
    std::random_device random;
    const uint8_t drawn = notStatus[random() % notStatus.size()];
    SCOPED_TRACE("drawn byte " + std::to_string(drawn));
    UsePort();
    printer_.Start();
    for (const uint8_t first : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x13}, drawn}) {
        printer_.Responder().SetAnswers({0x12, 0x12, std::string(1, static_cast<char>(first))});
        for (int32_t (*query)() : {Vaskor_VerificaOnLine, Vaskor_VerificaFimPapel,
                                   Vaskor_VerificaPoucoPapel, Vaskor_VerificaEstadoGaveta}) {
            EXPECT_EQ(query(), 0) << int(first) << ": " << LastReply();
            EXPECT_NE(LastReply().find(": nao responde como impressora ESC/POS (velocidade "
                                       "errada, ou outro tipo de aparelho?); recebeu: "),
                      std::string::npos)
                << LastReply();
        }
    }
}

TEST_F(SerialPort, StaleInputIsDiscardedBeforeAsking) {
    UsePort();
    printer_.WriteToComputer("\x1E"); // an old "off line" answer nobody read
    printer_.WaitUntilComputerCanRead();
    printer_.Responder().SetAnswers({0x12, 0x12, ""});
    printer_.Start();
    EXPECT_EQ(Vaskor_VerificaOnLine(), 1) << LastReply();
    EXPECT_EQ(LastReply(), "Impressora on line");
}

TEST_F(SerialPort, NoAnswerWithinTheResponseTimeGivesZero) {
    UsePort("[Impressora]\nTempoResposta=50\n");
    printer_.Start();
    EXPECT_EQ(Vaskor_VerificaEstadoGaveta(), 0);
    EXPECT_NE(LastReply().find("nao respondeu em 50 ms"), std::string::npos) << LastReply();
}

// The query is three bytes: a line that will not take them (nobody reads, flow control held
// back) is given up on as soon as a printer that does not answer would be.
TEST_F(SerialPort, AStatusQueryTheLineWillNotTakeEndsAtTheResponseTime) {
    UsePort("[Impressora]\nTempoResposta=50\nTempoEscrita=3000\n");
    const int line = open(printer_.SlavePath().c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    ASSERT_GE(line, 0);
    const std::string block(4096, 'x');
    while (write(line, block.data(), block.size()) > 0) {
    }
    close(line);
    EXPECT_EQ(Vaskor_VerificaOnLine(), 0);
    EXPECT_NE(LastReply().find(" 50 ms"), std::string::npos) << LastReply();
}

// Read while the library waits for an answer, that is while it holds the line.
TEST_F(SerialPort, SpeedAndFlowControlComeFromTheSettings) {
    printer_.Responder().SetAnswers({0x12, 0x12, ""});
    printer_.Start();
    UsePort("[Serial]\nVelocidade=115200\nControleFluxo=xonxoff\n");
    ASSERT_EQ(Vaskor_VerificaOnLine(), 1) << LastReply();
    termios mode = printer_.LineWhenBytesArrived().mode;
    EXPECT_EQ(cfgetospeed(&mode), static_cast<speed_t>(B115200));
    EXPECT_TRUE(mode.c_iflag & IXON);
    EXPECT_FALSE(mode.c_iflag & IXANY);
    EXPECT_FALSE(mode.c_oflag & OPOST);
    EXPECT_FALSE(mode.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    UsePort("[Serial]\nControleFluxo=RTSCTS\n");
    ASSERT_EQ(Vaskor_VerificaOnLine(), 1) << LastReply();
    mode = printer_.LineWhenBytesArrived().mode;
    EXPECT_EQ(cfgetospeed(&mode), static_cast<speed_t>(B9600));
    EXPECT_FALSE(mode.c_iflag & IXON);
}

// Dropping DTR and RTS at every close resets some printers and adapters; everything else
// is given back as the library found it.
TEST_F(SerialPort, TheLineIsGivenBackAsFoundWithDtrAndRtsKeptUp) {
    termios found = printer_.LineNow();
    found.c_lflag |= ICANON | ISIG;
    found.c_oflag |= OPOST;
    found.c_cflag |= HUPCL;
    cfsetspeed(&found, B9600);
    printer_.SetLine(found);
    printer_.Responder().SetAnswers({0x12, 0x12, ""});
    printer_.Start();
    UsePort("[Serial]\nVelocidade=115200\n");
    // The status query last: its bytes arrive while the library waits for the answer, so
    // the line is still the library's when the printer side looks at it.
    for (auto call :
         {+[] { return Vaskor_EnviaBuffer("x"); }, +[] { return Vaskor_VerificaOnLine(); }}) {
        ASSERT_EQ(call(), 1) << LastReply();
        termios after = printer_.LineNow();
        EXPECT_FALSE(after.c_cflag & HUPCL);
        EXPECT_EQ(after.c_lflag & (ICANON | ISIG), found.c_lflag & (ICANON | ISIG));
        EXPECT_TRUE(after.c_oflag & OPOST);
        EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B9600));
    }
    const LineState during = printer_.LineWhenBytesArrived();
    EXPECT_FALSE(during.mode.c_cflag & HUPCL);
    EXPECT_FALSE(during.mode.c_lflag & ICANON);
}

TEST_F(SerialPort, ThePortIsTheLibrarysAloneForTheLengthOfACall) {
    printer_.Responder().SetAnswers({0x12, 0x12, ""});
    printer_.Start();
    UsePort();
    ASSERT_EQ(Vaskor_VerificaOnLine(), 1) << LastReply();
    EXPECT_TRUE(printer_.LineWhenBytesArrived().exclusive);
    const int other = open(printer_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0); // the line is open to others again between calls
    int exclusive = 1;
    ioctl(other, TIOCGEXCL, &exclusive);
    EXPECT_EQ(exclusive, 0);
    close(other);
}

TEST_F(SerialPort, APortHeldByAnotherProgramGivesZeroAndSendsNothing) {
    printer_.Responder().SetAnswers({0x12, 0x12, ""});
    printer_.Start();
    UsePort();
    const int other = open(printer_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Vaskor_EnviaBuffer("x"), 0);
    EXPECT_NE(LastReply().find("em uso por outro programa"), std::string::npos) << LastReply();
    EXPECT_EQ(Vaskor_VerificaOnLine(), 0);
    EXPECT_NE(LastReply().find("em uso por outro programa"), std::string::npos) << LastReply();
    close(other);
    ASSERT_EQ(Vaskor_EnviaBuffer("y"), 1) << LastReply();
    EXPECT_EQ(printer_.Bytes().WaitFor(1), "y");
}

TEST_F(SerialPort, UnsupportedLineSettingsAreReportedAndNothingIsSent) {
    printer_.Start();
    for (const char* settings : {"[Serial]\nVelocidade=12345\n", "[Serial]\nControleFluxo=dtr\n"}) {
        UsePort(settings);
        EXPECT_EQ(Vaskor_EnviaBuffer("x"), -1) << settings;
        EXPECT_NE(LastReply().find("[Serial]"), std::string::npos) << LastReply();
    }
    UsePort();
    ASSERT_EQ(Vaskor_EnviaBuffer("z"), 1);
    EXPECT_EQ(printer_.Bytes().WaitFor(1), "z");
}

TEST_F(SerialPort, APrinterUnpluggedMidJobGivesZero) {
    UsePort("[Impressora]\nTempoEscrita=60000\n");
    const std::string job(1 << 20, 'x'); // far more than the line holds while nobody reads
    auto result = std::async(std::launch::async, CallAndReply, [&] {
        return Vaskor_EnviaBufferTam(job.data(), static_cast<int32_t>(job.size()));
    });
    ASSERT_TRUE(printer_.WaitUntilDataWaiting(std::chrono::seconds(5)));
    printer_.Unplug();
    const CallAnswer answer = result.get();
    EXPECT_EQ(answer.result, 0);
    EXPECT_NE(answer.reply.find("COM3"), std::string::npos) << answer.reply;
}

TEST_F(SerialPort, AMissingDeviceGivesZeroAtOnce) {
    UsePort();
    printer_.Unplug();
    EXPECT_EQ(Vaskor_VerificaOnLine(), 0);
    EXPECT_EQ(Vaskor_EnviaBuffer("x"), 0);
    EXPECT_NE(LastReply().find("nao foi possivel abrir"), std::string::npos) << LastReply();
}

} // namespace
} // namespace vaskor::test
