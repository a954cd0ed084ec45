#include "core/league/league_reads.h"

#include <unordered_map>

#include "core/data/player_walk.h"

namespace bsk {

void writeLeagueExport(const std::vector<LeagueFile>& files, std::string_view teamSelection,
                       ExportFormat format, const ExportOutput& output) {
    writeExportOf(
        [&](const ExportVisit& visit) {
            for (const LeagueFile& file : files) {
                const std::string shown = file.shownName();
                try {
                    forEachPlayer(*file.file, teamSelection, "EXPORT",
                                  [&](std::int16_t id, const RecordBuffer& record) {
                                      visit(shown, id, record);
                                  });
                } catch (const DataFileError& error) {
                    failOnLeagueFile(file, error.status);
                }
            }
        },
        files.size() > 1, format, output);
}

std::vector<Leader> findLeagueLeaders(const std::vector<LeagueFile>& files,
                                      std::string_view teamSelection,
                                      const LeaderOptions& options) {
    LeaderRanking ranking(options);
    for (const LeagueFile& file : files) {
        const std::string shown = files.size() > 1 ? file.shownName() : std::string();
        try {
            forEachPlayer(*file.file, teamSelection, "LEADERS",
                          [&](std::int16_t id, const RecordBuffer& record) {
                              ranking.offer(playerFigures(id, record), shown);
                          });
        } catch (const DataFileError& error) {
            failOnLeagueFile(file, error.status);
        }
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
