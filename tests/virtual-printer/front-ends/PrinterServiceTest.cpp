// SPDX-License-Identifier: MIT
// The printer executable over its real front ends: TCP, pseudo-terminal, control channel.
#include "tests/virtual-printer/harness/EscPosBytes.h"
#include "tests/virtual-printer/harness/PrinterProcess.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <random>
#include <termios.h>
#include <unistd.h>

namespace vaskor::vp {
namespace {

using namespace test;

// Each query is DLE EOT n and is answered with a single byte, so the tests count one reply byte
// per query sent. In that byte 0x12 is the fixed pattern, and every reported condition adds bits
// to it.
const std::string kAskPrinter = Bytes({0x10, 4, 1});
const std::string kAskOffLineCause = Bytes({0x10, 4, 2});
const std::string kAskPaper = Bytes({0x10, 4, 4});

TEST(PrinterService, AnswersStatusAtOnceInTheMiddleOfData) {
    PrinterProcess printer;
    ASSERT_TRUE(printer.Ready()) << printer.Errors().toStdString();
    // No line end and no cut: the answer must not wait for either.
    EXPECT_EQ(Exchange(printer.Port(), "a line not yet ended " + kAskPrinter + kAskPaper, 2),
              Bytes({0x12, 0x12}));
}

TEST(PrinterService, ControlChannelSetsWhatStatusQueriesAnswer) {
    PrinterProcess printer;
    ASSERT_TRUE(printer.Ready());
    // A null announced means that no status line is waited for. A given one is matched as a
    // prefix, so a row may stop after the fields it cares about.
    struct Case {
        const char* command;
        const char* announced;
        std::string query;
        uint8_t reply;
    };
    // The rows share one printer, so their order matters: each starts from the state the row
    // before left. The replies are 0x12 plus bits: off line adds 0x08 (0x1A), an open drawer 0x04
    // (0x16), paper near end 0x0C (0x1E), paper end 0x60 and 0x0C together (0x7E). Paper end as an
    // off-line cause adds 0x20 (0x32).
    const Case cases[] = {
        {"offline", "status on-line=0", kAskPrinter, 0x1A},
        {"online", "status on-line=1", kAskPrinter, 0x12},
        {"paper-end on", "status on-line=1 paper-end=1", kAskPaper, 0x7E},
        {"paper-end on", nullptr, kAskOffLineCause, 0x32},
        {"paper-end off", "status on-line=1 paper-end=0", kAskPaper, 0x12},
        {"paper-near-end on", "status on-line=1 paper-end=0 paper-near-end=1", kAskPaper, 0x1E},
        {"drawer open", "status on-line=1 paper-end=0 paper-near-end=1 drawer=open", kAskPrinter,
         0x16},
        {"drawer closed", "status on-line=1 paper-end=0 paper-near-end=1 drawer=closed",
         kAskPrinter, 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        printer.Control(c.command);
        // The status line has to be awaited before the ok, because WaitForLine throws away the
        // lines it passes over.
        if (c.announced) {
            ASSERT_TRUE(printer.WaitForLine(c.announced));
        }
        // Control channel and TCP are separate paths with no order between them. Only after the ok
        // is the new state sure to be in force when the query arrives.
        ASSERT_TRUE(printer.WaitForLine("ok"));
        EXPECT_EQ(Exchange(printer.Port(), c.query, 1), std::string(1, char(c.reply)));
    }
    printer.Control("status");
    EXPECT_TRUE(printer.WaitForLine("status on-line=1 paper-end=0 paper-near-end=1 drawer=closed"));
    // The refused command is echoed whole, value included, although its first word is a known one.
    printer.Control("paper-end maybe");
    EXPECT_TRUE(printer.WaitForLine("error unknown control command: paper-end maybe"));
}

// A line longer than the channel takes is one mistake: one error for it, and the next line
// is read as it comes.
TEST(PrinterService, AControlLineTooLongGivesOneError) {
    PrinterProcess printer;
    ASSERT_TRUE(printer.Ready());
    printer.Control(QString(10000, 'x'));
    printer.Control("status");
    std::vector<std::string> replies;
    while (replies.size() < 2) {
        // An empty prefix matches any line, so the next two lines are collected whatever they say.
        // A second error for the long line would take the place of the status and fail the
        // comparison.
        const std::optional<QString> line = printer.WaitForLine(QString());
        // Without this exit a silent printer would keep the loop waiting for ever.
        if (!line) {
            break;
        }
        replies.push_back(line->toStdString());
    }
    EXPECT_EQ(replies, (std::vector<std::string>{
                           "error control line too long",
                           "status on-line=1 paper-end=0 paper-near-end=0 drawer=closed"}));
}

TEST(PrinterService, DrawerPulseOpensTheDrawerAndItClosesAgain) {
    PrinterProcess printer({"--drawer-close-ms", "200"});
    ASSERT_TRUE(printer.Ready());
    // Pulse and query travel in one stream, so the query is answered after the pulse has been
    // taken and before the 200 ms are over: 0x12 + 0x04 = 0x16.
    EXPECT_EQ(Exchange(printer.Port(), Bytes({0x1B, 'p', 0, 25, 250}) + kAskPrinter, 1),
              Bytes({0x16}));
    // The prefix includes drawer=closed, so an earlier line that announces the open drawer is
    // skipped.
    EXPECT_TRUE(printer.WaitForLine("status on-line=1 paper-end=0 paper-near-end=0 drawer=closed"));
}

TEST(PrinterService, StartsInTheStateItIsGiven) {
    PrinterProcess printer({"--offline", "--paper-end", "--paper-low", "--drawer-open"});
    ASSERT_TRUE(printer.Ready());
    // The first reply joins two conditions: 0x12 + 0x08 (off line) + 0x04 (drawer open) = 0x1E. It
    // also shows that an off-line printer still answers status queries.
    EXPECT_EQ(Exchange(printer.Port(), kAskPrinter + kAskPaper, 2), Bytes({0x1E, 0x7E}));
}

// Opens the slave side the way the driver library opens a serial port.
int OpenSerial(const QString& path) {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process. A
    // failed open returns -1, and closing the descriptor is left to the caller.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios raw{};
    if (fd >= 0 && tcgetattr(fd, &raw) == 0) {
        // In the default line mode the one-byte reply, which has no newline, would never reach
        // read(), and the terminal would echo it back to the printer. Raw mode also stops the
        // translation of line ends in what is written.
        cfmakeraw(&raw);
        tcsetattr(fd, TCSANOW, &raw);
    }
    return fd;
}

// Returns what has arrived when count is reached, the line stays quiet or reading fails. It may
// hold more than count bytes, since a read takes up to 64.
std::string ReadWithDeadline(int fd, std::size_t count, int timeoutMs) {
    std::string reply;
    pollfd waiting{fd, POLLIN, 0};
    // The timeout applies to each wait and not to the whole call, so a reply that trickles in can
    // take longer than timeoutMs.
    while (reply.size() < count && ::poll(&waiting, 1, timeoutMs) > 0) {
        char buffer[64];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // After a hang-up poll() keeps reporting the descriptor at once, so going on here would
        // spin.
        if (got <= 0) {
            break;
        }
        reply.append(buffer, std::size_t(got));
    }
    return reply;
}

TEST(PrinterService, PrintsAndAnswersOverThePseudoTerminal) {
    PrinterProcess printer({"--pty", "--no-tcp"});
    ASSERT_TRUE(printer.Ready());
    ASSERT_TRUE(printer.PtyPath().startsWith("/dev/")) << printer.PtyPath().toStdString();
    // The second round opens the same path again, which proves that the terminal outlives a client
    // closing it.
    for (const char* text : {"first client", "second client"}) {
        const int fd = OpenSerial(printer.PtyPath());
        ASSERT_GE(fd, 0);
        const std::string bytes = std::string(text) + "\r\n" + kFullCut + kAskPrinter;
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        // The query is the last thing written, so its answer shows that the printer has read the
        // whole stream before the descriptor is closed.
        EXPECT_EQ(ReadWithDeadline(fd, 1, 10000), Bytes({0x12}));
        ::close(fd);
        const QString png = printer.WaitForReceipt();
        EXPECT_EQ(Transcript(png).substr(0, std::strlen(text)), text);
    }
}

std::string RandomBytes(std::size_t count) {
    // A fixed seed gives the same bytes on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 generator(20261215);
    // The distribution is over int because the standard does not allow character types here.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char& b : bytes) {
        b = char(byte(generator));
    }
    return bytes;
}

std::string Repeated(const std::string& piece, int times) {
    std::string bytes;
    for (int i = 0; i < times; ++i) {
        bytes += piece;
    }
    return bytes;
}

// The printer must keep serving whatever the previous client did.
TEST(PrinterService, BadStreamsLeaveThePrinterServing) {
    struct Case {
        const char* what;
        std::string stream;
    };
    // The truncated commands promise more than they send. The QR store announces 0xFFFF = 65535
    // bytes and 6 follow, the barcode announces 200 and 2 follow, and the drawer pulse lacks its
    // two time bytes.
    const Case cases[] = {
        {"truncated QR store", Bytes({0x1D, '(', 'k', 0xFF, 0xFF, 0x31, 0x50, 0x30}) + "abc"},
        {"truncated barcode", Bytes({0x1D, 'k', 73, 200, '{', 'B'})},
        {"truncated drawer pulse", Bytes({0x1B, 'p', 0})},
        {"random bytes", RandomBytes(1 << 20)},
        {"status asked 300 000 times, answers never read", Repeated(kAskPrinter, 300000)},
        {"10 MB line without a cut", std::string(10 << 20, 'x')},
    };
    // One printer takes all the streams in turn, so harm done by an early one would also show in
    // the later cases.
    PrinterProcess printer;
    ASSERT_TRUE(printer.Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exchange(printer.Port(), c.stream);
        // A new client: reset, cut off whatever paper the last one left, then print and ask.
        const std::string after =
            Bytes({0x1B, '@'}) + kFullCut + "printed after\n" + kFullCut + kAskPrinter;
        // The long limit leaves time to work through what the stream before left, up to 10 MB of
        // text.
        const std::string reply = Exchange(printer.Port(), after, 1, 60000);
        ASSERT_EQ(reply.size(), 1u);
        // Clearing 0x04 accepts both 0x12 and 0x16, while an off-line reply such as 0x1A still
        // fails.
        EXPECT_EQ(reply[0] & ~0x04, 0x12) << "on line (random bytes may have opened the drawer)";
        std::string transcript;
        // Receipts left over from the bad stream come first, and random bytes may contain cuts of
        // their own. They are passed over until the one with the expected text appears; an empty
        // path, meaning none came in time, ends the test.
        while (transcript.find("printed after") == std::string::npos) {
            const QString png = printer.WaitForReceipt(60000);
            ASSERT_FALSE(png.isEmpty());
            transcript = Transcript(png);
        }
    }
}

TEST(PrinterService, AClientThatVanishesMidCommandDoesNotBlockTheNext) {
    PrinterProcess printer;
    ASSERT_TRUE(printer.Ready());
    {
        QTcpSocket vanishing;
        vanishing.connectToHost(QHostAddress::LocalHost, printer.Port());
        ASSERT_TRUE(vanishing.waitForConnected(10000));
        // The barcode announces 12 digits and gets 3. With its 4 header bytes that makes the 7
        // bytes the printer later reports as abandoned.
        vanishing.write(Bytes({0x1D, 'k', 67, 12, '7', '8', '9'}).c_str(), 7);
        // abort() discards whatever Qt still has buffered, so the bytes must have left the socket
        // first.
        vanishing.waitForBytesWritten(10000);
        vanishing.abort(); // gone without closing properly
    }
    EXPECT_TRUE(printer.WaitForLine("abandoned 7 bytes"));
    EXPECT_EQ(Exchange(printer.Port(), "next client\n" + kFullCut + kAskPrinter, 1), Bytes({0x12}));
    const std::string transcript = Transcript(printer.WaitForReceipt());
    EXPECT_NE(transcript.find("next client\n"), std::string::npos) << transcript;
}

// A client that connects and sends nothing (a program that holds its connection open) is
// let go after the idle timeout, and the job waiting behind it prints.
TEST(PrinterService, AnIdleClientIsLetGoSoTheNextOnePrints) {
    PrinterProcess printer({"--idle-timeout", "1"});
    ASSERT_TRUE(printer.Ready()) << printer.Errors().toStdString();
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, printer.Port());
    // The idle client must be connected before Exchange starts, or it would not be the one ahead
    // in the queue.
    ASSERT_TRUE(idle.waitForConnected(10000));
    EXPECT_EQ(Exchange(printer.Port(), "waited its turn\n" + kFullCut + kAskPrinter, 1),
              Bytes({0x12}));
    const std::string transcript = Transcript(printer.WaitForReceipt(10000));
    EXPECT_NE(transcript.find("waited its turn\n"), std::string::npos) << transcript;
    // The state is looked at first because waitForDisconnected() returns false for a socket that
    // is already unconnected.
    EXPECT_TRUE(idle.state() == QAbstractSocket::UnconnectedState ||
                idle.waitForDisconnected(10000));
}

// On a serial line nothing says the sender has gone: an unfinished command is dropped
// once the line has been quiet for a while, so the next sender is printed in full.
TEST(PrinterService, AnUnfinishedCommandOnTheSerialLineIsDroppedWhenTheLineGoesQuiet) {
    PrinterProcess printer({"--pty", "--no-tcp"});
    ASSERT_TRUE(printer.Ready());
    // The length bytes 0xFF 0x7F announce 32767 bytes, low byte first, while the whole stream is 8
    // + 3 = 11 bytes long.
    const std::string truncated = Bytes({0x1D, '(', 'k', 0xFF, 0x7F, 0x31, 0x50, 0x30}) + "abc";
    int fd = OpenSerial(printer.PtyPath());
    ASSERT_EQ(::write(fd, truncated.data(), truncated.size()), ssize_t(truncated.size()));
    ::close(fd);
    // The next sender has to wait for this line: bytes written earlier would be swallowed as part
    // of the 32767 still expected.
    EXPECT_TRUE(printer.WaitForLine(QString("abandoned %1 bytes").arg(truncated.size())));
    fd = OpenSerial(printer.PtyPath());
    const std::string next = "next sender\r\n" + kFullCut + kAskPrinter;
    ASSERT_EQ(::write(fd, next.data(), next.size()), ssize_t(next.size()));
    EXPECT_EQ(ReadWithDeadline(fd, 1, 10000), Bytes({0x12}));
    ::close(fd);
    const std::string transcript = Transcript(printer.WaitForReceipt());
    EXPECT_NE(transcript.find("next sender\n"), std::string::npos) << transcript;
}

TEST(PrinterService, StoppingSavesThePaperStillInThePrinter) {
    PrinterProcess printer;
    ASSERT_TRUE(printer.Ready());
    // The reply proves that the text before the query has reached the printer, so Stop() cannot
    // overtake it.
    Exchange(printer.Port(), "not yet cut\n" + kAskPrinter, 1);
    printer.Stop();
    const std::string transcript =
        Transcript(QDir(printer.OutputFolder()).filePath("receipt-0001.png"));
    // The text with its line end is 12 characters long; the note about the missing cut comes
    // somewhere after it.
    EXPECT_EQ(transcript.substr(0, 12), "not yet cut\n");
    EXPECT_NE(transcript.find("stopped before a cut"), std::string::npos);
    EXPECT_TRUE(QFile::exists(QDir(printer.OutputFolder()).filePath("receipt-0001.png")));
}

// Paper printed but not cut is saved once the printer has been quiet a while, marked as
// not cut yet; the same receipt is saved again when more is printed, and when it is cut.
// Blank paper fed past a cut is not saved.
TEST(PrinterService, UncutPaperIsSavedWhenThePrinterFallsQuiet) {
    PrinterProcess printer({"--settle-ms", "200"});
    ASSERT_TRUE(printer.Ready());
    Exchange(printer.Port(), "first line\nnot ended");
    const auto first = printer.WaitForLine("uncut ");
    ASSERT_TRUE(first);
    // The line reads "uncut 1 <path>". Taking everything from the third field on keeps a path with
    // spaces whole.
    const QString png = first->section(' ', 2);
    EXPECT_TRUE(first->startsWith("uncut 1 ")) << first->toStdString();
    std::string transcript = Transcript(png);
    // Only the ended line is on the paper. The text after it still sits in the line buffer, and
    // the transcript reports it in a note.
    EXPECT_EQ(transcript.substr(0, 11), "first line\n");
    EXPECT_NE(transcript.find("waiting for a line end: not ended"), std::string::npos);
    EXPECT_NE(transcript.find("not cut yet"), std::string::npos) << transcript;

    Exchange(printer.Port(), "\nsecond line\n");
    // The same number and the same path show that the receipt was saved over itself and no new one
    // was begun.
    EXPECT_EQ(printer.WaitForLine("uncut "), "uncut 1 " + png);
    // The three lines are 11 + 10 + 12 = 33 characters. The new line end has put the waiting text
    // on paper ahead of the second line.
    EXPECT_EQ(Transcript(png).substr(0, 33), "first line\nnot ended\nsecond line\n");

    Exchange(printer.Port(), kFullCut);
    EXPECT_EQ(printer.WaitForLine("receipt "), "receipt 1 " + png);
    transcript = Transcript(png);
    EXPECT_NE(transcript.find("full cut"), std::string::npos);
    EXPECT_EQ(transcript.find("not cut yet"), std::string::npos) << transcript;
    // Paper fed past the cut, with nothing on it, is no receipt.
    Exchange(printer.Port(), "\r\n\r\n\r\n");
    printer.Stop();
    EXPECT_EQ(QDir(printer.OutputFolder()).entryList({"*.png"}).size(), 1);
}

TEST(PrinterService, SwitchedOffWhileHoldingDataItSaysSo) {
    PrinterProcess printer({"--offline"});
    ASSERT_TRUE(printer.Ready());
    // The query is answered at once and is not held, so the 14 bytes reported below are the text
    // and its line end alone.
    EXPECT_EQ(Exchange(printer.Port(), "never printed\n" + kAskPrinter, 1), Bytes({0x1A}));
    printer.Stop();
    const std::string transcript =
        Transcript(QDir(printer.OutputFolder()).filePath("receipt-0001.png"));
    EXPECT_NE(transcript.find("switched off holding 14 bytes"), std::string::npos) << transcript;
}

TEST(PrinterService, NumberingContinuesAfterReceiptsAlreadyThere) {
    // Declared before the printer, the folder is destroyed after it, so the printer has stopped by
    // the time its folder is removed.
    QTemporaryDir folder;
    // The file stays empty, so the number can come only from its name: 7 there makes the next
    // receipt 8.
    QFile existing(QDir(folder.path()).filePath("receipt-0007.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The harness passes an --out of its own first, so this test also needs the later one to win.
    PrinterProcess printer({"--out", folder.path()});
    ASSERT_TRUE(printer.Ready());
    Exchange(printer.Port(), "x\n" + kFullCut);
    const auto announced = printer.WaitForLine("receipt ");
    ASSERT_TRUE(announced);
    EXPECT_TRUE(announced->startsWith("receipt 8 ")) << announced->toStdString();
    EXPECT_TRUE(announced->endsWith("receipt-0008.png")) << announced->toStdString();
}

// A receipt as ReceiptLine's ESC/POS sends it: its settings first, each row placed with GS L,
// GS W, ESC $ and ESC \, rules in Katakana, a cut and GS r 1 after it. It prints without a
// note, GS r 1 is answered, and --transcript cells reads the rows in the paper's cells.
TEST(PrinterService, PrintsWhatReceiptLineSends) {
    PrinterProcess printer({"--transcript", "cells"});
    ASSERT_TRUE(printer.Ready()) << printer.Errors().toStdString();
    const std::string settings =
        Bytes({0x1B, '@', 0x1D, 'a',  0,   0x1B, 'M', '0',  0x1C, '(', 'A',  2,   0, '0',  0,
               0x1B, ' ', 0,    0x1C, 'S', 0,    0,   0x1B, '3',  0,   0x1B, '{', 0, 0x1C, '.'});
    const std::string modesOff =
        Bytes({0x1B, '-', '0', 0x1C, '-', '0', 0x1B, 'E', '0', 0x1D, 'B', '0', 0x1D, '!', 0});
    // Each row starts by switching the styles off and setting margin, width and alignment anew, so
    // nothing carries over from the row above.
    const std::string row = modesOff + LeftMargin(0) + PrintAreaWidth(576) + Bytes({0x1B, 'a', 0});
    const std::string pc858 = Bytes({0x1B, 't', 19});
    const std::string rules = Bytes({0x1C, 'C', '0', 0x1C, '.', 0x1B, 't', 1});
    // 46 rule characters and two corners make 48 cells, which at 12 dots each fill the 576 dots of
    // the print area.
    const std::string rule(46, '\x95');
    // The positions in 12-dot cells: 180 dots leave 15 cells free, so the title is noted at 16,
    // counting from 1. The second bar starts at 12 + 552 = 564, the last cell. The price starts at
    // 504 + 12 = 516, after 43 cells, and is noted at 44.
    const std::string stream =
        settings + row + AbsolutePosition(0) + RelativePosition(180) + CharacterSize(2, 2) + pc858 +
        "Mesa 12\n" + row + rules + "\x9C" + rule + "\x9D\n" + row + AbsolutePosition(0) + rules +
        "\x96" + RelativePosition(552) + "\x96" + AbsolutePosition(12) + pc858 + "Caf\x82" +
        AbsolutePosition(504) + RelativePosition(12) + Bytes({0x1D, 'B', '1'}) + "4,50\n" + row +
        rules + "\x9E" + rule + "\x9F\n" + kPartialCut + Bytes({0x1D, 'r', '1'});
    EXPECT_EQ(Exchange(printer.Port(), stream, 1), Bytes({0x00}));
    // The rule character takes several bytes in UTF-8, so it is repeated as a string and not as a
    // char.
    const std::string line = Repeated("─", 46);
    // A double-width character covers two cells, hence the blank after each letter of the title.
    EXPECT_EQ(Transcript(printer.WaitForReceipt()),
              std::string(15, ' ') + "M e s a   1 2 \n[2x2 \"Mesa 12\" at 16]\n╭" + line +
                  "╮\n│Café" + std::string(38, ' ') + "4,50│\n[reversed \"4,50\" at 44]\n╰" + line +
                  "╯\n-------- partial cut --------\n");
}

// A command line it cannot run with is a usage error (2), a folder it cannot make stops it
// (1), and either says what is wrong; --help is no error.
TEST(PrinterService, RefusesBadOptionsClearly) {
    // No directory can be made below /dev/null, so that path fails for any user. In the row that
    // also has --no-tcp without --pty, status 2 shows that the options are judged before the
    // folder is made.
    const struct {
        QStringList arguments;
        int status;
        QByteArray said; // on standard error, on standard output for --help
    } cases[] = {
        {{"--port", "99999"}, 2, "--port"},
        {{"--idle-timeout", "0"}, 2, "--idle-timeout"},
        {{"--idle-timeout", "soon"}, 2, "--idle-timeout"},
        {{"--transcript", "pretty"}, 2, "--transcript takes text or cells, not pretty"},
        {{"--profile", "star"}, 2, "no profile named 'star'"},
        {{"--listen", "caixa\n1"}, 2, "not caixa\\n1"},
        {{"--no-tcp", "--out", "/dev/null/receipts"}, 2, "--no-tcp needs --pty"},
        {{"--out", "/dev/null/receipts"}, 1, "cannot create the output folder /dev/null/receipts"},
        {{"--help"}, 0, "--profile"},
    };
    QProcess process;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        process.start(QStringLiteral(VASKOR_VIRTUAL_PRINTER), c.arguments);
        // The one QProcess is used for all rows, and it can start again only once the run before
        // has finished.
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), c.status);
        const QByteArray said =
            c.status == 0 ? process.readAllStandardOutput() : process.readAllStandardError();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
    }
}

} // namespace
} // namespace vaskor::vp
