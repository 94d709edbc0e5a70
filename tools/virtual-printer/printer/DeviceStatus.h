// SPDX-License-Identifier: MIT
#pragma once
// The simulated mechanism: the four switches an operator or a script sets, and the
// status bytes (DLE EOT n, GS r n) they produce.

#include <cstdint>
#include <optional>
#include <string>

namespace vaskor::vp {

struct DeviceStatus {
    bool offline = false;
    bool paperEnd = false;
    bool paperNearEnd = false;
    bool drawerOpen = false;

    bool operator==(const DeviceStatus&) const = default;

    // Printing stops while the printer is off line or out of paper.
    bool CanPrint() const { return !offline && !paperEnd; }
};

// The one-byte answer to DLE EOT n (form 0xx1xx10), or nothing for an n the printer
// does not answer. The drawer bit is SET while the drawer is open: the convention the
// driver library reads back.
std::optional<uint8_t> RealTimeStatus(const DeviceStatus& status, int n);

// The one-byte answer to GS r n: n = 1 (or 49) the paper sensors, 2 (or 50) the drawer
// connector, set while the drawer is open as in RealTimeStatus; nothing for another n.
std::optional<uint8_t> TransmittedStatus(const DeviceStatus& status, int n);

// "on-line=1 paper-end=0 paper-near-end=0 drawer=closed"
std::string Describe(const DeviceStatus& status);

} // namespace vaskor::vp
