/*
 * Lists the distinct teams of a data file and finds the ones nearest to a selection that matched
 * nobody. The counts from teamsOnFile feed the other functions, which read no file themselves:
 * selectsAPlayer tests a selection against them, and teamNotFound turns the result of closestTeams
 * into a message and a hint.
 */
#include "core/data/team_list.h"

#include <algorithm>
#include <unordered_map>

#include "base/cp437.h"
#include "base/cp437_case.h"
#include "base/text_format.h"
#include "core/data/player_walk.h"
#include "core/data/team_selection.h"

namespace bsk {

namespace {

// The letters two texts differ by: insertions, deletions and changes (Levenshtein).
std::size_t editDistance(std::string_view from, std::string_view to) {
    // One row of the distance table is enough: before round i, row[j] is the distance from the
    // first i - 1 letters of from to the first j of to.
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t at = 0; at < row.size(); ++at) row[at] = at;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            // The old row[j] is saved because the next column needs it as its diagonal.
            const std::size_t above = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0u : 1u)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

}  // namespace

std::vector<TeamCount> teamsOnFile(DataFile& file) {
    std::vector<TeamCount> teams;
    std::unordered_map<std::string, std::size_t> indexOf;
    forEachPlayer(file, kAllTeams, "TEAMS", [&](std::int16_t, const RecordBuffer& record) {
        const std::string_view team = recordText(record, TextField::Team);
        // teams.size() is the index the new team is about to get; a team already seen keeps its
        // first one.
        auto [entry, added] = indexOf.try_emplace(std::string(team), teams.size());
        if (added) teams.push_back({std::string(team), 0});
        ++teams[entry->second].players;
    });
    return teams;
}

bool selectsAPlayer(const std::vector<TeamCount>& teams, std::string_view teamSelection) {
    return std::any_of(teams.begin(), teams.end(), [teamSelection](const TeamCount& team) {
        return teamSelected(teamSelection, team.team);
    });
}

std::vector<std::string> closestTeams(const std::vector<TeamCount>& teams,
                                      std::string_view teamSelection) {
    const std::string typed = cp437::blankAndCaseFolded(teamSelection);
    // A typo or two, and no more than a third of the name.
    const std::size_t nearEnough = std::max<std::size_t>(2, typed.size() / 3);
    // One past the limit, so a team exactly at it still counts: 12 typed letters allow 4 changes,
    // and best starts at 5.
    std::size_t best = nearEnough + 1;
    std::vector<std::string> closest;
    for (const TeamCount& team : teams) {
        const std::string folded = cp437::blankAndCaseFolded(team.team);
        if (folded.empty()) continue;
        const std::size_t distance = editDistance(typed, folded);
        // A nearer team drops the ones held, and equals join: distances 3, 1, 1 leave the last
        // two.
        if (distance < best) {
            best = distance;
            closest.clear();
        }
        if (distance == best) closest.push_back(team.team);
    }
    // An empty text is found in every name, so it would suggest all teams.
    if (!closest.empty() || typed.empty()) return closest;
    // A part of a name ("lions" for "Lincoln Lions").
    for (const TeamCount& team : teams) {
        if (cp437::blankAndCaseFolded(team.team).find(typed) != std::string::npos) {
            closest.push_back(team.team);
        }
    }
    return closest;
}

std::string teamText(std::string_view team) {
    return cp437::toUtf8(withoutTrailingBlanks(team), cp437::LineControls::AsGlyphs);
}

TeamNotFound teamNotFound(const std::vector<TeamCount>& teams, std::string_view teamSelection) {
    TeamNotFound found{"no player is on team \"" + teamText(teamSelection) + "\"", ""};
    const std::vector<std::string> closest = closestTeams(teams, teamSelection);
    if (closest.empty()) {
        found.hint = "bsktball teams lists the teams on file";
        return found;
    }
    found.hint = "did you mean: ";
    for (std::size_t at = 0; at < closest.size(); ++at) {
        found.hint += (at == 0 ? "" : ", ") + teamText(closest[at]);
    }
    found.hint += "?";
    return found;
}

}  // namespace bsk
