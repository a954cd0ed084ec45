#pragma once
// The teams on file, and the ones closest to a team selection that takes no player (a typo on
// the command line: "lincoln lions" for "Lincoln Lions").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/data_file.h"

namespace bsk {

struct TeamCount {
    std::string team;  // the stored team text (code page 437, as a selection compares it)
    std::size_t players = 0;
};

// Every team of the players (as forEachPlayer walks them) with its number of players, in the
// order of first appearance; a blank team too. Throws DataFileError.
std::vector<TeamCount> teamsOnFile(DataFile& file);

// True when teamSelection ("ALL" or the 20-cell team field) takes a player of teams.
bool selectsAPlayer(const std::vector<TeamCount>& teams, std::string_view teamSelection);

// The stored team texts of teams closest to teamSelection, compared without regard to case and
// blanks: those nearest in letters (a typo or two), or else those that hold it ("lions" for
// "Lincoln Lions"), in the order of teams; none when no team is that near.
std::vector<std::string> closestTeams(const std::vector<TeamCount>& teams,
                                      std::string_view teamSelection);

// What a job says of a selection that takes no player: the message ("no player is on team
// "lincoln lions"") and the hint that follows it ("did you mean: Lincoln Lions?", or where the
// teams are listed when none is close), UTF-8 with control bytes as glyphs.
struct TeamNotFound {
    std::string message;
    std::string hint;
};
TeamNotFound teamNotFound(const std::vector<TeamCount>& teams, std::string_view teamSelection);

// A stored team text as the command line shows it: UTF-8 without its trailing blanks, control
// bytes as glyphs.
std::string teamText(std::string_view team);

}  // namespace bsk
