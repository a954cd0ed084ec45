/*
 * Ranks players by one numeric column and prints the table, from the data file here or from a
 * league's files given with --data. The option texts are first converted into a LeadersJob, so a
 * usage error appears before any file is opened. Both paths then open the data, apply the team
 * rule, total the split if one was asked for, and find and write the leaders.
 */
#include "commandline/leaders_command.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "commandline/command_line.h"
#include "commandline/command_options.h"
#include "commandline/jobs.h"
#include "commandline/league_jobs.h"
#include "commandline/standard_output.h"
#include "core/exports/export_columns.h"
#include "core/league/league_reads.h"

namespace bsk {

namespace {

std::vector<std::string> numericColumnNames() {
    std::vector<std::string> names;
    for (const ColumnInfo& info : kExportColumns) {
        // Text columns cannot be ranked, so --by accepts only the names collected here.
        if (info.kind != ColumnKind::Text) names.emplace_back(info.name);
    }
    return names;
}

}  // namespace

void setUpLeaders(CLI::App& command, LeadersOptions& options) {
    command.add_option("--by", options.by, "the statistic: a numeric export column (default ppg)")
        ->option_text("STAT")
        ->check(CLI::IsMember(numericColumnNames()));
    // The number is kept as text and checked later in leadersJobOf, which reports a bad one as
    // UsageError.
    command
        .add_option("--top", options.top,
                    "list the players ranked N or better (default 10; ties at the cut too)")
        ->option_text("N");
    addTeamOption(command, options.team);
    command
        .add_option("--min-games", options.minGames,
                    "leave out the players with fewer games (default 1)")
        ->option_text("N");
    addSplitOptions(command, options.split);
    addDataOption(command, options.data);
}

LeadersJob leadersJobOf(const LeadersOptions& options) {
    LeadersJob job;
    // Dereferenced without a test: options.by must name an export column. The IsMember check
    // ensures it for a value given with --by; the default ppg must remain a column name.
    job.options.by = *exportColumnNamed(options.by);
    job.options.top = wholeArgument(options.top, 1, "--top");
    job.options.minGames = wholeArgument(options.minGames, 0, "--min-games");
    job.teamSelection = teamSelectionOf(options.team);
    job.split = splitOf(options.split);
    return job;
}

int runLeaders(const LeadersOptions& options, const Context& context) {
    const LeadersJob job = leadersJobOf(options);
    if (!options.data.empty()) {
        const std::vector<LeagueFile> files = openLeagueForReading(options.data, context);
        requireTeamInLeague(files, job.teamSelection);
        // Stays empty without split options, and the search below then gets a null pointer instead
        // of totals.
        std::optional<std::vector<SplitTotals>> splits;
        if (job.split) guardedLeague([&] { splits = leagueSplitTotals(files, *job.split); });
        // Search and write share one guarded step, so a failed read and a failed write both end as
        // JobFailure.
        guardedLeague([&] {
            const std::vector<Leader> leaders = findLeagueLeaders(
                files, job.teamSelection, job.options, splits ? &*splits : nullptr);
            StandardOutputSink().write(leaderTable(leaders, job.options.by));
        });
        return kExitDone;
    }
    DataFile file;
    openDataFileForReading(context, file);
    // Runs before the game log is opened, so an unknown team is reported first.
    requireTeamOnFile(file, job.teamSelection);
    // Declared outside the block so that the totals remain after the log is closed at its end.
    std::optional<SplitTotals> split;
    if (job.split) {
        const std::unique_ptr<GameLog> log = openGameLogForReading(file, true);
        guarded(file, [&] { split = splitTotals(*log, *job.split); });
    }
    guarded(file, [&] {
        const std::vector<Leader> leaders =
            findLeaders(file, job.teamSelection, job.options, split ? &*split : nullptr);
        StandardOutputSink out;
        out.write(leaderTable(leaders, job.options.by));
    });
    return kExitDone;
}

}  // namespace bsk
