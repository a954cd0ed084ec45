#pragma once
// A command of the command line: its row in the table (commandline/command_table.cpp), the
// options struct its set-up binds to its CLI11 subcommand, and the run that takes the parsed
// options. Adding a command is a file with XOptions, setUpX and runX, and one row.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "commandline/command_line.h"

namespace CLI {
class App;
}

namespace bsk {

// A bad argument found after parsing (a TEAM that does not fit, a destination the job cannot
// take): the message, then the usage, on standard error, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a command's run is given besides its options.
struct Context {
    const Clock& clock;
    std::optional<std::string> directory;  // -C DIR
    LiveScreenRun liveScreen{};            // for live; none: live is refused

    // Moves to the -C directory; a run calls it once its arguments have been found good. A
    // directory that cannot be entered throws JobFailure with failureStatus.
    void enterDirectory(int failureStatus = kExitJobFailed) const;
};

// A command's job, bound to the options its set-up filled.
using CommandRun = std::function<int(const Context&)>;

struct Command {
    std::string_view name;
    std::string_view description;
    std::string_view synopsis;  // its line of the usage
    // Adds the command's options to its subcommand; what it returns runs when it was chosen.
    CommandRun (*setUp)(CLI::App& command);
};

// The set-up of a table row: Options made for the subcommand, filled by setUp when the
// arguments are parsed, and handed to run.
template <typename Options, void (*setUp)(CLI::App&, Options&),
          int (*run)(const Options&, const Context&)>
CommandRun setUpCommand(CLI::App& command) {
    auto options = std::make_shared<Options>();
    setUp(command, *options);
    return [options](const Context& context) { return run(*options, context); };
}

}  // namespace bsk
