/*
 * Turns the season files named with --data into one list of careers and prints it as a table, CSV
 * or JSON. The files are opened and read in full before the first byte goes out.
 */
#include "commandline/career_command.h"

#include <CLI/CLI.hpp>

#include "commandline/command_line.h"
#include "commandline/command_options.h"
#include "commandline/jobs.h"
#include "commandline/standard_output.h"
#include "core/league/career.h"

namespace bsk {

void setUpCareer(CLI::App& command, CareerOptions& options) {
    addDataOption(command, options.data)->required();
    command.add_option("--format", options.format, "text (the default), csv or json")
        ->option_text("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json"}));
}

int runCareer(const CareerOptions& options, const Context& context) {
    // Relative --data paths count from the -C directory, so the move has to come before the files
    // are opened.
    context.enterDirectory();
    try {
        const std::vector<LeagueFile> files = openLeague(options.data);
        const std::vector<CareerPlayer> careers = readCareers(files);
        StandardOutputSink out;
        if (options.format == "text") {
            out.write(careerTable(careers));
        } else {
            writeCareers(careers, options.format == "json" ? ExportFormat::Json : ExportFormat::Csv,
                         [&out](std::string_view bytes) { out.write(bytes); });
        }
    } catch (const LeagueError& error) {
        // Only a LeagueError is reworded here; a ReportOutputError from the sink passes on to
        // runCommandLine.
        throw JobFailure(error.what());
    }
    return kExitDone;
}

}  // namespace bsk
