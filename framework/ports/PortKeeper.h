// SPDX-License-Identifier: MIT
#pragma once
// A port kept open for a short idle time between the calls of one process. A till program
// prints a receipt a line per call: closing the port after each line and opening it for the
// next leaves the line idle while the program waits, and costs more than the line's own
// time at the wire. The port stays this process's while kept (a serial or USB device stays
// locked): another program gets it once it has been idle for the options' keepOpen.

#include "framework/ports/Transport.h"

namespace vaskor {

// Opens ports through open and keeps each for the next call, as long as the opener lives. A
// call with the same target and serial line (its timeouts aside) gets the kept port, when it
// still reaches the printer; any other closes it. Kinds of port that are not kept
// (PortSchemes), and options whose keepOpen is zero, open as they are. A kept port the
// printer left fails at the first byte: it is opened again once and the job sent whole,
// provided none of it was passed on.
PortOpener KeepingPortsOpen(PortOpener open);

} // namespace vaskor
