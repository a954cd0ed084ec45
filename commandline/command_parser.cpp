#include "commandline/command_parser.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "commandline/command_table.h"
#include "commandline/help_text.h"

#ifndef BSKTBALL_VERSION
#error "BSKTBALL_VERSION must name the project version"
#endif

namespace bsk {

namespace {

constexpr const char* kDescription =
    "Season statistics of basketball players: reports, exports, leaders, imports and a check "
    "of the data file BSKTBALL.DAT.";

// The arguments that no command or option takes (at least one), in the order given. An unknown
// word where the command belongs is left over when no command was found.
std::string unexpectedArguments(const CLI::App& app) {
    const std::vector<std::string> leftOver = app.remaining(true);
    if (app.get_subcommands().empty()) return "unknown command: " + leftOver.front();
    std::string message = leftOver.size() == 1 ? "unexpected argument:" : "unexpected arguments:";
    for (const std::string& argument : leftOver) message += " " + argument;
    return message;
}

// The command whose help was asked for, or null for the program's.
const CLI::App* commandAskingHelp(const CLI::App& app) {
    const std::vector<const CLI::App*> chosen =
        app.get_subcommands([](const CLI::App* sub) { return sub->parsed(); });
    return chosen.empty() ? nullptr : chosen.front();
}

}  // namespace

void setUpProgram(CLI::App& app, std::optional<std::string>& directory) {
    app.set_help_flag("-h,--help", "show this help (or a command's) and exit");
    app.set_version_flag("-V,--version", BSKTBALL_VERSION, "show the version and exit");
    app.require_subcommand(1);
    app.add_option("-C", directory, "work as if started in DIR")
        ->option_text("DIR")
        ->check(CLI::ExistingDirectory);
}

AddedCommand addCommand(CLI::App& app, const Command& command) {
    CLI::App* sub = app.add_subcommand(std::string(command.name), std::string(command.description));
    CommandRun run = command.setUp(*sub);
    sub->set_help_flag("-h,--help", "show this command's help and exit");
    return {sub, std::move(run)};
}

std::vector<std::string> parserArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    bool optionsEnded = false;
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        optionsEnded = optionsEnded || argument == "--";
        if (!optionsEnded && argument.size() > 3 && argument.starts_with("--") &&
            argument.find('=') == argument.size() - 1) {
            arguments.emplace_back(argument.substr(0, argument.size() - 1));
            arguments.emplace_back();
        } else {
            arguments.emplace_back(argument);
        }
    }
    std::reverse(arguments.begin(), arguments.end());
    return arguments;
}

void parseArguments(CLI::App& app, int argc, const char* const* argv) {
    try {
        std::vector<std::string> parsed = parserArguments(argc, argv);
        app.parse(parsed);
    } catch (const CLI::CallForHelp&) {
        throw;
    } catch (const CLI::CallForVersion&) {
        throw;
    } catch (const CLI::ParseError& error) {
        const bool leftOver = !app.remaining(true).empty();
        const bool extras = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr;
        throw UsageError(leftOver && (extras || app.get_subcommands().empty())
                             ? unexpectedArguments(app)
                             : std::string(error.what()));
    }
}

namespace {

// The command a command line names: its first word that is not an option or -C's directory.
// Nothing when that word names no command.
const Command* namedCommand(int argc, const char* const* argv) {
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        if (argument == "-C") {
            ++at;
            continue;
        }
        if (argument.starts_with("-")) continue;
        for (const Command& command : commandTable()) {
            if (command.name == argument) return &command;
        }
        return nullptr;
    }
    return nullptr;
}

// The arguments parsed with every command set up, or (when only is given) with only that
// command's options made: the others are there by name, so that a word naming one is taken as
// it would be. Nothing when only was given and the line is not a plain run of that command (a
// help, a version, a usage error, another command): the caller parses it again in full.
std::optional<ParsedCommandLine> parsedWith(int argc, const char* const* argv,
                                            const Command* only) {
    ParsedCommandLine parsed;
    CLI::App app{kDescription, std::string(kProgram)};
    setUpProgram(app, parsed.directory);
    std::vector<AddedCommand> commands;
    for (const Command& command : commandTable()) {
        if (only == nullptr || &command == only) {
            commands.push_back(addCommand(app, command));
        } else {
            app.add_subcommand(std::string(command.name), std::string(command.description));
        }
    }
    try {
        parseArguments(app, argc, argv);
    } catch (const CLI::CallForHelp&) {
        if (only != nullptr) return std::nullopt;
        parsed.answer = helpText(app, commandAskingHelp(app));
        return parsed;
    } catch (const CLI::CallForVersion&) {
        if (only != nullptr) return std::nullopt;
        parsed.answer = std::string(kProgram) + " " + BSKTBALL_VERSION + "\n";
        return parsed;
    } catch (...) {
        if (only != nullptr) return std::nullopt;
        throw;
    }
    if (only != nullptr && app.get_subcommands().size() != 1) return std::nullopt;
    for (AddedCommand& command : commands) {
        if (command.subcommand->parsed()) {
            parsed.run = std::move(command.run);
            return parsed;
        }
    }
    if (only != nullptr) return std::nullopt;
    throw UsageError("no command given");
}

}  // namespace

// Only the named command's options are made at first: making every command's costs a command
// more than its query on a small game log.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    if (const Command* named = namedCommand(argc, argv)) {
        if (std::optional<ParsedCommandLine> parsed = parsedWith(argc, argv, named)) {
            return std::move(*parsed);
        }
    }
    return *parsedWith(argc, argv, nullptr);
}

}  // namespace bsk
