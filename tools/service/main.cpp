// SPDX-License-Identifier: MIT
// vaskor-service: the till's print service, or one of its administration commands.

#include "tools/service/AdminCommands.h"
#include "tools/service/Options.h"
#include "tools/service/Service.h"

#include <iostream>

// Parses the arguments and hands them to an administration command or, when none is named, to the
// service, whose result becomes the exit status. Arguments that cannot be parsed end with 2. Help
// is tested before version, and both before the command, so --help beside a command only prints
// the usage.
int main(int argc, char** argv) {
    using namespace vaskor::service;
    const vaskor::Result<Options> options =
        ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << "vaskor-service: " << options.Reason()
                  << "\nTry 'vaskor-service --help' for more information.\n";
        return 2;
    }
    if (options->help) {
        std::cout << kUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "vaskor-service " << VASKOR_VERSION << '\n';
        return 0;
    }
    if (!options->command.empty()) {
        return RunAdminCommand(options.Value(), std::cout, std::cerr);
    }
    return RunService(options.Value(), std::cout, std::cerr);
}
