// SPDX-License-Identifier: MIT
// The serial path against a pseudo-terminal: the port opens the slave, the test plays the
// printer on the master.

#include "framework/settings/LibrarySettings.h"
#include "tests/common/TestFiles.h"
#include "tests/framework/ports/PortChecks.h"
#include "tests/framework/printers/StandInPrinters.h"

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

using namespace std::chrono_literals;

constexpr PortUse kUses[] = {PortUse::Printing, PortUse::StatusQuery};

class SerialPort : public ::testing::Test {
  protected:
    PortTarget Line() const { return ParsePortValue(printer_.SlavePath(), {}).Value(); }
    Result<> Send(std::string_view bytes, const PortOptions& options = {}) const {
        return SendThrough(Line(), bytes, options);
    }

    PtyPrinter printer_;
    PortSession com3_{"COM3", printer_.SlavePath()}; // the line as COM3 of VASKOR.INI
    PrinterSession& session_ = com3_.session;
    LibrarySettings& settings_ = com3_.settings;
};

TEST_F(SerialPort, RawModePassesEveryByteValueUnchanged) {
    printer_.Start();
    std::string all;
    for (int value = 0; value < 256; ++value) {
        all += static_cast<char>(value);
    }
    const Result<> sent = Send(all);
    ASSERT_TRUE(sent) << sent.Error().Reply();
    EXPECT_EQ(printer_.Bytes().WaitFor(all.size()), all);
}

TEST_F(SerialPort, AJobLongerThanTheLineHoldsArrivesWhole) {
    printer_.Start();
    std::string job(300000, '\0');
    for (std::size_t i = 0; i < job.size(); ++i) {
        job[i] = static_cast<char>((i * 7919) >> 3);
    }
    const Result<> sent = Send(job);
    ASSERT_TRUE(sent) << sent.Error().Reply();
    EXPECT_TRUE(printer_.Bytes().WaitFor(job.size()) == job);
}

TEST_F(SerialPort, APrinterThatStopsTakingDataFailsAfterTheWriteTimeout) {
    const std::string job(1 << 20, 'x'); // nobody reads: the line fills and stays full
    EXPECT_TRUE(FailsSaying(Send(job, {.writeTimeout = 100ms}), "nao recebeu dados por 100 ms"));
}

struct StatusCase {
    const char* name;
    StatusAnswers answers;
    bool drawerInverted; // GavetaInvertida
    int32_t onLine, paperEnd, paperLow, drawer;
};

TEST_F(SerialPort, StatusQueriesReadTheAnswerBits) {
    const std::vector<StatusCase> cases = {
        {"all well", {0x12, 0x12, ""}, false, 1, 1, 1, 1},
        {"all raised", {0x1E, 0x7E, ""}, false, 2, 2, 2, 2},
        {"paper end alone", {0x12, 0x72, ""}, false, 1, 2, 1, 1},
        {"drawer sensor inverted, bit clear", {0x12, 0x12, ""}, true, 1, 1, 1, 2},
        {"drawer sensor inverted, bit set", {0x16, 0x12, ""}, true, 1, 1, 1, 1},
    };
    printer_.Start();
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.drawerInverted = c.drawerInverted;
        printer_.Responder().SetAnswers(c.answers);
        EXPECT_TRUE(AnswersWith(session_.QueryStatus(StatusQuery::OnLine), c.onLine));
        EXPECT_TRUE(AnswersWith(session_.QueryStatus(StatusQuery::PaperEnd), c.paperEnd));
        EXPECT_TRUE(AnswersWith(session_.QueryStatus(StatusQuery::PaperLow), c.paperLow));
        EXPECT_TRUE(AnswersWith(session_.QueryStatus(StatusQuery::Drawer), c.drawer));
    }
    const std::string requests = printer_.Bytes().Snapshot();
    EXPECT_EQ(requests.substr(0, 12),
              std::string("\x10\x04\x01\x10\x04\x04\x10\x04\x04\x10\x04\x01", 12));
}

// At a wrong speed, or with another kind of device on the line, the first byte back is no
// status answer: every query fails and says what came, and no state is made up from a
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
    printer_.Start();
    for (const uint8_t first : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x13}, drawn}) {
        SCOPED_TRACE(int(first));
        printer_.Responder().SetAnswers({0x12, 0x12, std::string(1, static_cast<char>(first))});
        for (const StatusQuery query : {StatusQuery::OnLine, StatusQuery::PaperEnd,
                                        StatusQuery::PaperLow, StatusQuery::Drawer}) {
            EXPECT_TRUE(FailsSaying(session_.QueryStatus(query),
                                    ": nao responde como impressora ESC/POS (velocidade "
                                    "errada, ou outro tipo de aparelho?); recebeu: "));
        }
    }
}

TEST_F(SerialPort, StaleInputIsDiscardedBeforeAsking) {
    printer_.WriteToComputer("\x1E"); // an old "off line" answer nobody read
    printer_.WaitUntilComputerCanRead();
    printer_.Responder().SetAnswers({0x12, 0x12, ""});
    printer_.Start();
    const Result<StatusAnswer> answer = session_.QueryStatus(StatusQuery::OnLine);
    ASSERT_TRUE(AnswersWith(answer, 1));
    EXPECT_EQ(answer->text, "Impressora on line");
}

TEST_F(SerialPort, NoAnswerWithinTheResponseTimeFails) {
    settings_.responseTimeout = 50ms;
    printer_.Start();
    EXPECT_TRUE(FailsSaying(session_.QueryStatus(StatusQuery::Drawer), "nao respondeu em 50 ms"));
}

// The query is three bytes: a line that will not take them (nobody reads, flow control held
// back) is given up on as soon as a printer that does not answer would be.
TEST_F(SerialPort, AStatusQueryTheLineWillNotTakeEndsAtTheResponseTime) {
    settings_.responseTimeout = 50ms;
    settings_.writeTimeout = 3s;
    const int line = open(printer_.SlavePath().c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    ASSERT_GE(line, 0);
    const std::string block(4096, 'x');
    while (write(line, block.data(), block.size()) > 0) {
    }
    close(line);
    EXPECT_TRUE(FailsSaying(session_.QueryStatus(StatusQuery::OnLine), " 50 ms"));
}

// Read while the port is open, when the bytes it wrote arrive.
TEST_F(SerialPort, SpeedAndFlowControlComeFromTheSettings) {
    printer_.Start();
    const auto lineWhileOpen = [&](const SerialSettings& serial) {
        const std::size_t before = printer_.Bytes().Snapshot().size();
        const OpenedPort port = OpenPort(Line(), {.serial = serial});
        EXPECT_TRUE(port) << port.Error().Reply();
        EXPECT_TRUE(port && port.Value()->Write("x"));
        printer_.Bytes().WaitFor(before + 1);
        return printer_.LineWhenBytesArrived().mode;
    };
    termios mode = lineWhileOpen({115200, FlowControl::XonXoff});
    EXPECT_EQ(cfgetospeed(&mode), static_cast<speed_t>(B115200));
    EXPECT_TRUE(mode.c_iflag & IXON);
    EXPECT_FALSE(mode.c_iflag & IXANY);
    EXPECT_FALSE(mode.c_oflag & OPOST);
    EXPECT_FALSE(mode.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    mode = lineWhileOpen({9600, FlowControl::RtsCts});
    EXPECT_EQ(cfgetospeed(&mode), static_cast<speed_t>(B9600));
    EXPECT_FALSE(mode.c_iflag & IXON);
}

// Dropping DTR and RTS at every close resets some printers and adapters; everything else
// is given back as the port found it, whatever it was opened for.
TEST_F(SerialPort, TheLineIsGivenBackAsFoundWithDtrAndRtsKeptUp) {
    termios found = printer_.LineNow();
    found.c_lflag |= ICANON | ISIG;
    found.c_oflag |= OPOST;
    found.c_cflag |= HUPCL;
    cfsetspeed(&found, B9600);
    printer_.SetLine(found);
    printer_.Start();
    for (const PortUse use : kUses) {
        {
            const std::size_t before = printer_.Bytes().Snapshot().size();
            const OpenedPort port =
                OpenPort(Line(), {.serial = SerialSettings{115200, FlowControl::None}, .use = use});
            ASSERT_TRUE(port) << port.Error().Reply();
            ASSERT_TRUE(port.Value()->Write("x"));
            printer_.Bytes().WaitFor(before + 1);
            const LineState during = printer_.LineWhenBytesArrived();
            EXPECT_FALSE(during.mode.c_cflag & HUPCL);
            EXPECT_FALSE(during.mode.c_lflag & ICANON);
        }
        termios after = printer_.LineNow();
        EXPECT_FALSE(after.c_cflag & HUPCL);
        EXPECT_EQ(after.c_lflag & (ICANON | ISIG), found.c_lflag & (ICANON | ISIG));
        EXPECT_TRUE(after.c_oflag & OPOST);
        EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B9600));
    }
}

TEST_F(SerialPort, ThePortIsItsOwnerAloneWhileItIsOpen) {
    printer_.Start();
    {
        const OpenedPort port = OpenPort(Line(), {});
        ASSERT_TRUE(port) << port.Error().Reply();
        ASSERT_TRUE(port.Value()->Write("x"));
        printer_.Bytes().WaitFor(1);
        EXPECT_TRUE(printer_.LineWhenBytesArrived().exclusive);
    }
    const int other = open(printer_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0); // the line is open to others again once the port is closed
    int exclusive = 1;
    ioctl(other, TIOCGEXCL, &exclusive);
    EXPECT_EQ(exclusive, 0);
    close(other);
}

TEST_F(SerialPort, APortHeldByAnotherProgramFailsAndSendsNothing) {
    printer_.Start();
    const int other = open(printer_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    for (const PortUse use : kUses) {
        EXPECT_TRUE(FailsSaying(OpenPort(Line(), {.use = use}), "em uso por outro programa"));
    }
    close(other);
    const Result<> sent = Send("y");
    ASSERT_TRUE(sent) << sent.Error().Reply();
    EXPECT_EQ(printer_.Bytes().WaitFor(1), "y");
}

// The serial line is the one kind of port that needs [Serial]: read there, refused there.
TEST_F(SerialPort, UnsupportedLineSettingsAreRefusedAndNothingIsSent) {
    const TemporaryFolder folder;
    const std::string ini = folder.File("VASKOR.INI");
    printer_.Start();
    for (const char* settings : {"[Serial]\nVelocidade=12345\n", "[Serial]\nControleFluxo=dtr\n"}) {
        WriteFile(ini, settings);
        const Result<SerialSettings> serial = ReadLibrarySettings(ini).serial;
        const Result<> sent = Send("x", {.serial = serial});
        ASSERT_FALSE(sent) << settings;
        EXPECT_TRUE(sent.Error().NothingSent()) << sent.Error().Reply();
        EXPECT_NE(sent.Error().Reply().find("[Serial]"), std::string::npos) << sent.Error().Reply();
    }
    ASSERT_TRUE(Send("z"));
    EXPECT_EQ(printer_.Bytes().WaitFor(1), "z");
}

TEST_F(SerialPort, APrinterUnpluggedMidJobFailsAndTheReplyNamesThePort) {
    settings_.writeTimeout = 60s;
    const std::string job(1 << 20, 'x'); // far more than the line holds while nobody reads
    auto sent = std::async(std::launch::async, [&] { return session_.SendBytes(job, "Bloco"); });
    ASSERT_TRUE(printer_.WaitUntilDataWaiting(5s));
    printer_.Unplug();
    EXPECT_TRUE(FailsSaying(sent.get(), "COM3 (" + printer_.SlavePath() + ")"));
}

TEST_F(SerialPort, AMissingDeviceFailsAtOnce) {
    printer_.Unplug();
    for (const PortUse use : kUses) {
        EXPECT_TRUE(FailsSaying(OpenPort(Line(), {.use = use}), "nao foi possivel abrir"));
    }
}

} // namespace
} // namespace vaskor::test
