// SPDX-License-Identifier: MIT
// vaskor-ini: reads, writes or removes one key of an INI file through the same profile-file
// code the program and the driver library use, so scripts never rewrite the file by hand.
//
//   vaskor-ini get FILE SECTION KEY DEFAULT   prints the value (or DEFAULT)
//   vaskor-ini set FILE SECTION KEY VALUE     writes it; every other line stays as it was
//   vaskor-ini unset FILE SECTION KEY         removes it; every other line stays as it was

#include "support/IniFile.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace {

int usage() {
    std::fputs("usage: vaskor-ini get|set FILE SECTION KEY DEFAULT|VALUE\n"
               "       vaskor-ini unset FILE SECTION KEY\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    const bool known =
        ((command == "get" || command == "set") && argc == 6) || (command == "unset" && argc == 5);
    if (!known) {
        return usage();
    }
    const IniFile file(argv[2]);
    try {
        if (command == "get") {
            std::printf("%s\n", file.ReadString(argv[3], argv[4], argv[5]).c_str());
        } else if (command == "set") {
            file.WriteString(argv[3], argv[4], argv[5]);
        } else {
            file.DeleteKey(argv[3], argv[4]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vaskor-ini: %s\n", error.what());
        return 1;
    }
    return 0;
}
