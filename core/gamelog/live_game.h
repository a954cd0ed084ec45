#pragma once
// A game kept live (`bsktball live`): the game in the log (state live), the roster it is kept
// for, its events and what they add up to. Each event is one durable transaction of the log
// before the call returns, so whatever a screen shows after it survives a kill, a closed
// terminal or a power loss; opening the live game again resumes it.
//
// While the game is live the data file is not locked: the roster is read under a shared lock
// at the open, and only the end takes the exclusive lock, for the four steps of the change
// (game_change.h). One live game per log: the open holds a lock on the directory for as long
// as the LiveGame lives, so a second one on the same log is refused.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/unique_fd.h"
#include "core/gamelog/game_log.h"
#include "core/gamelog/live_tally.h"
#include "core/gamelog/play_by_play.h"

namespace bsk {

// A live game that cannot be opened: the message says why ("a game is live: 2026-03-05 vs
// Owls; bsktball live resumes it"), with a hint where one helps ("did you mean: Owls?").
struct LiveRefusal : std::runtime_error {
    explicit LiveRefusal(const std::string& message, std::string refusalHint = {})
        : std::runtime_error(message), hint(std::move(refusalHint)) {}
    std::string hint;
};

// What `live` was asked for; what is not set takes its default (a new game) or the live
// game's own value (a resume).
struct LiveGameRequest {
    std::optional<std::string> teamSelection;  // TeamSelection (code page 437), none: ALL
    std::optional<std::string> opponent;       // UTF-8
    std::optional<std::string> date;           // YYYY-MM-DD; a new game: today
    std::optional<GameSite> site;
    std::optional<GameKind> kind;
    std::int32_t foulLimit = kDefaultFoulLimit;
};

// A player of the roster: ID and "Last, First" in code page 437.
struct LivePlayer {
    std::int32_t id = 0;
    std::string name;
};

// How an end or a discard went: done, or refused with the reason (the game stays live).
struct LiveEndResult {
    bool done = false;
    std::string message;  // refused: the reason ("File Already Open"); done: the done line
};

// How a live game's screen was left: the game still live, ended into the totals, or
// discarded; with the line to print for the last two.
struct LiveOutcome {
    enum class Kind { Left, Ended, Discarded };
    Kind kind = Kind::Left;
    std::string line;
};

class LiveGame {
  public:
    // Opens the live game of the data file in directory, or starts one. Throws LiveRefusal
    // when another live runs on the log, the data file cannot be read (locked by the
    // full-screen program: "File Already Open"), the team has no players, or the request
    // names another game than the live one; GameLogError for a log that cannot be used.
    LiveGame(const std::filesystem::path& directory, const LiveGameRequest& request,
             const Clock& clock);

    const Game& game() const { return game_; }
    bool resumed() const { return resumed_; }
    std::int32_t foulLimit() const { return foulLimit_; }
    const std::vector<LivePlayer>& roster() const { return roster_; }
    const PlayerNames& names() const { return names_; }
    const std::vector<GameEvent>& events() const { return events_; }
    const LiveTally& tally() const { return tally_; }
    // The opponent's name in code page 437 (a character without a byte as '?').
    const std::string& opponentText() const { return opponentText_; }
    // The team's name in code page 437, "ALL" for the whole roster.
    const std::string& teamText() const { return teamText_; }

    // Each of these is one durable transaction of the log before it returns.
    // An event of the player (none: the opponent's points), in the current period.
    void record(std::optional<std::int32_t> playerId, EventKind kind);
    // The player marked as played, or, when marked, as not played.
    void togglePlayed(std::int32_t playerId);
    void nextPeriod();
    // False when there is nothing to undo or redo.
    bool undo();
    bool redo();

    // The sums of the events into the totals as one game (source live), with the backup
    // pair, by the four steps under the data file's exclusive lock. Refused, the game still
    // live, when another copy holds the data file or a step fails.
    LiveEndResult end();
    // The game out of the log with its events.
    LiveEndResult discard();

  private:
    void append(const GameEvent& event);

    std::filesystem::path directory_;
    UniqueFd liveLock_;
    std::optional<GameLog> log_;
    Game game_;
    bool resumed_ = false;
    std::int32_t foulLimit_ = kDefaultFoulLimit;
    std::vector<LivePlayer> roster_;
    PlayerNames names_;
    std::vector<GameEvent> events_;
    LiveTally tally_;
    std::string opponentText_;
    std::string teamText_;
};

// "2026-03-05 vs Owls" ("at" for an away game; the date alone without an opponent).
std::string liveGameText(const Game& game);

}  // namespace bsk
