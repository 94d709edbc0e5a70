// SPDX-License-Identifier: MIT
#include "tests/virtual-printer/harness/EscPosBytes.h"
#include "tests/virtual-printer/harness/PrinterProcess.h"
#include "tools/virtual-printer/printer/PrinterConnection.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vaskor::vp {
namespace {

using namespace test;

const std::string kAskPrinter = Bytes({0x10, 4, 1});
const std::string kAskPaper = Bytes({0x10, 4, 4});

ReceiptWriter PreparedWriter(const QString& folder) {
    ReceiptWriter writer(folder);
    const Result<> prepared = writer.Prepare();
    EXPECT_TRUE(prepared) << prepared.Error().WholeReason();
    return writer;
}

// A printer that saves its receipts in a folder of its own, and their transcripts.
struct Printer {
    explicit Printer(PrinterSettings settings = {})
        : printer(settings, PreparedWriter(folder.path())) {
        QObject::connect(&printer, &VirtualPrinter::receiptSaved, [this](int, const QString& png) {
            transcripts.push_back(Transcript(png));
        });
    }
    QTemporaryDir folder;
    VirtualPrinter printer;
    std::vector<std::string> transcripts;
};

TEST(VirtualPrinter, AnswersStatusInTheMiddleOfALine) {
    Printer p;
    PrinterConnection connection(p.printer);
    EXPECT_EQ(connection.Receive("half a line " + kAskPrinter + " and the rest").replies,
              Bytes({0x12}));
    p.printer.SetStatus({false, false, true, false});
    EXPECT_EQ(connection.Receive(kAskPaper + kAskPrinter).replies, Bytes({0x1E, 0x12}));
}

// GS r 1 tells the paper sensors (3: near end, 12: out), GS r 2 the drawer connector, each
// after what came before it; ReceiptLine ends its receipts with one.
TEST(VirtualPrinter, AnswersGsRWithThePaperSensorsAndTheDrawer) {
    const struct {
        DeviceStatus status;
        std::string replies;
    } cases[] = {
        {{}, Bytes({0x00, 0x00, 0x00})},
        {{false, false, true, true}, Bytes({0x03, 0x01, 0x03})},
        {{false, true, false, false}, Bytes({0x0F, 0x00, 0x0F})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.replies));
        Printer p;
        p.printer.SetStatus(c.status);
        PrinterConnection connection(p.printer);
        EXPECT_EQ(connection
                      .Receive("line\n" +
                               Bytes({0x1D, 'r', 1, 0x1D, 'r', 2, 0x1D, 'r', '1', 0x1D, 'r', 3}))
                      .replies,
                  c.replies);
    }
}

TEST(VirtualPrinter, DrawerPulseOpensTheDrawerUntilItClosesItself) {
    PrinterSettings settings;
    settings.drawerCloseMs = 50;
    Printer p(settings);
    PrinterConnection connection(p.printer);
    EXPECT_EQ(connection.Receive(Bytes({0x1B, 'p', 0, 25, 250}) + kAskPrinter).replies,
              Bytes({0x16}));
    QTRY_VERIFY_WITH_TIMEOUT(!p.printer.Status().drawerOpen, 5000);
    EXPECT_EQ(connection.Receive(kAskPrinter).replies, Bytes({0x12}));
}

// Bytes of a picture that happen to spell DLE DC4 1 (a drawer pulse) open the drawer, as
// they do on a printer, unless GS ( D switched real-time commands off around the picture.
TEST(VirtualPrinter, ADrawerPulseInsideAPictureOpensTheDrawerUnlessSwitchedOff) {
    const std::string picture =
        Bytes({0x1D, 'v', '0', 0, 5, 0, 1, 0, 0x10, 0x14, 0x01, 0x00, 0x05});
    const std::string off = Bytes({0x1D, '(', 'D', 5, 0, 20, 1, 0, 2, 0});
    const std::string on = Bytes({0x1D, '(', 'D', 5, 0, 20, 1, 1, 2, 1});
    for (const bool switchedOff : {true, false}) {
        SCOPED_TRACE(switchedOff);
        Printer p;
        PrinterConnection connection(p.printer);
        connection.Receive(switchedOff ? off + picture + on : picture);
        EXPECT_EQ(p.printer.Status().drawerOpen, !switchedOff);
    }
}

// Off line or out of paper, data waits in the receive buffer, in order, and is printed
// when the printer can print again; status queries are answered meanwhile.
TEST(VirtualPrinter, HoldsWhatComesWhileItCannotPrintAndPrintsItAfterwards) {
    for (const DeviceStatus& stopped :
         {DeviceStatus{true, false, false, false}, DeviceStatus{false, true, false, false}}) {
        PrinterSettings settings;
        settings.initialStatus = stopped;
        Printer p(settings);
        PrinterConnection connection(p.printer);
        const std::string held = Bytes({0x1B, 'E', 1}) + "held\n" + kFullCut;
        const Reception reception = connection.Receive(held + kAskPaper + "second\n");
        EXPECT_EQ(reception.taken, held.size() + kAskPaper.size() + 7);
        EXPECT_EQ(reception.replies.size(), 1u);
        EXPECT_TRUE(p.transcripts.empty());
        p.printer.SetStatus({});
        connection.Receive(kFullCut);
        ASSERT_EQ(p.transcripts.size(), 2u);
        EXPECT_EQ(p.transcripts[0].substr(0, 5), "held\n");
        EXPECT_EQ(p.transcripts[1].substr(0, 7), "second\n");
        EXPECT_TRUE(p.printer.Paper().State().text.bold) << "modes held in order too";
    }
}

// A full buffer stops the data, as a busy printer stops its sender, but a status query
// that comes next still passes ahead of it.
TEST(VirtualPrinter, AFullBufferTakesNoMoreDataButStillAnswersStatus) {
    PrinterSettings settings;
    settings.initialStatus.offline = true;
    Printer p(settings);
    PrinterConnection connection(p.printer);
    EXPECT_EQ(connection.Receive(std::string(5000, 'x')).taken, VirtualPrinter::kReceiveBuffer);
    const Reception asked = connection.Receive(kAskPrinter + "more");
    EXPECT_EQ(asked.taken, kAskPrinter.size());
    EXPECT_EQ(asked.replies, Bytes({0x1A}));
    EXPECT_EQ(connection.Receive("more").taken, 0u);
    p.printer.SetStatus({});
    const std::string rest = std::string(5000 - VirtualPrinter::kReceiveBuffer, 'x') + "\n";
    EXPECT_EQ(connection.Receive(rest + kFullCut).taken, rest.size() + kFullCut.size());
    ASSERT_EQ(p.transcripts.size(), 1u);
    EXPECT_EQ(std::count(p.transcripts[0].begin(), p.transcripts[0].end(), 'x'), 5000);
}

// The buffer may fill in the middle of a status query, and the query may arrive in pieces:
// it is answered all the same. Bytes not taken are offered again, as the front ends do.
TEST(VirtualPrinter, AStatusQueryAsTheBufferFillsIsAnswered) {
    for (const std::size_t data : {4093u, 4094u, 4095u, 4096u}) {
        for (std::size_t split = 0; split <= kAskPrinter.size(); ++split) {
            SCOPED_TRACE(std::to_string(data) + " bytes of data, query split at " +
                         std::to_string(split));
            PrinterSettings settings;
            settings.initialStatus.offline = true;
            Printer p(settings);
            PrinterConnection connection(p.printer);
            std::string untaken = std::string(data, 'x') + kAskPrinter.substr(0, split);
            std::string replies;
            for (const std::string& more : {kAskPrinter.substr(split), std::string("tail")}) {
                untaken += more;
                const Reception reception = connection.Receive(untaken);
                untaken.erase(0, reception.taken);
                replies += reception.replies;
            }
            EXPECT_EQ(replies, Bytes({0x1A}));
            EXPECT_EQ(p.printer.HeldBytes(), VirtualPrinter::kReceiveBuffer);
            EXPECT_EQ(untaken.size(), data + 4 - VirtualPrinter::kReceiveBuffer);
        }
    }
}

TEST(VirtualPrinter, AnAbandonedCommandDoesNotSwallowTheNextClient) {
    Printer p;
    {
        PrinterConnection vanished(p.printer);
        vanished.Receive(Bytes({0x1D, '(', 'k', 0xFF, 0x7F, 0x31}));
        vanished.Abandon();
    }
    PrinterConnection next(p.printer);
    EXPECT_EQ(next.Receive("hello\n" + kFullCut + kAskPrinter).replies, Bytes({0x12}));
    EXPECT_EQ(p.transcripts.size(), 1u);
}

} // namespace
} // namespace vaskor::vp
