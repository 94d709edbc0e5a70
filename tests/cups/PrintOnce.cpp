// SPDX-License-Identifier: MIT
// Prints one line to the port given, as COM1, as a program of its own would, and shows the
// reply on standard output. Exit status 0 when the printer took it, 1 when the port failed,
// 2 when it was refused before the port.
#include "framework/session/PrinterSession.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: cups_print_once PORT-VALUE TEXT\n", stderr);
        return 2;
    }
    vaskor::LibrarySettings settings;
    settings.port = vaskor::ParsePortValue(argv[1], {});
    vaskor::PrinterSession session(
        [&] { return std::make_shared<const vaskor::LibrarySettings>(settings); },
        &vaskor::OpenPort);
    const vaskor::Result<vaskor::ReplyText> sent = session.SendText(argv[2]);
    std::printf("%s\n", sent ? sent->Text().c_str() : sent.Error().Reply().c_str());
    return sent ? 0 : sent.Error().NothingSent() ? 2 : 1;
}
