// SPDX-License-Identifier: MIT
#include "tools/cli/Program.h"

#include "framework/base/EntryPointName.h"
#include "tools/cli/Commands.h"

#include <exception>
#include <ostream>

namespace vaskor::cli {

namespace {

// Takes the command line from raw arguments to an exit status. Run calls dispatch, which parses
// the options before the command and finds the command; runCommand then parses the rest, chooses
// the settings, builds the Invocation and calls the command's function. Version, help and usage
// errors are answered before any settings are chosen, so they work without a valid settings file.
// Whatever the outcome, Run flushes the output last, since a failed write can change the status.
int showVersion(Streams streams) {
    streams.out << "vaskor " VASKOR_VERSION "\n";
    return kDone;
}

// "vaskor help" and "vaskor help COMMAND", as "--help" gives them.
int showHelp(const std::vector<std::string>& operands, Streams streams) {
    // Fewer than two covers both ways here without a command name: no operands, from "--help", and
    // "help" alone.
    if (operands.size() < 2) {
        streams.out << ToolHelp();
        return kDone;
    }
    const Command* command = FindCommand(operands[1]);
    if (command == nullptr) {
        return UsageError(streams.err, "unknown command '" + operands[1] + "'");
    }
    streams.out << CommandHelp(*command);
    return kDone;
}

// An empty string means that the count fits. With at most 1 operand allowed, a count of 2 gives
// "takes at most 1 operand".
std::string operandCountProblem(const Command& command, std::size_t count) {
    if (count < command.fewestOperands) {
        return "missing operand; usage: vaskor " + std::string(command.synopsis);
    }
    if (count > command.mostOperands) {
        return std::string(command.name) + " takes " +
               (command.mostOperands == 0
                    ? "no operands"
                    : "at most " + std::to_string(command.mostOperands) + " operand" +
                          (command.mostOperands == 1 ? "" : "s"));
    }
    return {};
}

int runCommand(const Command& command, std::span<const std::string> arguments,
               const ParsedArguments& global, Streams streams) {
    // The global options are accepted after the command too, so both sets of rules are joined for
    // this second parse.
    std::vector<OptionRule> rules(GlobalOptions().begin(), GlobalOptions().end());
    rules.insert(rules.end(), command.options.begin(), command.options.end());
    Result<ParsedArguments> parsed = ParseArguments(arguments, rules);
    if (!parsed) {
        return UsageError(streams.err, parsed.Reason(), std::string(command.name));
    }
    parsed->options.insert(global.options.begin(), global.options.end()); // after wins
    if (parsed->Has("version")) {
        return showVersion(streams);
    }
    // Help comes before the operand count, so that asking for it on a command that needs operands
    // is not answered with "missing operand".
    if (parsed->Has("help")) {
        streams.out << CommandHelp(command);
        return kDone;
    }
    // The command functions index their operands without checking, so this test has to come before
    // command.run.
    if (const std::string problem = operandCountProblem(command, parsed->operands.size());
        !problem.empty()) {
        return UsageError(streams.err, problem, std::string(command.name));
    }
    Result<ChosenSettings> chosen = ChooseSettings({parsed->Value("ini"), parsed->Value("port")});
    if (!chosen) {
        streams.err << "vaskor: " << chosen.Error().Text() << '\n';
        return ExitStatusOf(chosen.Error());
    }
    Invocation invocation(std::string(command.name), std::move(parsed).Value(),
                          std::move(chosen).Value(), streams);
    // A CUPS queue lists each job under this name, as it lists the library's calls under
    // their entry points.
    const std::string jobName = "vaskor " + std::string(command.name);
    // The scope is given a pointer into jobName, which is declared first and so outlives it. The
    // scope must still be alive while the command runs.
    const EntryPointScope scope(jobName.c_str());
    return command.run(invocation);
}

int dispatch(std::span<const std::string> arguments, Streams streams) {
    // Parsing stops at the first operand, the command name, because the options after it may be
    // the command's own and unknown to the global rules. They stay in operands for runCommand.
    const Result<ParsedArguments> global =
        ParseArguments(arguments, GlobalOptions(), /*stopAtOperand=*/true);
    if (!global) {
        return UsageError(streams.err, global.Reason());
    }
    if (global->Has("version")) {
        return showVersion(streams);
    }
    const std::vector<std::string>& operands = global->operands;
    if (operands.empty() || operands[0] == "help") {
        // No command is an error unless --help was given. A --help before a named command is not
        // handled here; it travels in global and runCommand answers it.
        if (operands.empty() && !global->Has("help")) {
            return UsageError(streams.err, "no command given");
        }
        return showHelp(operands, streams);
    }
    const Command* command = FindCommand(operands[0]);
    if (command == nullptr) {
        return UsageError(streams.err, "unknown command '" + operands[0] + "'");
    }
    return runCommand(*command, std::span(operands).subspan(1), global.Value(), streams);
}

} // namespace

int Run(std::span<const std::string> arguments, Streams streams) {
    // Starts as a failure, so an exception that leaves dispatch without a status is not reported
    // as success.
    int status = kNotReady;
    try {
        status = dispatch(arguments, streams);
    } catch (const std::exception& error) {
        streams.err << "vaskor: " << error.what() << '\n';
    }
    // Output that could not be written (a full disk, a closed pipe) is not a success.
    if (!streams.out.flush()) {
        streams.err << "vaskor: cannot write to standard output\n";
        return status == kDone ? kNotReady : status;
    }
    return status;
}

} // namespace vaskor::cli
