/*
 * Drives a VirtualPrinter inside the test process, with no socket or serial line. Bytes go into a
 * PrinterSession, and the string that comes back holds the answers to status queries. The tests
 * change the device status directly or count paper cuts to see what the bytes did. Status belongs
 * to the printer and not to the session, so it outlives a client.
 */
#include "VirtualPrinter.h"
#include "EscPosBytes.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vaskor::vp {
namespace {

using namespace test;

const std::string kAskPrinter = Bytes({0x10, 4, 1});
const std::string kAskPaper = Bytes({0x10, 4, 4});

struct Printer {
    explicit Printer(PrinterSettings settings = {}) : printer(settings, std::nullopt) {
        QObject::connect(&printer, &VirtualPrinter::paperCut, [this](ReceiptEnd) { ++cuts; });
    }
    VirtualPrinter printer;
    int cuts = 0;
};

TEST(VirtualPrinter, AnswersStatusInTheMiddleOfALine) {
    Printer p;
    PrinterSession session(p.printer);
    EXPECT_EQ(session.Receive("half a line " + kAskPrinter + " and the rest"), Bytes({0x12}));
    p.printer.SetStatus({false, false, true, false});
    // Paper near end adds 0x0C to the resting answer 0x12, giving 0x1E for the paper query; the
    // printer query stays at 0x12.
    EXPECT_EQ(session.Receive(kAskPaper + kAskPrinter), Bytes({0x1E, 0x12}));
}

TEST(VirtualPrinter, DrawerPulseOpensTheDrawerUntilItClosesItself) {
    PrinterSettings settings;
    settings.drawerCloseMs = 50;
    Printer p(settings);
    PrinterSession session(p.printer);
    EXPECT_EQ(session.Receive(Bytes({0x1B, 'p', 0, 25, 250}) + kAskPrinter), Bytes({0x16}));
    // The macro keeps the event loop running while it polls, which lets the closing timer fire.
    QTRY_VERIFY_WITH_TIMEOUT(!p.printer.Status().drawerOpen, 5000);
    EXPECT_EQ(session.Receive(kAskPrinter), Bytes({0x12}));
}

TEST(VirtualPrinter, OffLineOrOutOfPaperPrintsNothingButStillAnswers) {
    for (const DeviceStatus& stopped :
         {DeviceStatus{true, false, false, false}, DeviceStatus{false, true, false, false}}) {
        PrinterSettings settings;
        settings.initialStatus = stopped;
        Printer p(settings);
        PrinterSession session(p.printer);
        EXPECT_EQ(session.Receive("lost\n" + kFullCut + kAskPaper).size(), 1u);
        EXPECT_EQ(p.cuts, 0);
        p.printer.SetStatus({});
        session.Receive("printed\n" + kFullCut);
        EXPECT_EQ(p.cuts, 1);
    }
}

TEST(VirtualPrinter, AnAbandonedCommandDoesNotSwallowTheNextClient) {
    Printer p;
    {
        PrinterSession vanished(p.printer);
        // The length bytes 0xFF 0x7F promise 32767 bytes and one follows. Without Abandon() the
        // next client's text and cut would be taken as the rest of this command.
        vanished.Receive(Bytes({0x1D, '(', 'k', 0xFF, 0x7F, 0x31}));
        vanished.Abandon();
    }
    PrinterSession next(p.printer);
    EXPECT_EQ(next.Receive("hello\n" + kFullCut + kAskPrinter), Bytes({0x12}));
    EXPECT_EQ(p.cuts, 1);
}

} // namespace
} // namespace vaskor::vp
