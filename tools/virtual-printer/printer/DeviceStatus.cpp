// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/printer/DeviceStatus.h"

namespace vaskor::vp {
namespace {

constexpr uint8_t kFixedBits = 0x12; // bits 1 and 4 are always set, 0 and 7 always clear

uint8_t Bit(bool set, uint8_t mask) {
    return set ? mask : 0;
}

} // namespace

std::optional<uint8_t> RealTimeStatus(const DeviceStatus& status, int n) {
    switch (n) {
    case 1: // printer
        return kFixedBits | Bit(status.drawerOpen, 0x04) | Bit(status.offline, 0x08);
    case 2: // off-line cause: printing stopped by paper end
        return kFixedBits | Bit(status.paperEnd, 0x20);
    case 3: // error cause: the simulation has no mechanical errors
        return kFixedBits;
    case 4: // paper roll sensors: with the paper out, the near-end sensor sees none either
        return kFixedBits | Bit(status.paperNearEnd || status.paperEnd, 0x0C) |
               Bit(status.paperEnd, 0x60);
    default:
        return std::nullopt;
    }
}

std::optional<uint8_t> TransmittedStatus(const DeviceStatus& status, int n) {
    switch (n) {
    case 1:
    case 49: // bits 0 and 1 the near-end sensor, 2 and 3 the end sensor
        return uint8_t(Bit(status.paperNearEnd || status.paperEnd, 0x03) |
                       Bit(status.paperEnd, 0x0C));
    case 2:
    case 50:
        return Bit(status.drawerOpen, 0x01);
    default:
        return std::nullopt;
    }
}

std::string Describe(const DeviceStatus& status) {
    const auto flag = [](bool set) { return set ? "1" : "0"; };
    return std::string("on-line=") + flag(!status.offline) + " paper-end=" + flag(status.paperEnd) +
           " paper-near-end=" + flag(status.paperNearEnd) +
           " drawer=" + (status.drawerOpen ? "open" : "closed");
}

} // namespace vaskor::vp
