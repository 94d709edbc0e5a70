// SPDX-License-Identifier: MIT
// Ports kept open between calls, over a printer in memory that counts how often it was
// opened: which calls share a port, and what happens when the kept one no longer reaches
// the printer.

#include "framework/ports/PortKeeper.h"
#include "framework/ports/MemoryPrinter.h"

#include <gtest/gtest.h>

#include <thread>

namespace vaskor {
namespace {

using namespace std::chrono_literals;

PortTarget device(const std::string& path = "/dev/ttyUSB0") {
    return ParsePortValue(path, "/").Value();
}

PortOptions options(int32_t baudRate = 9600, std::chrono::milliseconds keepOpen = 2s) {
    PortOptions options;
    options.serial = SerialSettings{baudRate, FlowControl::None};
    options.keepOpen = keepOpen;
    return options;
}

// A call: the port opened, one job written, the port let go.
Result<> print(const PortOpener& open, const PortTarget& target, const PortOptions& options,
               std::string_view job) {
    OpenedPort port = open(target, options);
    if (!port) {
        return port.Error();
    }
    return port.Value()->Write(job);
}

TEST(PortKeeper, CallsWithTheSameTargetAndLineShareOnePort) {
    struct Case {
        const char* name;
        PortTarget second;
        PortOptions secondOptions;
        int opens;
    };
    PortOptions statusQuery = options();
    statusQuery.use = PortUse::StatusQuery;
    statusQuery.writeTimeout = 500ms;
    const Case cases[] = {
        {"the same call again", device(), options(), 1},
        {"a status query, with its shorter timeouts", device(), statusQuery, 1},
        {"another device", device("/dev/ttyUSB1"), options(), 2},
        {"another speed", device(), options(115200), 2},
        {"options that keep no port", device(), options(9600, 0ms), 2},
        {"a file, which is never kept", ParsePortValue("arquivo:/tmp/x", "/").Value(), options(),
         2},
    };
    for (const Case& c : cases) {
        MemoryPrinter printer;
        const PortOpener open = KeepingPortsOpen(printer.Opener());
        ASSERT_TRUE(print(open, device(), options(), "a")) << c.name;
        ASSERT_TRUE(print(open, c.second, c.secondOptions, "b")) << c.name;
        EXPECT_EQ(printer.Opens(), c.opens) << c.name;
        EXPECT_EQ(printer.Written(), "ab") << c.name;
    }
}

TEST(PortKeeper, APortIdleForItsTimeIsClosedAndTheNextCallOpensItAgain) {
    MemoryPrinter printer;
    const PortOpener open = KeepingPortsOpen(printer.Opener());
    ASSERT_TRUE(print(open, device(), options(9600, 20ms), "a"));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(print(open, device(), options(9600, 20ms), "b"));
    EXPECT_EQ(printer.Opens(), 2);
}

// A kept port whose printer was switched off and on fails before passing any byte on: it
// is opened again once and the job goes whole. A port that fails again is not retried.
TEST(PortKeeper, AKeptPortThatNoLongerReachesThePrinterIsOpenedAgainOnce) {
    MemoryPrinter printer;
    const PortOpener open = KeepingPortsOpen(printer.Opener());
    ASSERT_TRUE(print(open, device(), options(), "a"));
    printer.Restart();
    ASSERT_TRUE(print(open, device(), options(), "whole job"));
    EXPECT_EQ(printer.Written(), "awhole job");
    EXPECT_EQ(printer.Opens(), 2);

    printer.writeFailure = Unreachable("porta.envio", "falha ao enviar");
    printer.Restart();
    EXPECT_FALSE(print(open, device(), options(), "c"));
    EXPECT_EQ(printer.Opens(), 3);
    // A port that failed is not kept: the next call opens its own.
    printer.writeFailure.reset();
    ASSERT_TRUE(print(open, device(), options(), "d"));
    EXPECT_EQ(printer.Opens(), 4);
    EXPECT_EQ(printer.Written(), "awhole jobd");
}

} // namespace
} // namespace vaskor
