/*
 * Lists the teams with their numbers of players, either from the data file here or from a league's
 * files taken together. Both ways end in the same teamTable, so the formats do not differ between
 * them.
 */
#include "commandline/teams_command.h"

#include <CLI/CLI.hpp>

#include "commandline/command_line.h"
#include "commandline/command_options.h"
#include "commandline/jobs.h"
#include "commandline/league_jobs.h"
#include "commandline/standard_output.h"
#include "core/data/team_list.h"
#include "core/exports/team_table.h"
#include "core/league/league_reads.h"

namespace bsk {

void setUpTeams(CLI::App& command, TeamsOptions& options) {
    command.add_option("--format", options.format, "text (the default), csv or json")
        ->option_text("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    addDataOption(command, options.data);
}

int runTeams(const TeamsOptions& options, const Context& context) {
    const TeamTableFormat format = options.format == "csv"    ? TeamTableFormat::Csv
                                   : options.format == "json" ? TeamTableFormat::Json
                                                              : TeamTableFormat::Text;
    // With --data the data file of the current directory is not opened at all.
    if (!options.data.empty()) {
        const std::vector<LeagueFile> files = openLeagueForReading(options.data, context);
        guardedLeague([&] { StandardOutputSink().write(teamTable(leagueTeams(files), format)); });
        return kExitDone;
    }
    DataFile file;
    openDataFileForReading(context, file);
    // The whole table is built before the sink's write is called, so a failure while the teams are
    // read leaves standard output empty.
    guarded(file, [&] { StandardOutputSink().write(teamTable(teamsOnFile(file), format)); });
    return kExitDone;
}

}  // namespace bsk
