// SPDX-License-Identifier: MIT
#include "tools/cli/DeviceScan.h"

#include "framework/base/Digits.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vaskor::cli {

namespace fs = std::filesystem;

namespace {

// Finds printer candidates by matching names in the device folders against a fixed table of
// families, then reads sysfs for what is known of each match. FindPrinterDevices walks the table:
// numbersPresent yields the sorted numbers of a family, and describeUsb fills in maker and model.
// Apart from that, AccessTo gathers permission and group facts about one path, and AccessAdvice
// turns them into a sentence. The devices themselves are never opened here, only listed and
// queried by path.
struct DeviceFamily {
    const char* folder; // under /dev
    const char* prefix; // the name before the number
    const char* kind;
    const char* sysClass; // where sysfs keeps the device
};

// The order here is the order of the result. An empty folder means devRoot itself, while "usb"
// with "lp" gives usb/lp0.
constexpr std::array<DeviceFamily, 5> kFamilies{{
    {"", "ttyS", "serial", "tty"},
    {"", "ttyUSB", "usb-serial", "tty"},
    {"", "ttyACM", "usb-serial", "tty"},
    {"usb", "lp", "usb-printer", "usbmisc"},
    {"", "rfcomm", "bluetooth", "tty"},
}};

// A missing or unreadable file gives an empty string, which the callers take as unknown.
std::string firstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// stat follows links, so a link to a character device counts, but a plain file with a fitting name
// does not.
bool isCharacterDevice(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// The numbers n of the family's devices, prefix + n, in order.
std::vector<int> numbersPresent(const fs::path& folder, std::string_view prefix) {
    std::vector<int> numbers;
    std::error_code error;
    // With the error code, a folder that does not exist gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // substr throws when it starts past the end, and the prefix is not checked yet: for "tty"
        // and "ttyUSB" the start is clamped from 6 to 3.
        const std::string_view number =
            std::string_view(name).substr(std::min(prefix.size(), name.size()));
        // At most five digits, so the number is 99999 or less and stoi cannot overflow.
        if (name.starts_with(prefix) && AllDigits(number) && number.size() < 6 &&
            isCharacterDevice(entry.path())) {
            numbers.push_back(std::stoi(std::string(number)));
        }
    }
    // Directory order is unspecified; sorting as numbers puts ttyUSB2 before ttyUSB10.
    std::ranges::sort(numbers);
    return numbers;
}

// The USB device above the interface the class device hangs from: its maker and model.
void describeUsb(PrinterDevice& device, const fs::path& classDevice, const fs::path& sysRoot) {
    std::error_code error;
    // The link is resolved first, so that parent_path climbs the real device tree and not the
    // class folder. Without a link, error is set, the loop is skipped and maker and model stay
    // empty.
    fs::path at = fs::canonical(classDevice / "device", error);
    const fs::path root = fs::canonical(sysRoot, error);
    for (; !error && at != root && at.has_relative_path(); at = at.parent_path()) {
        if (!fs::exists(at / "idVendor", error)) {
            continue;
        }
        device.maker = firstLine(at / "manufacturer");
        device.model = firstLine(at / "product");
        // A device without a product text is named by its ids: 1a86 and 7523 give "USB 1a86:7523".
        if (device.model.empty()) {
            device.model = "USB " + firstLine(at / "idVendor") + ":" + firstLine(at / "idProduct");
        }
        return;
    }
}

std::string groupName(gid_t gid) {
    const group* entry = getgrgid(gid);
    return entry != nullptr ? entry->gr_name : "";
}

// Reads the account database, not the groups of the running process, so a membership added since
// login already counts here. AccessAdvice needs that difference.
bool userInGroup(gid_t gid) {
    const passwd* user = getpwuid(geteuid());
    if (user == nullptr) {
        return false;
    }
    // The primary group is checked apart, as its member list need not name the user.
    if (user->pw_gid == gid) {
        return true;
    }
    const group* entry = getgrgid(gid);
    for (char** member = entry != nullptr ? entry->gr_mem : nullptr; member && *member; ++member) {
        if (std::string_view(*member) == user->pw_name) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<PrinterDevice> FindPrinterDevices(const std::string& devRoot,
                                              const std::string& sysRoot) {
    std::vector<PrinterDevice> devices;
    for (const DeviceFamily& family : kFamilies) {
        const fs::path folder = fs::path(devRoot) / family.folder;
        for (const int number : numbersPresent(folder, family.prefix)) {
            const std::string name = family.prefix + std::to_string(number);
            const fs::path classDevice = fs::path(sysRoot) / "class" / family.sysClass / name;
            // Without a type file the text is empty, not "0", and the line is kept.
            if (std::string_view(family.prefix) == "ttyS" &&
                firstLine(classDevice / "type") == "0") {
                continue;
            }
            PrinterDevice device{(folder / name).string(), family.kind, {}, {}};
            describeUsb(device, classDevice, sysRoot);
            devices.push_back(std::move(device));
        }
    }
    return devices;
}

DeviceAccess AccessTo(const std::string& path) {
    DeviceAccess found;
    found.mayOpen = ::access(path.c_str(), R_OK | W_OK) == 0;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        found.group = groupName(info.st_gid);
        found.inGroup = userInGroup(info.st_gid);
    }
    return found;
}

// The order matters: membership without access means a new login is due, and joining root is never
// advised.
std::string AccessAdvice(const DeviceAccess& access) {
    if (access.mayOpen) {
        return {};
    }
    if (access.group.empty() || access.group == "root") {
        return "ask the administrator for access to it";
    }
    if (access.inGroup) {
        return "you are in group " + access.group + ": log out and in again for it to count";
    }
    return "join group " + access.group + ": sudo usermod -aG " + access.group +
           " $USER, then log out and in again";
}

} // namespace vaskor::cli
