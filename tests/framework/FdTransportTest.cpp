// The descriptor transport with stand-ins whose behaviour the test controls.

#include "Ports.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace vaskor {
namespace {

using namespace std::string_view_literals;

const std::string_view kDrawerPulse = "\x1B\x70\x00\x19\xFA"sv;

// A USB printer's driver accepts a write while its transfer is still in flight and takes
// the next one only when the transfer is done; a pipe one page long behaves the same: it
// takes a short write at once, then is not writable until the reader has taken it.
struct UsbStandIn {
    UsbStandIn() {
        int ends[2] = {-1, -1};
        EXPECT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
        reader = ends[0];
        writer = ends[1];
        EXPECT_EQ(fcntl(writer, F_SETPIPE_SZ, 4096), 4096);
    }
    ~UsbStandIn() { close(reader); }

    int reader = -1;
    int writer = -1; // handed to the transport
};

TEST(UsbPrinterPort, AJobIsDoneOnlyWhenTheDeviceHasPassedItOn) {
    UsbStandIn device;
    std::thread printer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        char bytes[16];
        EXPECT_EQ(read(device.reader, bytes, sizeof bytes), 5);
    });
    FdTransport port(UniqueFd(device.writer), UsbPrinterTraits(), std::chrono::milliseconds(5000));
    EXPECT_TRUE(port.Write(kDrawerPulse));
    printer.join();
}

TEST(UsbPrinterPort, ADeviceThatNeverPassesTheJobOnIsAStall) {
    UsbStandIn device;
    FdTransport port(UniqueFd(device.writer), UsbPrinterTraits(), std::chrono::milliseconds(100));
    const Result<> sent = port.Write(kDrawerPulse);
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.Error().kind, Failure::Kind::Unreachable);
    EXPECT_NE(sent.Reason().find("nao recebeu dados por 100 ms"), std::string::npos)
        << sent.Reason();
}

} // namespace
} // namespace vaskor
