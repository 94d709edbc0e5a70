// SPDX-License-Identifier: MIT
#pragma once
// Every command of vaskor: its name, what it takes, its help, and what runs it.

#include "tools/cli/Arguments.h"
#include "tools/cli/Invocation.h"

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor::cli {

struct Command {
    std::string_view name;
    std::string_view synopsis; // what follows "vaskor " in the usage line
    std::string_view summary;  // one line of the tool's help
    std::string help;          // the rest of the command's own help
    std::vector<OptionRule> options;
    std::size_t fewestOperands = 0;
    std::size_t mostOperands = 0;
    int (*run)(Invocation&) = nullptr;
};

inline constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

std::span<const Command> AllCommands();
const Command* FindCommand(std::string_view name);

// The options every command takes.
std::span<const OptionRule> GlobalOptions();

std::string ToolHelp();
std::string CommandHelp(const Command& command);

int RunStatus(Invocation& run);
int RunText(Invocation& run);
int RunFeed(Invocation& run);
int RunCut(Invocation& run);
int RunDrawer(Invocation& run);
int RunBarcode(Invocation& run);
int RunQrCode(Invocation& run);
int RunSat(Invocation& run);
int RunNfce(Invocation& run);
int RunImage(Invocation& run);
int RunReceiptLine(Invocation& run);
int RunRaw(Invocation& run);
int RunPorts(Invocation& run);
int RunProfiles(Invocation& run);
int RunSelfTest(Invocation& run);

} // namespace vaskor::cli
