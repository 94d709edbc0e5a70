// vaskor-ini: reads or writes one key of an INI file through the same profile-file code
// the program and the driver library use, so scripts never rewrite the file by hand.
//
//   vaskor-ini get FILE SECTION KEY DEFAULT   prints the value (or DEFAULT)
//   vaskor-ini set FILE SECTION KEY VALUE     writes it; every other line stays as it was

#include "ProfileFile.h"

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 6 || (std::strcmp(argv[1], "get") != 0 && std::strcmp(argv[1], "set") != 0)) {
        std::fputs("usage: vaskor-ini get|set FILE SECTION KEY DEFAULT|VALUE\n", stderr);
        return 2;
    }
    const ProfileFile file(argv[2]);
    try {
        if (std::strcmp(argv[1], "get") == 0) {
            std::printf("%s\n", file.ReadString(argv[3], argv[4], argv[5]).c_str());
        } else {
            file.WriteString(argv[3], argv[4], argv[5]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vaskor-ini: %s\n", error.what());
        return 1;
    }
    return 0;
}
