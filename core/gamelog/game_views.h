#pragma once
// What the game log's commands show, gathered from the log and the data file: the games with
// each team's record, one game's box score, and a player's games beside the stored totals.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"

namespace bsk {

// A team's games in the log: won, lost and tied where the opponent's score is known.
struct TeamRecord {
    std::string team;
    std::int32_t games = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t ties = 0;
};

// The team a team selection takes as the log stores it (UTF-8 without the field's filling
// blanks); nothing for every player.
std::optional<std::string> loggedTeamOf(std::string_view teamSelection);

// Each team's record over games, in the order of its first game.
std::vector<TeamRecord> teamRecords(std::span<const GameSummary> games);

// A player's names as stored (code page 437, without trailing blanks); onFile is false for an
// ID that is not a player of the data file.
struct PlayerName {
    bool onFile = false;
    std::string lastName;
    std::string firstName;
};

// The name of player id. A failing read throws DataFileError.
PlayerName playerName(DataFile& dataFile, std::int32_t id);

struct BoxScoreLine {
    GameLine line;
    PlayerName name;
};

struct BoxScore {
    GameSummary summary;
    std::vector<BoxScoreLine> players;  // in ID order
    GameLine totals;                    // the players' lines summed (its player ID 0)
};

// The box score of game id, applied or live; nothing when the log holds no such game (or
// only a change of it that was stopped). Throws GameLogError, or DataFileError for the names.
std::optional<BoxScore> boxScore(const GameLog& log, DataFile& dataFile, std::int64_t id);

struct PlayerLog {
    std::int32_t playerId = 0;
    PlayerName name;
    std::vector<PlayerGameLine> games;  // in date order, then by number
    GameLine logged;                    // the lines summed
    GameLine stored;                    // the data file's totals
    GameLine notFromGames;              // stored minus logged
    bool differs = false;               // notFromGames holds a count other than 0
};

// The games of player id beside the stored totals (the player must be on file). Throws
// GameLogError, or DataFileError.
PlayerLog playerLog(const GameLog& log, DataFile& dataFile, std::int32_t id);

// A text of the log (UTF-8) as it may be shown: every control character as the glyph the
// screens show for its byte, and a byte that is not UTF-8 as '?'.
std::string shownText(std::string_view text);

}  // namespace bsk
