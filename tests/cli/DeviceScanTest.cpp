// SPDX-License-Identifier: MIT
// The devices found on a machine, over a /dev and a /sys made in a temporary folder: the
// device nodes are links to /dev/null, a character device anyone may open.

#include "tools/cli/DeviceScan.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vaskor::cli {
namespace {

namespace fs = std::filesystem;

// Builds small /dev and /sys trees and checks which devices FindPrinterDevices reports from them,
// in what order and with which maker and model; a last test checks the advice given for a device
// the user may not open. The constructor makes dev and dev/usb. A test then adds its nodes,
// attributes and USB entries before it calls Find, since the scan sees the trees as they stand at
// that moment.
class Devices : public testing::Test {
  protected:
    Devices() { fs::create_directories(dev() / "usb"); }

    fs::path dev() const { return root_ / "dev"; }
    fs::path sys() const { return root_ / "sys"; }

    // name may go through a subfolder, but only usb exists: with another one create_symlink
    // throws.
    void Node(const std::string& name) const { fs::create_symlink("/dev/null", dev() / name); }
    void Attribute(const fs::path& file, const std::string& value) const {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << value << '\n';
    }
    // A USB device with an interface, and the class device hanging from the interface.
    void UsbDevice(const std::string& sysClass, const std::string& name, const std::string& usb,
                   const std::map<std::string, std::string>& attributes) const {
        // For usb "1-1" the attributes lie in usb1/1-1 and the interface is usb1/1-1/1-1:1.0. The
        // class entry's device link leads to the interface, so idVendor and the rest are found one
        // level above the link's target.
        const fs::path device = sys() / "devices/pci0000:00/usb1" / usb;
        const fs::path interface = device / (usb + ":1.0");
        fs::create_directories(interface / name);
        for (const auto& [attribute, value] : attributes) {
            Attribute(device / attribute, value);
        }
        fs::create_directories(sys() / "class" / sysClass / name);
        fs::create_symlink(interface, sys() / "class" / sysClass / name / "device");
    }

    std::vector<PrinterDevice> Find() const { return FindPrinterDevices(dev(), sys()); }

    vaskor::test::TemporaryFolder root_;
};

TEST_F(Devices, FamiliesInOrderAndByNumber) {
    // The names are out of order, and ttyUSB10 stands before ttyUSB2: sorting as text would leave
    // it there, sorting by number must not. ttyUSBx, tty0, lp0 outside usb, and null fit no family
    // and must not appear.
    for (const char* name : {"ttyUSB10", "ttyUSB2", "rfcomm0", "ttyACM0", "ttyS0", "usb/lp0",
                             "ttyUSB0", "ttyUSBx", "tty0", "lp0", "null"}) {
        Node(name);
    }
    // The name fits but the file is a regular one, so it must be left out.
    std::ofstream(dev() / "ttyUSB3") << "a file, not a device";
    std::vector<std::string> found;
    for (const PrinterDevice& device : Find()) {
        // Taken relative to dev, so the expected names need not hold the temporary path.
        found.push_back(fs::path(device.path).lexically_relative(dev()).string() + " " +
                        device.kind);
    }
    EXPECT_EQ(found,
              (std::vector<std::string>{"ttyS0 serial", "ttyUSB0 usb-serial", "ttyUSB2 usb-serial",
                                        "ttyUSB10 usb-serial", "ttyACM0 usb-serial",
                                        "usb/lp0 usb-printer", "rfcomm0 bluetooth"}));
}

// Every PC has ttyS0 to ttyS3 or more, most with no UART behind them.
TEST_F(Devices, SerialPortsWithoutAUartAreLeftOut) {
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2"}) {
        Node(name);
    }
    // Type 0 is what drops ttyS1. ttyS2 gets no type file at all, and a port nothing is known
    // about is kept.
    Attribute(sys() / "class/tty/ttyS0/type", "4");
    Attribute(sys() / "class/tty/ttyS1/type", "0");
    const std::vector<PrinterDevice> found = Find();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].path, (dev() / "ttyS0").string());
    EXPECT_EQ(found[1].path, (dev() / "ttyS2").string()) << "no type: kept";
}

TEST_F(Devices, UsbMakerAndModel) {
    Node("ttyUSB0");
    Node("usb/lp0");
    Node("ttyACM0");
    UsbDevice("tty", "ttyUSB0", "1-1",
              {{"idVendor", "0403"},
               {"idProduct", "6001"},
               {"manufacturer", "FTDI"},
               {"product", "FT232R USB UART"}});
    UsbDevice("usbmisc", "lp0", "1-2",
              {{"idVendor", "04b8"}, {"idProduct", "0e15"}, {"manufacturer", "EPSON"}});
    // The order is by family and not that of the Node calls: ttyUSB0, ttyACM0, lp0.
    const std::vector<PrinterDevice> found = Find();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].maker + "|" + found[0].model, "FTDI|FT232R USB UART");
    EXPECT_EQ(found[1].maker + "|" + found[1].model, "|") << "ttyACM0 has no sysfs entry";
    // No product was written for lp0, so the model is made from idVendor and idProduct.
    EXPECT_EQ(found[2].maker + "|" + found[2].model, "EPSON|USB 04b8:0e15");
}

TEST(DeviceAccessAdvice, WhatToDoAboutADeviceOneMayNotOpen) {
    struct Case {
        DeviceAccess access;
        const char* advice;
    };
    // The third field changes the advice from joining the group to logging in again. For root and
    // for an empty group name no joining is suggested.
    const Case cases[] = {
        {{true, "dialout", false}, ""},
        {{false, "dialout", false},
         "join group dialout: sudo usermod -aG dialout $USER, then log out and in again"},
        {{false, "lp", true}, "you are in group lp: log out and in again for it to count"},
        {{false, "root", false}, "ask the administrator for access to it"},
        {{false, "", false}, "ask the administrator for access to it"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccessAdvice(c.access), c.advice);
    }
}

} // namespace
} // namespace vaskor::cli
