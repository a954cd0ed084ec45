#pragma once
// The game log: the games behind a data file's totals, in the SQLite file STEM.DB beside the
// data file STEM.DAT. Its schema is part of the program's interface (schema version 1):
//
//   games  (game_id INTEGER PRIMARY KEY AUTOINCREMENT, date, team, opponent, site,
//           opponent_score, kind, source, state, digest, created_at)
//   lines  (game_id, player_id, games, ftm, fta, fg2m, fg2a, fg3m, fg3a, oreb, dreb, ast, stl,
//           blk, pf, tov; PRIMARY KEY (game_id, player_id))
//   events (game_id, seq, period, player_id, kind, undone; PRIMARY KEY (game_id, seq))
//
// in WAL mode (a reader never blocks the writer), foreign keys on, every commit synced. A log
// opened for reading never makes the file: a missing log holds no games. Opened for writing,
// the first change makes it. Every failure throws GameLogError naming the file and the reason.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/gamelog/game_types.h"
#include "core/gamelog/sqlite_connection.h"

namespace bsk {

inline constexpr std::int64_t kGameLogSchemaVersion = 1;
inline constexpr std::chrono::milliseconds kGameLogBusyTimeout{5000};

// Which applied games a list or a split takes; what is not set takes every game.
struct GameFilter {
    std::optional<std::string> team{};   // trailing blanks ignored
    std::optional<std::string> since{};  // YYYY-MM-DD, that day included
    std::optional<std::string> until{};  // YYYY-MM-DD, that day included
    std::optional<GameSite> site{};
    std::optional<GameKind> kind{};
    std::optional<std::string> opponent{};  // case (ASCII letters) and trailing blanks ignored
};

// A split's lines: the applied games a filter takes and each player's lines among them (with
// a number of last games, his last ones of them: the latest by date, then by number).
struct SplitLines {
    struct Player {
        std::int32_t playerId = 0;
        // In game order: the game's index in games and the line.
        std::vector<std::pair<std::size_t, GameLine>> lines;
    };
    std::vector<GameSummary> games;  // by date, then by number
    std::vector<Player> players;     // in player ID order; a player without a line has none
};

// Each player's lines of split summed, in player ID order.
std::vector<GameLine> totalsOf(const SplitLines& split);

class GameLog {
  public:
    enum class Access { ReadOnly, ReadWrite };

    // The log of the data file at dataFile (the name it was found by): its stem and ".DB".
    static std::filesystem::path pathFor(const std::filesystem::path& dataFile);

    // Opens the log at path when it is there. ReadOnly never makes it; ReadWrite makes it at
    // the first change. Throws for a file that is not SQLite, of another schema version, that
    // cannot be read, or (ReadWrite) that can only be read.
    GameLog(std::filesystem::path path, Access access,
            std::chrono::milliseconds busyTimeout = kGameLogBusyTimeout);

    const std::filesystem::path& path() const { return path_; }
    // True when the file is there (found at the open, or made by a change).
    bool exists() const { return db_.has_value(); }
    // Closes the file (a log reopened later sees it as it is then).
    void close() { db_.reset(); }

    // Changes, each one durable transaction.
    //
    // Records game (its id, state, digest and, when empty, createdAt are given here) with the
    // lines (summed per player) in state adding with digest. Returns the game's number.
    std::int64_t addGame(const Game& game, const std::vector<GameLine>& lines,
                         std::string_view digest);
    // Records game in state live, without lines. Returns its number.
    std::int64_t startLiveGame(const Game& game);
    // The end of the live game id: its lines and the opponent's score (when known) recorded,
    // and state adding with digest.
    void endLiveGame(std::int64_t id, const std::vector<GameLine>& lines, std::string_view digest,
                     std::optional<std::int64_t> opponentScore = {});
    // The applied game id in state removing with digest.
    void markRemoving(std::int64_t id, std::string_view digest);
    void setState(std::int64_t id, GameState state);
    // Whether each commit is synced before it returns (on by default). Off only for a change
    // whose loss in a crash the next completePendingChanges() mends (step 4 of game_change.h).
    void setSyncedCommits(bool synced);
    // A live game's end taken back: its lines and opponent's score out, state live again (the
    // events stay).
    void returnToLive(std::int64_t id);
    // The game out of the log with its lines and events.
    void deleteGame(std::int64_t id);
    // Appends an event of the game; returns its seq (1, 2, ...). The undone events after the
    // last event that counts are deleted first (a new event ends what can be redone), and the
    // new event takes the first of their numbers.
    std::int32_t appendEvent(std::int64_t gameId, std::int32_t period,
                             std::optional<std::int32_t> playerId, EventKind kind);
    void setEventUndone(std::int64_t gameId, std::int32_t seq, bool undone);

    // Reads (nothing when the log is not there).
    std::optional<Game> game(std::int64_t id) const;
    // The games in state adding or removing, by number.
    std::vector<Game> pendingGames() const;
    // The game in state live, if any.
    std::optional<Game> liveGame() const;
    // The applied games that filter takes, in date order, then by number.
    std::vector<GameSummary> appliedGames(const GameFilter& filter = {}) const;
    // The lines of a game in player ID order.
    std::vector<GameLine> lines(std::int64_t gameId) const;
    // A player's lines in the applied games that filter takes, in date order, then by number.
    std::vector<PlayerGameLine> playerLines(std::int32_t playerId,
                                            const GameFilter& filter = {}) const;
    // Each player's lines summed over the applied games that filter takes, in player ID order;
    // with lastGames, over each player's last lastGames lines among those games (the latest
    // by date, then by number). A player without a line there has none.
    std::vector<GameLine> splitTotals(const GameFilter& filter = {},
                                      std::optional<std::int64_t> lastGames = {}) const;
    // The lines behind splitTotals, with their games: one read of the games and the lines.
    SplitLines splitLines(const GameFilter& filter = {},
                          std::optional<std::int64_t> lastGames = {}) const;
    // The first applied game (by number) of date whose lines are those of rows summed per
    // player, in any order: the same box score logged before.
    std::optional<Game> sameBoxScore(std::string_view date,
                                     const std::vector<GameLine>& rows) const;
    // The events of a game in seq order.
    std::vector<GameEvent> events(std::int64_t gameId) const;
    // The number the next game recorded gets (a number is never given twice), so that a job
    // can report it before the change is made; the writer holds the data file's exclusive
    // lock, so no other game is recorded meanwhile.
    std::int64_t nextGameId() const;

    // For the check: SQLite's integrity check (empty when sound) and every line as stored.
    std::vector<std::string> integrityProblems() const;
    std::vector<std::pair<std::int64_t, GameLine>> allLines() const;

    // For the backup pair: the WAL written into the file and emptied (false when another
    // connection kept that from being done whole); a copy of the log made with the online
    // backup into the file at destination, holding pairDigest, the digest of the data file
    // it is paired with (a one-row table backup_pair that only copies hold); that digest of a
    // copy (none in a log that is not one); and the table dropped from a copy put back.
    bool checkpoint();
    void copyInto(const std::filesystem::path& destination, std::string_view pairDigest) const;
    std::optional<std::string> pairDigest() const;
    void clearPairDigest();

  private:
    std::int64_t insertGame(const Game& game, const std::vector<GameLine>& lines, GameState state,
                            std::optional<std::string_view> digest);
    // The connection, with the schema made when there is none yet.
    SqliteConnection& writable();
    void requireWritable() const;

    std::filesystem::path path_;
    Access access_;
    int busyTimeoutMs_;
    std::optional<SqliteConnection> db_;
    bool hasSchema_ = false;
};

}  // namespace bsk
