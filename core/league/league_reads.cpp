/*
 * Reads figures, games and teams across the files of a league for the export, the leaders and the
 * season page. Results that are kept per file are vectors parallel to files, so one index finds a
 * file and its split. Errors of a data file or a game log are rethrown as LeagueError with the
 * name of the file or log in front.
 */
#include "core/league/league_reads.h"

#include <unordered_map>

namespace bsk {

namespace {

// Each player of file with its figures (from splits when there are some), as forEachPlayer
// walks them.
template <typename Visit>
void forEachLeagueFigures(const std::vector<LeagueFile>& files, std::size_t index,
                          std::string_view teamSelection, std::string_view step,
                          const std::vector<SplitTotals>* splits, Visit&& visit) {
    // splits, when given, must hold an entry for every file, as index is used on both vectors.
    const LeagueFile& file = files[index];
    try {
        forEachPlayerFigures(*file.file, teamSelection, step,
                             splits != nullptr ? &(*splits)[index] : nullptr, visit);
    } catch (const DataFileError& error) {
        failOnLeagueFile(file, error.status);
    }
}

// The name of file's game log in messages.
std::string logNameOf(const LeagueFile& file) {
    // "SEASON.DAT" becomes "SEASON.DB". This is for messages only; the log itself is opened at
    // GameLog::pathFor.
    return std::filesystem::path(file.name()).replace_extension(".DB").string();
}

}  // namespace

std::vector<std::vector<GameSummary>> leagueGames(const std::vector<LeagueFile>& files,
                                                  const GameFilter& filter) {
    std::vector<std::vector<GameSummary>> games;
    for (const LeagueFile& file : files) {
        try {
            const GameLog log(GameLog::pathFor(file.file->path()), GameLog::Access::ReadOnly);
            // A file without a log still adds its empty list, which keeps games parallel to files.
            games.push_back(log.appliedGames(filter));
        } catch (const GameLogError& error) {
            throw LeagueError(logNameOf(file) + ": " + error.what());
        }
    }
    return games;
}

std::vector<SplitTotals> leagueSplitTotals(const std::vector<LeagueFile>& files,
                                           const Split& split) {
    std::vector<SplitTotals> totals;
    for (const LeagueFile& file : files) {
        const std::string logName = logNameOf(file);
        try {
            const GameLog log(GameLog::pathFor(file.file->path()), GameLog::Access::ReadOnly);
            // Split figures come from the log alone, so a missing one is an error here, unlike in
            // leagueGames. The LeagueError is no GameLogError and leaves the try block without a
            // second prefix.
            if (!log.exists()) {
                throw LeagueError(logName +
                                  ": no game log (import box scores with bsktball import games)");
            }
            totals.push_back(splitTotals(log, split));
        } catch (const GameLogError& error) {
            throw LeagueError(logName + ": " + error.what());
        }
    }
    return totals;
}

void writeLeagueExport(const std::vector<LeagueFile>& files, std::string_view teamSelection,
                       ExportFormat format, const ExportOutput& output,
                       const std::vector<SplitTotals>* splits) {
    ExportWriter writer(format, files.size() > 1, output);
    for (std::size_t index = 0; index < files.size(); ++index) {
        // Set before the file's rows are written, so that they carry the right name.
        writer.setFile(files[index].shownName());
        forEachLeagueFigures(files, index, teamSelection, "EXPORT", splits,
                             [&writer](const PlayerFigures& figures) { writer.row(figures); });
    }
    // Reached only when every file was read; a LeagueError on the way leaves the export without
    // its finish.
    writer.finish();
}

std::vector<Leader> findLeagueLeaders(const std::vector<LeagueFile>& files,
                                      std::string_view teamSelection, const LeaderOptions& options,
                                      const std::vector<SplitTotals>* splits) {
    // One ranking takes the players of all files, so leaders() may be asked only after the last
    // file. Offers arrive file after file, then by ID, the order in which ties are listed.
    LeaderRanking ranking(options);
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::string shown = files.size() > 1 ? files[index].shownName() : std::string();
        forEachLeagueFigures(files, index, teamSelection, "LEADERS", splits,
                             [&](const PlayerFigures& figures) { ranking.offer(figures, shown); });
    }
    return ranking.leaders();
}

std::vector<TeamCount> leagueTeams(const std::vector<LeagueFile>& files) {
    std::vector<TeamCount> teams;
    std::unordered_map<std::string, std::size_t> at;
    for (const LeagueFile& file : files) {
        std::vector<TeamCount> ofFile;
        try {
            ofFile = teamsOnFile(*file.file);
        } catch (const DataFileError& error) {
            failOnLeagueFile(file, error.status);
        }
        for (TeamCount& team : ofFile) {
            // The key is copied into the map before the team is moved into the list below. With 12
            // players in the first file and 10 in the second, a team keeps its first place and
            // shows 22; names must match exactly, case included.
            const auto [found, isNew] = at.emplace(team.team, teams.size());
            if (isNew) {
                teams.push_back(std::move(team));
            } else {
                teams[found->second].players += team.players;
            }
        }
    }
    return teams;
}

}  // namespace bsk
