// SPDX-License-Identifier: MIT
#include "tools/service/Options.h"

#include "support/SettingsSearch.h"

#include <cstdlib>

namespace vaskor::service {

// Turns the command line into Options and settles which state folder and settings file the program
// uses. ParseOptions only sorts the arguments into options and command words; it does not check
// that a command exists or that its words are complete. StateFolder and SettingsPath then take the
// parsed options, where an explicit path wins over the defaults. This text repeats option names
// and defaults that the code below holds, so both must change together.
const char* const kUsage =
    R"(Usage: vaskor-service [--ini FILE] [--state DIR] [--listen ADDR:PORT]...
       vaskor-service [--state DIR] COMMAND

The till's print service: web pages and programs print on the shop's printers through
its HTTP API (http://127.0.0.1:9191/v1/hello), with a queue that keeps every job.

Options:
  --ini FILE          the settings file (default: VASKOR.INI where the library finds it)
  --state DIR         the queue and tokens (default: $STATE_DIRECTORY, else
                      /var/lib/vaskor-service)
  --listen ADDR:PORT  listen there instead of 127.0.0.1 and [::1] on [Servico] Porta;
                      may be given more than once; port 0 takes any free port
  --help, --version

Commands, on the state folder (a running service sees them at once):
  token add NAME [--escopos LIST]   a program's token, printed once (default: imprimir,estado)
  token list
  token remove NAME
  pairing list                      pages waiting for the operator, with their codes
  pairing approve CODE [--escopos LIST]
  pairing refuse CODE
  origins list                      origins listed in [Origens] and those paired
  origins remove ORIGIN             forgets a paired origin's tokens
  dashboard                         the operator's page: its address, with an administrator's
                                    token, opened in the desktop's browser when there is one

Scopes: imprimir, estado, bruto (raw bytes), gaveta (cash drawer), admin.
See man vaskor-service.
)";

namespace {

// A name added here also needs its own branch in ParseOptions, where the last else takes whatever
// is left as --escopos.
bool takesValue(const std::string& option) {
    return option == "--ini" || option == "--state" || option == "--listen" ||
           option == "--escopos";
}

} // namespace

Result<Options> ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string option = argument;
        std::optional<std::string> value;
        // Cut at the first '=', so "--ini=a=b" gives the value "a=b". The flags below compare the
        // whole argument, so "--help=x" is refused as unknown.
        if (argument.starts_with("--") && argument.find('=') != std::string::npos) {
            option = argument.substr(0, argument.find('='));
            value = argument.substr(argument.find('=') + 1);
        }
        if (takesValue(option)) {
            if (!value) {
                if (i + 1 == arguments.size()) {
                    return Refused("opcao", option + " needs a value");
                }
                // The next argument is taken whatever it looks like: "--ini --help" makes "--help"
                // the path. Advancing i keeps it from being read again as an option.
                value = arguments[++i];
            }
            if (option == "--ini") {
                options.iniPath = value;
            } else if (option == "--state") {
                options.stateDir = value;
            } else if (option == "--listen") {
                // Each --listen adds an address, while for the other options with a value the last
                // one given wins.
                options.listen.push_back(*value);
            } else {
                options.scopes = value;
            }
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            // A lone "-" is let through as a command word; a bare "--" is refused.
            options.version = true;
        } else if (argument.starts_with("-") && argument != "-") {
            return Refused("opcao", "unknown option " + argument);
        } else {
            options.command.push_back(argument);
        }
    }
    return options;
}

std::string StateFolder(const Options& options) {
    if (options.stateDir) {
        return *options.stateDir;
    }
    // An empty variable counts as unset. systemd separates several folders with colons and the
    // first is used: "/a:/b" gives "/a", and without a colon the whole text is kept.
    if (const char* systemd = std::getenv("STATE_DIRECTORY"); systemd && *systemd) {
        const std::string folders = systemd;
        return folders.substr(0, folders.find(':'));
    }
    return "/var/lib/vaskor-service";
}

std::string SettingsPath(const Options& options) {
    return options.iniPath ? *options.iniPath : LocalizaArquivoIni(PastasArquivoIni());
}

} // namespace vaskor::service
