#pragma once
// The program's arguments parsed against the command table: the help or the version to
// answer, or the chosen command's run and the -C directory. Nothing is run here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commandline/command.h"

namespace bsk {

inline constexpr std::string_view kProgram = "bsktball";

struct ParsedCommandLine {
    std::optional<std::string> answer;     // the help or the version: written, nothing run
    CommandRun run;                        // the chosen command, when there is no answer
    std::optional<std::string> directory;  // -C DIR
};

// Parses the arguments (argv[0] is the program). A usage error throws UsageError with its
// message.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// The program's own options on app: help, version and -C DIR into directory; one command is
// required.
void setUpProgram(CLI::App& app, std::optional<std::string>& directory);

// The subcommand of a table row on app, its options set up, and the run of the command.
struct AddedCommand {
    const CLI::App* subcommand;
    CommandRun run;
};
AddedCommand addCommand(CLI::App& app, const Command& command);

// Parses the arguments (argv[0] is the program) into app, set up as above. A usage error
// throws UsageError with its message; CLI::CallForHelp and CLI::CallForVersion pass through.
void parseArguments(CLI::App& app, int argc, const char* const* argv);

// The arguments after the program's name, in the reverse order the parser takes them.
// "--name=" is the option with an empty value, as getopt reads it; the parser would take the
// next argument as its value instead.
std::vector<std::string> parserArguments(int argc, const char* const* argv);

}  // namespace bsk
