#pragma once
// The values of the game log: a game, a player's line in it, an event of a live game, and the
// names the log stores for their kinds and states.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bsk {

// A game log (or a file of the backup pair) that cannot be used: the message names the file
// and the reason; systemError() is the errno behind it, or 0.
class GameLogError : public std::runtime_error {
  public:
    explicit GameLogError(const std::string& message, int systemError = 0)
        : std::runtime_error(message), systemError_(systemError) {}
    int systemError() const { return systemError_; }

  private:
    int systemError_;
};

enum class GameSite { Home, Away, Neutral };
enum class GameKind { Regular, Playoff, Exhibition };
// applied: in the totals; adding, removing: a change of the totals under way (game_change.h);
// live: kept by the live scorebook, not in the totals yet.
enum class GameState { Applied, Adding, Removing, Live };
enum class EventKind {
    FtMade,
    FtMissed,
    Fg2Made,
    Fg2Missed,
    Fg3Made,
    Fg3Missed,
    Oreb,
    Dreb,
    Ast,
    Stl,
    Blk,
    Pf,
    Tov,
    Played,
    NotPlayed,
    Opp1,
    Opp2,
    Opp3,
    Period,
};

// The stored names ("home", "regular", "applied", "ft_made", ...) and back; nothing for a name
// that is none of them.
std::string_view siteName(GameSite site);
std::string_view kindName(GameKind kind);
std::string_view stateName(GameState state);
std::string_view eventKindName(EventKind kind);
std::optional<GameSite> siteNamed(std::string_view name);
std::optional<GameKind> kindNamed(std::string_view name);
std::optional<GameState> stateNamed(std::string_view name);
std::optional<EventKind> eventKindNamed(std::string_view name);

struct Game {
    std::int64_t id = 0;
    std::string date;      // YYYY-MM-DD, the local date
    std::string team;      // UTF-8 without trailing blanks; empty for players of several teams
    std::string opponent;  // empty when not known
    std::optional<GameSite> site;
    std::optional<std::int64_t> opponentScore;
    GameKind kind = GameKind::Regular;
    std::string source;  // the CSV file's name as given, or "live"
    GameState state = GameState::Applied;
    std::string digest;     // of the data file's bytes the change made; empty for a live game
    std::string createdAt;  // YYYY-MM-DDTHH:MM:SSZ (UTC)

    bool operator==(const Game&) const = default;
};

inline constexpr std::string_view kLiveSource = "live";

// One player's counts in one game (several rows of a player summed, games included).
struct GameLine {
    std::int32_t playerId = 0;
    std::int64_t games = 0;
    std::int64_t ftm = 0, fta = 0, fg2m = 0, fg2a = 0, fg3m = 0, fg3a = 0;
    std::int64_t oreb = 0, dreb = 0, ast = 0, stl = 0, blk = 0, pf = 0, tov = 0;

    std::int64_t points() const { return ftm + 2 * fg2m + 3 * fg3m; }
    bool operator==(const GameLine&) const = default;
};

// The counts of a line with their names in messages and their column names, in the order of
// the log's columns.
struct CountField {
    std::int64_t GameLine::*count;
    std::string_view name;
    std::string_view key;
};
inline constexpr CountField kCountFields[] = {
    {&GameLine::games, "games", "games"},
    {&GameLine::ftm, "free throws made", "ftm"},
    {&GameLine::fta, "free throws attempted", "fta"},
    {&GameLine::fg2m, "field goals made", "fg2m"},
    {&GameLine::fg2a, "field goals attempted", "fg2a"},
    {&GameLine::fg3m, "three-pointers made", "fg3m"},
    {&GameLine::fg3a, "three-pointers attempted", "fg3a"},
    {&GameLine::oreb, "offensive rebounds", "oreb"},
    {&GameLine::dreb, "defensive rebounds", "dreb"},
    {&GameLine::ast, "assists", "ast"},
    {&GameLine::stl, "steals", "stl"},
    {&GameLine::blk, "blocks", "blk"},
    {&GameLine::pf, "fouls", "pf"},
    {&GameLine::tov, "turnovers", "tov"},
};

// The lines of rows: one per player in ID order, a player's rows summed (games included).
std::vector<GameLine> summedLines(std::span<const GameLine> rows);

// Adds the counts of line to sum (the player ID stays sum's).
void addCounts(GameLine& sum, const GameLine& line);

struct GameEvent {
    std::int32_t seq = 0;                  // 1, 2, ... in the order typed
    std::int32_t period = 1;               // 1-4, 5 for OT1, 6 for OT2...
    std::optional<std::int32_t> playerId;  // none for the opponent's points and for periods
    EventKind kind = EventKind::Played;
    bool undone = false;

    bool operator==(const GameEvent&) const = default;
};

// An applied game with what its lines add up to.
struct GameSummary {
    Game game;
    std::int64_t teamPoints = 0;
    std::int32_t players = 0;

    // 'W', 'L' or 'T' when the opponent's score is known.
    std::optional<char> result() const;
};

// A player's line with the game it is of.
struct PlayerGameLine {
    GameSummary game;
    GameLine line;
};

}  // namespace bsk
