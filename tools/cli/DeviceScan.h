// SPDX-License-Identifier: MIT
#pragma once
// The serial lines and USB printer devices of the machine, what the system knows of each
// (its USB maker and model), and whether the user may open it.

#include <string>
#include <vector>

namespace vaskor::cli {

struct PrinterDevice {
    std::string path;  // /dev/ttyUSB0
    std::string kind;  // serial, usb-serial, usb-printer, bluetooth
    std::string maker; // from the USB device; empty when unknown
    std::string model;
};

// Character devices named ttyS*, ttyUSB*, ttyACM*, usb/lp* and rfcomm* under devRoot, in
// that order and by number. A ttyS the kernel found no UART for is left out (every PC has
// 4 to 32 of them), as sysRoot/class/tty/ttySN/type says.
std::vector<PrinterDevice> FindPrinterDevices(const std::string& devRoot = "/dev",
                                              const std::string& sysRoot = "/sys");

struct DeviceAccess {
    bool mayOpen = false;
    std::string group;    // the device's group; empty when unknown
    bool inGroup = false; // the user is in it, which counts from the next login
};

DeviceAccess AccessTo(const std::string& path);

// What to do about a device the user may not open; empty when there is nothing to do.
std::string AccessAdvice(const DeviceAccess& access);

} // namespace vaskor::cli
