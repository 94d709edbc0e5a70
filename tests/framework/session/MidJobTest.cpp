// SPDX-License-Identifier: MIT
// A job cut off in the middle by a printer that stopped taking data may leave the printer
// inside a command (a picture's band) that would take the next job's bytes as its data and
// print nothing of it. The reply says so, and the next job to that printer, from this
// program or the next, first brings it back to a known state.

#include "framework/session/PrinterSession.h"
#include "tests/framework/printers/TestPrinters.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vaskor::test {
namespace {

using namespace std::chrono_literals;

TEST(MidJob, AJobCutOffInTheMiddleResetsThePrinterBeforeTheNextOne) {
    PtyPrinter printer; // not reading yet: its line fills up and stalls
    LibrarySettings settings;
    settings.port = ParsePortValue(printer.SlavePath(), {});
    settings.writeTimeout = 200ms;
    const auto shared = std::make_shared<const LibrarySettings>(settings);
    PrinterSession session([shared] { return shared; }, &OpenPort);
    const Result<ReplyText> cut = session.SendBytes(std::string(256 * 1024, 'x'), "Bloco");
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.Error().cause, Cause::PrinterNotReady);
    EXPECT_NE(cut.Error().Reply().find("no meio de um comando"), std::string::npos)
        << cut.Error().Reply();
    EXPECT_LE(cut.Error().Reply().size(), 200u);

    printer.Start();
    // What the line held of the job cut off arrives first, in a moment.
    const std::size_t before = printer.Bytes().WaitFor(SIZE_MAX, 500ms).size();
    // Another program (a new session) finds the printer as this one left it.
    PrinterSession next([shared] { return shared; }, &OpenPort);
    ASSERT_TRUE(next.SendText("ok"));
    const std::string reset = std::string(4096, '\0') + "\x1B@ok";
    const std::string received = printer.Bytes().WaitFor(before + reset.size());
    EXPECT_TRUE(received.ends_with(reset));
    // Once back, the printer takes jobs as they are.
    ASSERT_TRUE(session.SendText("!"));
    EXPECT_TRUE(printer.Bytes().WaitFor(before + reset.size() + 1).ends_with("ok!"));
}

} // namespace
} // namespace vaskor::test
