// SPDX-License-Identifier: MIT
#include "PrinterApplication.h"

// Hands the command line to RunVirtualPrinter, whose result becomes the exit status.
int main(int argc, char** argv) {
    return vaskor::vp::RunVirtualPrinter(argc, argv);
}
