// SPDX-License-Identifier: MIT
// Device ports: a USB printer played by a stand-in whose writability the test controls,
// and the advice for a device the user may not open.

#include "framework/ports/Ports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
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
    std::atomic<bool> taking = false;
    std::thread printer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        taking = true;
        char bytes[16];
        EXPECT_EQ(read(device.reader, bytes, sizeof bytes), 5);
    });
    FdTransport port(UniqueFd(device.writer), UsbPrinterTraits(), std::chrono::milliseconds(5000));
    EXPECT_TRUE(port.Write(kDrawerPulse));
    EXPECT_TRUE(taking); // closing before would kill the transfer still in flight
    printer.join();
}

TEST(UsbPrinterPort, ADeviceThatNeverPassesTheJobOnIsAStall) {
    UsbStandIn device;
    FdTransport port(UniqueFd(device.writer), UsbPrinterTraits(), std::chrono::milliseconds(100));
    const Result<> sent = port.Write(kDrawerPulse);
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.Error().cause, Cause::PrinterNotReady);
    EXPECT_NE(sent.Reason().find("nao recebeu dados por 100 ms"), std::string::npos)
        << sent.Reason();
}

// Serial lines belong to dialout and USB printers to lp: the reply names the device's own
// group, read from it, and the command that adds the user to it. A device of the root
// group is a matter for the administrator.
TEST(DevicePermissions, TheAdviceNamesTheGroupThatOwnsTheDevice) {
    std::string device = (std::filesystem::temp_directory_path() / "vaskor-dev-XXXXXX").string();
    close(mkstemp(device.data()));
    if (const group* dialout = getgrnam("dialout"); dialout != nullptr && geteuid() == 0) {
        ASSERT_EQ(chown(device.c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
    }
    struct stat info {};
    ASSERT_EQ(stat(device.c_str(), &info), 0);
    const std::string owner = getgrgid(info.st_gid)->gr_name;
    const std::string advice = PermissionAdvice(device);
    if (info.st_gid != 0) {
        EXPECT_EQ(advice, "sem permissao de acesso (grupo " + owner + "); use sudo usermod -aG " +
                              owner + " $USER e entre de novo na sessao");
    }
    if (geteuid() == 0) {
        ASSERT_EQ(chown(device.c_str(), static_cast<uid_t>(-1), 0), 0);
        EXPECT_EQ(PermissionAdvice(device),
                  "sem permissao de acesso; peca ao administrador acesso ao dispositivo");
    }
    std::filesystem::remove(device);
}

} // namespace
} // namespace vaskor
