// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/front-ends/PrinterApplication.h"

// Hands the arguments on; the result becomes the process exit code.
int main(int argc, char** argv) {
    return vaskor::vp::RunVirtualPrinter(argc, argv);
}
