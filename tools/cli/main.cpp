// SPDX-License-Identifier: MIT
#include "tools/cli/Program.h"

#include <iostream>

int main(int argc, char** argv) {
    // Unsynchronised, standard input reads through a file buffer, which reports a read error
    // rather than take it for the end of the input.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return vaskor::cli::Run(arguments, {std::cin, std::cout, std::cerr});
}
