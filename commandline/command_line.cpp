#include "commandline/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/cp437.h"
#include "commandline/import_subcommand.h"
#include "commandline/jobs.h"
#include "commandline/standard_output.h"
#include "core/data/team_selection.h"
#include "core/exports/export_columns.h"
#include "core/imports/printable_text.h"
#include "core/reports/report_destination.h"

#ifndef BSKTBALL_VERSION
#error "BSKTBALL_VERSION must name the project version"
#endif

namespace bsk {

namespace {

constexpr std::string_view kProgram = "bsktball";

// A bad argument found after parsing (a TEAM that does not fit, a destination the job cannot
// take).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The synopsis, one line per command; new commands add their line here.
const std::vector<std::string> kSynopsis = {
    "bsktball [-C DIR] report offensive|defensive|personal|ids [--team TEAM] [--output DEST] "
    "[--utf8]",
    "bsktball [-C DIR] export [--format csv|json|html] [--team TEAM] [--output FILE]",
    "bsktball [-C DIR] leaders [--by STAT] [--top N] [--team TEAM] [--min-games N]",
    kImportSynopsis,
    "bsktball [-C DIR] teams [--format text|csv|json]",
    "bsktball [-C DIR] check",
    "bsktball --help | -h,  bsktball COMMAND --help,  bsktball --version | -V",
};

std::string usageText() {
    std::string text;
    for (std::size_t line = 0; line < kSynopsis.size(); ++line) {
        text += line == 0 ? "Usage: " : "       ";
        text += kSynopsis[line] + "\n";
    }
    text += "Without arguments bsktball is the full-screen program.\n";
    return text;
}

void writeStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// The one-line message of a failure. It may quote an argument or a path (a destination, a -C
// directory), whose control bytes must not act on the terminal.
std::string failureLine(std::string_view what) {
    return std::string(kProgram) + ": " + printableText(what, what.size()) + "\n";
}

std::vector<std::string> numericColumnNames() {
    std::vector<std::string> names;
    for (const ColumnInfo& info : kExportColumns) {
        if (info.kind != ColumnKind::Text) names.emplace_back(info.name);
    }
    return names;
}

// Every option of app, one line each, after a heading.
void appendOptionLines(std::string& text, const CLI::App& app, const std::string& indent) {
    for (const CLI::Option* option : app.get_options()) {
        std::string line = indent + option->get_name(true, true);
        if (!option->get_option_text().empty()) line += " " + option->get_option_text();
        if (line.size() < 34)
            line.resize(34, ' ');
        else
            line += "  ";
        text += line + option->get_description() + "\n";
    }
}

// The help: the synopsis, then every command and option with one line each (or those of one
// command).
std::string helpText(const CLI::App& app, const CLI::App* command) {
    std::string text = usageText() + "\n";
    if (command != nullptr) {
        text += command->get_name() + ": " + command->get_description() + "\n";
        appendOptionLines(text, *command, "  ");
        return text;
    }
    text += app.get_description() + "\n\nOptions:\n";
    appendOptionLines(text, app, "  ");
    text += "\nCommands:\n";
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        std::string line = "  " + sub->get_name();
        line.resize(34, ' ');
        text += line + sub->get_description() + "\n";
        appendOptionLines(text, *sub, "    ");
    }
    text +=
        "\nExit status: 0 done, 1 the job failed, 2 a usage error.\n"
        "check: 0 no findings, 1 findings, 2 the file could not be checked.\n";
    return text;
}

// TEAM as TeamSelection: converted to code page 437, at most 20 characters.
std::string teamSelectionOf(const std::optional<std::string>& team) {
    if (!team) return std::string(kAllTeams);
    const std::optional<std::string> bytes = cp437::fromUtf8(*team);
    if (!bytes) throw UsageError("--team: TEAM has a character that the data file cannot hold");
    if (bytes->size() > kTeamFieldCells) {
        throw UsageError("--team: TEAM is longer than 20 characters");
    }
    return teamSelectionFromField(*bytes);
}

struct Arguments {
    std::optional<std::string> directory;
    std::optional<std::string> team;
    std::string kind;
    bool utf8 = false;
    std::string format = "csv";
    std::string teamsFormat = "text";
    std::string output = "-";
    std::string by = "ppg";
    std::string top = "10";
    std::string minGames = "1";
};

// A whole-number argument of least or more.
int wholeArgument(const std::string& text, int least, std::string_view option) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::result_out_of_range && stop == end && text.front() != '-') {
        // Too many digits for an int: as good as the largest (no count reaches it).
        value = std::numeric_limits<int>::max();
        error = std::errc{};
    }
    if (text.empty() || error != std::errc{} || stop != end || value < least) {
        throw UsageError(std::string(option) + ": " + text + " is not a whole number of " +
                         std::to_string(least) + " or more");
    }
    return value;
}

void addTeamOption(CLI::App& command, Arguments& arguments) {
    command
        .add_option("--team", arguments.team,
                    "only the players of TEAM (as typed on the Team Selection Screen; "
                    "ALL or blank: every player)")
        ->option_text("TEAM");
}

// The arguments after the program's name, in the reverse order the parser takes them.
// "--name=" is the option with an empty value, as getopt reads it; the parser would take the
// next argument as its value instead.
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

// The arguments that no command or option takes (at least one), in the order given. An unknown
// word where the command belongs is left over when no command was found.
std::string unexpectedArguments(const CLI::App& app) {
    const std::vector<std::string> leftOver = app.remaining(true);
    if (app.get_subcommands().empty()) return "unknown command: " + leftOver.front();
    std::string message = leftOver.size() == 1 ? "unexpected argument:" : "unexpected arguments:";
    for (const std::string& argument : leftOver) message += " " + argument;
    return message;
}

// Moves to the -C directory once the arguments have been found good.
void enterDirectory(const Arguments& arguments, int exitStatus = kExitJobFailed) {
    if (arguments.directory && ::chdir(arguments.directory->c_str()) != 0) {
        throw JobFailure(*arguments.directory + ": " + std::strerror(errno), exitStatus);
    }
}

ReportKind reportKindNamed(const std::string& name) {
    if (name == "defensive") return ReportKind::Defensive;
    if (name == "personal") return ReportKind::Personal;
    if (name == "ids") return ReportKind::Ids;
    return ReportKind::Offensive;
}

int runParsed(const CLI::App& reportCommand, const CLI::App& exportCommand,
              const CLI::App& leadersCommand, const CLI::App& teamsCommand,
              const CLI::App& checkCommand, const Arguments& arguments) {
    if ((reportCommand.parsed() || exportCommand.parsed()) &&
        withoutTrailingBlanks(arguments.output).empty()) {
        throw UsageError("--output: no output file named");
    }
    if (reportCommand.parsed()) {
        ReportJob job;
        job.kind = reportKindNamed(arguments.kind);
        job.teamSelection = teamSelectionOf(arguments.team);
        job.output = arguments.output;
        job.utf8 = arguments.utf8;
        enterDirectory(arguments);
        const SystemClock clock;
        return runReport(job, clock);
    }
    if (exportCommand.parsed()) {
        ExportJob job;
        job.format = arguments.format == "json"   ? ExportFormat::Json
                     : arguments.format == "html" ? ExportFormat::Html
                                                  : ExportFormat::Csv;
        job.teamSelection = teamSelectionOf(arguments.team);
        job.output = arguments.output;
        if (job.output != "-" &&
            destinationKind(withoutTrailingBlanks(job.output)) == DestinationKind::Spooler) {
            throw UsageError("--output: an export goes to a file; printer names are for reports");
        }
        enterDirectory(arguments);
        const SystemClock clock;
        return runExport(job, clock);
    }
    if (leadersCommand.parsed()) {
        LeadersJob job;
        job.options.by = *exportColumnNamed(arguments.by);
        job.options.top = wholeArgument(arguments.top, 1, "--top");
        job.options.minGames = wholeArgument(arguments.minGames, 0, "--min-games");
        job.teamSelection = teamSelectionOf(arguments.team);
        enterDirectory(arguments);
        return runLeaders(job);
    }
    if (teamsCommand.parsed()) {
        enterDirectory(arguments);
        return runTeams(arguments.teamsFormat == "csv"    ? ExportFormat::Csv
                        : arguments.teamsFormat == "json" ? ExportFormat::Json
                                                          : ExportFormat::Html);
    }
    if (checkCommand.parsed()) {
        enterDirectory(arguments, kExitCouldNotCheck);
        return runCheck();
    }
    throw UsageError("no command given");
}

}  // namespace

int runCommandLine(int argc, const char* const* argv) {
    holdStandardDescriptors();

    CLI::App app{
        "Season statistics of basketball players: reports, exports, leaders, imports and a "
        "check of the data file BSKTBALL.DAT.",
        std::string(kProgram)};
    app.set_help_flag("-h,--help", "show this help (or a command's) and exit");
    app.set_version_flag("-V,--version", BSKTBALL_VERSION, "show the version and exit");
    app.require_subcommand(1);
    Arguments arguments;
    app.add_option("-C", arguments.directory, "work as if started in DIR")
        ->option_text("DIR")
        ->check(CLI::ExistingDirectory);

    CLI::App* reportCommand = app.add_subcommand(
        "report", "one of the printed reports, the same bytes as from the REPORTS Menu");
    reportCommand
        ->add_option("kind", arguments.kind,
                     "offensive, defensive, personal (statistics) or ids (the ID listing)")
        ->required()
        ->option_text("KIND")
        ->check(CLI::IsMember({"offensive", "defensive", "personal", "ids"}));
    addTeamOption(*reportCommand, arguments);
    reportCommand
        ->add_option("--output", arguments.output,
                     "\"-\" (standard output, the default), PRN: or LPT1-3 (the print spooler), "
                     "NUL, or a file")
        ->option_text("DEST");
    reportCommand->add_flag("--utf8", arguments.utf8,
                            "UTF-8 instead of code page 437 (always on a terminal)");

    CLI::App* exportCommand =
        app.add_subcommand("export",
                           "every player's figures as CSV or JSON, in ID order, or "
                           "the season page (one self-contained web page)");
    exportCommand->add_option("--format", arguments.format, "csv (the default), json or html")
        ->option_text("FORMAT")
        ->check(CLI::IsMember({"csv", "json", "html"}));
    addTeamOption(*exportCommand, arguments);
    exportCommand
        ->add_option("--output", arguments.output,
                     "the file to write (\"-\", standard output, by default; NUL discards)")
        ->option_text("FILE");

    CLI::App* leadersCommand =
        app.add_subcommand("leaders", "the players ranked by one statistic, highest first");
    leadersCommand
        ->add_option("--by", arguments.by, "the statistic: a numeric export column (default ppg)")
        ->option_text("STAT")
        ->check(CLI::IsMember(numericColumnNames()));
    leadersCommand
        ->add_option("--top", arguments.top,
                     "list the players ranked N or better (default 10; ties at the cut too)")
        ->option_text("N");
    addTeamOption(*leadersCommand, arguments);
    leadersCommand
        ->add_option("--min-games", arguments.minGames,
                     "leave out the players with fewer games (default 1)")
        ->option_text("N");

    ImportArguments importArguments;
    CLI::App* importCommand = addImportCommand(app, importArguments);

    CLI::App* teamsCommand = app.add_subcommand(
        "teams", "every team on file with its number of players, in the order they first appear");
    teamsCommand->add_option("--format", arguments.teamsFormat, "text (the default), csv or json")
        ->option_text("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json"}));

    CLI::App* checkCommand = app.add_subcommand(
        "check",
        "check the data file (reads it, never writes); exit 1 with findings, 2 when it cannot");

    for (CLI::App* command : {reportCommand, exportCommand, leadersCommand, importCommand,
                              teamsCommand, checkCommand}) {
        command->set_help_flag("-h,--help", "show this command's help and exit");
    }

    try {
        try {
            std::vector<std::string> parsed = parserArguments(argc, argv);
            app.parse(parsed);
        } catch (const CLI::CallForHelp&) {
            const std::vector<const CLI::App*> chosen = std::as_const(app).get_subcommands(
                [](const CLI::App* sub) { return sub->parsed(); });
            StandardOutputSink out;
            out.write(helpText(app, chosen.empty() ? nullptr : chosen.front()));
            return kExitDone;
        } catch (const CLI::CallForVersion&) {
            StandardOutputSink out;
            out.write(std::string(kProgram) + " " + BSKTBALL_VERSION + "\n");
            return kExitDone;
        } catch (const CLI::ParseError& error) {
            const bool leftOver = !app.remaining(true).empty();
            const bool extras = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr;
            throw UsageError(leftOver && (extras || app.get_subcommands().empty())
                                 ? unexpectedArguments(app)
                                 : std::string(error.what()));
        }
        if (importCommand->parsed()) {
            enterDirectory(arguments);
            return runImportCommand(importArguments);
        }
        return runParsed(*reportCommand, *exportCommand, *leadersCommand, *teamsCommand,
                         *checkCommand, arguments);
    } catch (const UsageError& error) {
        writeStandardError(failureLine(error.what()) + usageText());
        return kExitUsage;
    } catch (const JobFailure& error) {
        writeStandardError(
            failureLine(error.what()) +
            (error.hint.empty() ? "" : printableText(error.hint, error.hint.size()) + "\n"));
        return error.exitStatus;
    } catch (const ReportOutputError& error) {
        writeStandardError(failureLine(error.what()));
        return kExitJobFailed;
    } catch (const std::bad_alloc&) {
        // Memory running out, as for a huge CSV file that an import reads whole.
        writeStandardError(std::string(kProgram) + ": out of memory\n");
        return kExitJobFailed;
    }
}

}  // namespace bsk
