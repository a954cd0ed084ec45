/*
 * Keeps one live game from its opening to its end or discard. The constructor takes the directory
 * lock, has stopped changes completed, resumes or starts the game, and loads the roster and
 * events. After that each scoring call writes to the log first and then updates events_, from
 * which tally_ is worked out anew, so memory follows the log. end() turns the tally into player
 * lines and adds them to the data file's totals, while discard() only deletes the game from the
 * log.
 */
#include "core/gamelog/live_game.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "base/cp437.h"
#include "base/text_format.h"
#include "base/whole_file.h"
#include "core/data/data_file.h"
#include "core/data/file_problem.h"
#include "core/data/player_walk.h"
#include "core/data/team_list.h"
#include "core/data/team_selection.h"
#include "core/gamelog/backup_pair.h"
#include "core/gamelog/game_change.h"
#include "core/gamelog/game_text.h"
#include "core/gamelog/game_views.h"
#include "core/gamelog/stored_totals.h"

namespace bsk {

namespace {

constexpr std::string_view kRosterStep = "read the roster";

// The lock of the directory that one live game at a time holds. Nothing else locks the
// directory itself (the data file's lock is on the file), so it marks the log as taken.
UniqueFd lockForLive(const std::filesystem::path& directory) {
    // The lock lasts as long as this descriptor is open, so it is returned for the LiveGame to
    // own. O_CLOEXEC keeps a program started from this one from inheriting the descriptor and
    // holding the lock on.
    UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        throw LiveRefusal(directory.string() + ": " + std::strerror(errno));
    }
    // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of waiting for the other
    // game to finish.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            throw LiveRefusal(
                "another bsktball live is keeping a game on this game log; end or leave it "
                "there first");
        }
        throw LiveRefusal(directory.string() + ": " + std::strerror(errno));
    }
    return fd;
}

// UTF-8 as code page 437, a character without a byte as '?'.
std::string cp437Text(std::string_view utf8) {
    if (std::optional<std::string> bytes = cp437::fromUtf8(utf8)) return *bytes;
    std::string text;
    // Reached when the text as a whole has no code page 437 form. ASCII is kept, a lead byte gives
    // one '?', and continuation bytes (10xxxxxx) are skipped, so the three bytes E2 82 AC become a
    // single '?'.
    for (const char character : utf8) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x80) {
            text.push_back(character);
        } else if ((byte & 0xC0) != 0x80) {
            text.push_back('?');
        }
    }
    return text;
}

// The selection of a stored team.
std::string selectionOfStoredTeam(std::string_view team) {
    // The reverse of loggedTeamOf: the log stores a game for all players with an empty team.
    if (team.empty()) return std::string(kAllTeams);
    return teamSelectionFromField(cp437Text(team));
}

// Folds a to z and drops trailing blanks so that "owls " matches "OWLS". Bytes outside a to z stay
// as they are, so accented letters must match exactly.
std::string sameLetters(std::string_view text) {
    std::string folded(withoutTrailingBlanks(text));
    for (char& character : folded) {
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 32);
    }
    return folded;
}

// The data file of directory opened with access, or a refusal with the reason.
void openDataFile(DataFile& file, DataFile::Access access) {
    file.open(access);
    if (file.status() != file_status::Ok) {
        throw LiveRefusal(dataFileName(file) + ": " + dataFileOpenProblem(file));
    }
}

// A change left under way, or a restore that was stopped, is completed or undone under the
// exclusive lock, for that moment only.
void completeStoppedChanges(const std::filesystem::path& directory, GameLog& log) {
    // Returns without touching the data file when nothing is left to complete, so the exclusive
    // open happens only when it is needed.
    if (!log.exists() || (log.pendingGames().empty() && !log.pairDigest())) return;
    DataFile file(directory);
    openDataFile(file, DataFile::Access::ReadWrite);
    completePendingChanges(file, log);
}

std::string playerName(const RecordBuffer& record) {
    std::string name(withoutTrailingBlanks(recordText(record, TextField::LastName)));
    const std::string_view first = withoutTrailingBlanks(recordText(record, TextField::FirstName));
    if (!first.empty()) name.append(", ").append(first);
    return name;
}

}  // namespace

std::string liveGameText(const Game& game) {
    std::string text = game.date;
    if (!game.opponent.empty()) {
        // A neutral or unset site reads "vs", as a home game does.
        text += game.site == GameSite::Away ? " at " : " vs ";
        text += game.opponent;
    }
    return text;
}

// liveLock_ is set before the body runs, so the lock is held before the log is searched for a live
// game; two openers could otherwise both find none and each start one. When the body throws, the
// members already built are destroyed and the lock goes with them.
LiveGame::LiveGame(const std::filesystem::path& directory, const LiveGameRequest& request,
                   const Clock& clock)
    : directory_(directory), liveLock_(lockForLive(directory)), foulLimit_(request.foulLimit) {
    DataFile file(directory);
    openDataFile(file, DataFile::Access::ReadShared);
    log_.emplace(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
    GameLog& log = *log_;
    if (log.exists() && (!log.pendingGames().empty() || log.pairDigest())) {
        // The shared open is given up first because completing a change needs the data file
        // exclusively; it is reopened afterwards to read the roster.
        file.close();
        completeStoppedChanges(directory, log);
        openDataFile(file, DataFile::Access::ReadShared);
    }

    std::string selection = request.teamSelection.value_or(std::string(kAllTeams));
    if (const std::optional<Game> live = log.liveGame()) {
        // Only what the request names is compared, so a bare request resumes whatever is live.
        // With a live game against Owls, "owls" resumes it and "Hawks" is refused. A differing
        // site or kind is not a reason to refuse, and the stored values stay.
        const bool otherTeam =
            request.teamSelection && loggedTeamOf(selection).value_or("") != live->team;
        const bool otherOpponent =
            request.opponent && sameLetters(*request.opponent) != sameLetters(live->opponent);
        const bool otherDate = request.date && *request.date != live->date;
        if (otherTeam || otherOpponent || otherDate) {
            throw LiveRefusal("a game is live: " + liveGameText(*live) +
                              "; bsktball live resumes it");
        }
        game_ = *live;
        resumed_ = true;
        // The roster must be that of the game's own team, not the default selection of a request
        // that named none.
        selection = selectionOfStoredTeam(game_.team);
    }

    try {
        forEachPlayer(file, selection, kRosterStep,
                      [this](std::int16_t id, const RecordBuffer& record) {
                          roster_.push_back({id, playerName(record)});
                          names_.emplace(id, roster_.back().name);
                      });
        // A named team without players is refused here with a hint; an empty roster for all
        // players falls through to the plain refusal below.
        if (roster_.empty() && selection != kAllTeams) {
            // The team rule of the command line: the closest teams as the hint.
            const TeamNotFound missing = teamNotFound(teamsOnFile(file), selection);
            throw LiveRefusal(missing.message, missing.hint);
        }
    } catch (const DataFileError& error) {
        throw LiveRefusal(dataFileName(file) + ": " + std::string(fileErrorMessage(error.status)));
    }
    if (roster_.empty()) throw LiveRefusal(dataFileName(file) + ": no players on file");
    // The roster is now in memory, so the shared lock is released before play begins and does not
    // block others during the game.
    file.close();

    // The new game is written only after the roster has proved usable, so the refusals above leave
    // no empty live game in the log.
    if (!resumed_) {
        game_.date = request.date.value_or(isoDateText(clock.now()));
        game_.team = loggedTeamOf(selection).value_or("");
        game_.opponent = request.opponent.value_or("");
        game_.site = request.site;
        game_.kind = request.kind.value_or(GameKind::Regular);
        game_.source = std::string(kLiveSource);
        game_.state = GameState::Live;
        game_.id = log.startLiveGame(game_);
        // Read back so that game_ holds the game as the log stored it, not just the fields set
        // here.
        if (const std::optional<Game> stored = log.game(game_.id)) game_ = *stored;
    }
    events_ = log.events(game_.id);
    tally_ = tallyEvents(events_);
    opponentText_ = cp437Text(game_.opponent);
    teamText_ = game_.team.empty() ? std::string(kAllTeams) : cp437Text(game_.team);
}

// The log is written first: if that throws, events_ and tally_ are unchanged. Event number n must
// stay at index n - 1, since undo and redo index by it. With events 1 to 5 held and 4 returned as
// the new number, the list is cut to 3 entries and the new event lands at index 3.
void LiveGame::append(const GameEvent& event) {
    GameEvent stored = event;
    stored.seq = log_->appendEvent(game_.id, event.period, event.playerId, event.kind);
    // The log dropped the undone events from the new event's number on.
    events_.resize(static_cast<std::size_t>(stored.seq - 1));
    events_.push_back(stored);
    tally_ = tallyEvents(events_);
}

void LiveGame::record(std::optional<std::int32_t> playerId, EventKind kind) {
    // The 0 is a placeholder; append replaces it with the number the log gives.
    append({0, tally_.period, playerId, kind, false});
}

// A player with no events yet, or with statistics but no mark, counts as unmarked, so the first
// toggle records Played. The toggle adds an event rather than changing an old one, which lets undo
// take it back.
void LiveGame::togglePlayed(std::int32_t playerId) {
    const auto player = tally_.players.find(playerId);
    const bool played = player != tally_.players.end() && player->second.played;
    record(playerId, played ? EventKind::NotPlayed : EventKind::Played);
}

void LiveGame::nextPeriod() {
    append({0, tally_.period + 1, std::nullopt, EventKind::Period, false});
}

// The event is flagged, not removed, so that redo can bring it back until a new event is appended.
bool LiveGame::undo() {
    const std::optional<std::int32_t> seq = undoTarget(events_);
    if (!seq) return false;
    log_->setEventUndone(game_.id, *seq, true);
    events_[static_cast<std::size_t>(*seq - 1)].undone = true;
    tally_ = tallyEvents(events_);
    return true;
}

bool LiveGame::redo() {
    const std::optional<std::int32_t> seq = redoTarget(events_);
    if (!seq) return false;
    log_->setEventUndone(game_.id, *seq, false);
    events_[static_cast<std::size_t>(*seq - 1)].undone = false;
    tally_ = tallyEvents(events_);
    return true;
}

// Everything from reading the totals to writing them happens under one exclusive open, so no other
// holder of that lock can change them in between. The returns with false come with a reason and
// leave the game's events in memory.
LiveEndResult LiveGame::end() {
    DataFile file(directory_);
    file.open(DataFile::Access::ReadWrite);
    if (file.status() != file_status::Ok) {
        if (file.status() == file_status::AlreadyOpen) {
            return {false, std::string(fileErrorMessage(file_status::AlreadyOpen))};
        }
        return {false, dataFileOpenProblem(file)};
    }
    // The path must still name the file that was opened; otherwise the totals would be worked out
    // from a file no longer in place.
    if (!file.isSameFile(file.path())) return {false, std::string(fileErrorMessage(6))};
    GameLog& log = *log_;
    try {
        // Must come before the content is read, because completing a change can alter the totals
        // this game is added to.
        completePendingChanges(file, log);
        std::string content;
        if (const int error = readWholeFile(file.descriptor(), content)) {
            return {false, fileProblem(error)};
        }
        const std::vector<GameLine> lines = endLines(tally_);
        std::string problem;
        // The new content is worked out in full before the backup or the change, so lines that
        // cannot be added are refused with nothing of this game written.
        const std::optional<std::string> newContent = totalsWithLines(content, lines, problem);
        if (!newContent) return {false, problem};
        // Taken before changeTotals, so the pair holds the state without this game.
        backUpPair(file, log);
        LogChange change;
        change.kind = LogChange::Kind::EndLiveGame;
        change.gameId = game_.id;
        change.lines = lines;
        change.game.opponentScore = tally_.opponentPoints;
        changeTotals(file, log, *newContent, change);
    } catch (const GameLogError& error) {
        return {false, error.what()};
    }
    GameSummary summary;
    // Asked of the log again because game_ still holds the live state and no final score; the old
    // copy serves only if the log returns nothing.
    summary.game = log.game(game_.id).value_or(game_);
    summary.teamPoints = tally_.teamPoints;
    summary.players = static_cast<std::int32_t>(endLines(tally_).size());
    return {true, gameDoneLine(summary)};
}

// The data file is not opened: a live game's counts are not in the totals, so there is nothing to
// subtract.
LiveEndResult LiveGame::discard() {
    try {
        log_->deleteGame(game_.id);
    } catch (const GameLogError& error) {
        return {false, error.what()};
    }
    return {true, "live game discarded: " + liveGameText(game_)};
}

}  // namespace bsk
