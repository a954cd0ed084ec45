/*
 * Opens a league's files for the reading jobs, checks the team selection against all of them and
 * opens an export that must not overwrite any. Core calls run inside guardedLeague, which returns
 * nothing, so results come out through captured variables.
 */
#include "commandline/league_jobs.h"

#include "base/text_format.h"
#include "core/data/team_list.h"
#include "core/data/team_selection.h"
#include "core/league/league_reads.h"

namespace bsk {

std::vector<LeagueFile> openLeagueForReading(const std::vector<std::string>& paths,
                                             const Context& context) {
    context.enterDirectory();
    std::vector<LeagueFile> files;
    guardedLeague([&] { files = openLeague(paths); });
    return files;
}

void requireTeamInLeague(const std::vector<LeagueFile>& files, const std::string& teamSelection) {
    if (teamSelection == kAllTeams) return;
    std::vector<TeamCount> teams;
    guardedLeague([&] { teams = leagueTeams(files); });
    // One file with a matching player is enough, as the teams of all files are searched together.
    if (selectsAPlayer(teams, teamSelection)) return;
    const TeamNotFound missing = teamNotFound(teams, teamSelection);
    throw JobFailure(missing.message, kExitJobFailed, missing.hint);
}

std::unique_ptr<ReportSink> openLeagueOutput(const OutputTarget& target,
                                             const std::vector<LeagueFile>& files) {
    // Each file refuses itself and the program's files beside it; the first one opens.
    if (target.destination) {
        const std::string destination(withoutTrailingBlanks(*target.destination));
        // Starts at 1 because openOutput receives file 0: with three files, 1 and 2 are checked
        // here, before the destination is opened.
        for (std::size_t index = 1; index < files.size(); ++index) {
            guardedLeague([&] {
                refuseProgramFile(destination, destination, *files[index].file,
                                  DestinationUse::Export);
            });
        }
    }
    // files must not be empty, since front() needs a first element.
    return openOutput(target, *files.front().file, false, DestinationUse::Export);
}

}  // namespace bsk
