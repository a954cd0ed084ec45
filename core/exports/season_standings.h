#pragma once
// The standings of a league's season page: per team (a game's team), its games, wins, losses
// and ties with the points for and against, from the applied games of the game logs. A game
// whose opponent's score is not known has no result: it counts in the team's games and in
// "no score", in neither the record nor the points for and against.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/gamelog/game_types.h"

namespace bsk {

struct TeamStanding {
    std::string team;  // a game's team: UTF-8 without trailing blanks, empty for several teams
    std::int64_t games = 0;
    std::int64_t wins = 0, losses = 0, ties = 0;
    std::int64_t pointsFor = 0;      // the team's points in the games with a result
    std::int64_t pointsAgainst = 0;  // the opponents' scores of those games
    std::int64_t noScore = 0;        // games without the opponent's score

    std::int64_t decided() const { return wins + losses + ties; }
    // (wins + ties / 2) / games with a result; nothing without one.
    std::optional<double> winShare() const;
};

// One standing per team of games, by win share (highest first; a team without a result last),
// then by name.
std::vector<TeamStanding> standingsOf(const std::vector<GameSummary>& games);

// The standings section: the table, and a note on the games without a score when there are
// some.
void appendStandingsSection(std::string& out, const std::vector<TeamStanding>& standings);

}  // namespace bsk
