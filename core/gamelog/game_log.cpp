/*
 * Stores games, their player lines and live events in an SQLite database and answers queries on
 * them. Writes go through writable(), which makes the file and its schema at the first one; until
 * then the queries give empty answers. A game enters as adding or live, is moved on by updates
 * that name the state it must be in, and is settled by setState() or deleteGame(). The filtered
 * queries take applied games alone, so a change still pending is not counted. Split queries put
 * the games in date order and walk them from the latest back, under one snapshot, so that a limit
 * of last games can end the walk early.
 */
#include "core/gamelog/game_log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace bsk {

namespace {

// The words in the CHECK lists are the stored forms of the enums, so a new enum name needs its
// word here too. Deleting a game takes its lines and events along through the cascades, which act
// only on a connection with foreign_keys on. AUTOINCREMENT keeps the number of a deleted game from
// being given out again. user_version is set in the same script, so that the constructor knows a
// finished schema by it.
constexpr const char* kSchema = R"sql(
CREATE TABLE games (
    game_id INTEGER PRIMARY KEY AUTOINCREMENT,
    date TEXT NOT NULL CHECK (date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    team TEXT NOT NULL,
    opponent TEXT NOT NULL,
    site TEXT CHECK (site IN ('home', 'away', 'neutral')),
    opponent_score INTEGER CHECK (opponent_score >= 0),
    kind TEXT NOT NULL DEFAULT 'regular' CHECK (kind IN ('regular', 'playoff', 'exhibition')),
    source TEXT NOT NULL,
    state TEXT NOT NULL CHECK (state IN ('applied', 'adding', 'removing', 'live')),
    digest TEXT,
    created_at TEXT NOT NULL
);
CREATE TABLE lines (
    game_id INTEGER NOT NULL REFERENCES games (game_id) ON DELETE CASCADE,
    player_id INTEGER NOT NULL CHECK (player_id >= 1),
    games INTEGER NOT NULL CHECK (games >= 0),
    ftm INTEGER NOT NULL CHECK (ftm >= 0),
    fta INTEGER NOT NULL CHECK (fta >= 0),
    fg2m INTEGER NOT NULL CHECK (fg2m >= 0),
    fg2a INTEGER NOT NULL CHECK (fg2a >= 0),
    fg3m INTEGER NOT NULL CHECK (fg3m >= 0),
    fg3a INTEGER NOT NULL CHECK (fg3a >= 0),
    oreb INTEGER NOT NULL CHECK (oreb >= 0),
    dreb INTEGER NOT NULL CHECK (dreb >= 0),
    ast INTEGER NOT NULL CHECK (ast >= 0),
    stl INTEGER NOT NULL CHECK (stl >= 0),
    blk INTEGER NOT NULL CHECK (blk >= 0),
    pf INTEGER NOT NULL CHECK (pf >= 0),
    tov INTEGER NOT NULL CHECK (tov >= 0),
    CHECK (ftm <= fta AND fg2m <= fg2a AND fg3m <= fg3a),
    PRIMARY KEY (game_id, player_id)
);
CREATE INDEX lines_by_player ON lines (player_id);
CREATE TABLE events (
    game_id INTEGER NOT NULL REFERENCES games (game_id) ON DELETE CASCADE,
    seq INTEGER NOT NULL CHECK (seq >= 1),
    period INTEGER NOT NULL CHECK (period >= 1),
    player_id INTEGER,
    kind TEXT NOT NULL CHECK (kind IN ('ft_made', 'ft_missed', 'fg2_made', 'fg2_missed',
        'fg3_made', 'fg3_missed', 'oreb', 'dreb', 'ast', 'stl', 'blk', 'pf', 'tov', 'played',
        'not_played', 'opp_1', 'opp_2', 'opp_3', 'period')),
    undone INTEGER NOT NULL DEFAULT 0 CHECK (undone IN (0, 1)),
    PRIMARY KEY (game_id, seq)
);
PRAGMA user_version = 1;
)sql";

// gameAt() reads these by position, so a change of order or number must be made there and in
// kGameColumnCount as well.
constexpr std::string_view kGameColumns =
    "g.game_id, g.date, g.team, g.opponent, g.site, g.opponent_score, g.kind, g.source, "
    "g.state, g.digest, g.created_at";
// Also the place of the first line column where a query selects a game and then a line, as
// playerLines() does.
constexpr int kGameColumnCount = 11;
// After player_id the order has to be that of kCountFields, since lineAt() walks that table and
// the columns side by side.
constexpr std::string_view kLineColumns =
    "l.player_id, l.games, l.ftm, l.fta, l.fg2m, l.fg2a, l.fg3m, l.fg3a, l.oreb, l.dreb, l.ast, "
    "l.stl, l.blk, l.pf, l.tov";
constexpr int kLineColumnCount = 15;
// The applied games a filter takes, by parameters 1 to 6 (NULL: not filtered).
constexpr std::string_view kFilter =
    " g.state = 'applied' AND (?1 IS NULL OR rtrim(g.team, ' ') = rtrim(?1, ' '))"
    " AND (?2 IS NULL OR g.date >= ?2) AND (?3 IS NULL OR g.date <= ?3)"
    " AND (?4 IS NULL OR g.site = ?4) AND (?5 IS NULL OR g.kind = ?5)"
    " AND (?6 IS NULL OR rtrim(g.opponent, ' ') = rtrim(?6, ' ') COLLATE NOCASE) ";
// Joins constant pieces of query text. Values from a caller are bound as parameters and do not
// pass through here.
std::string sql(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

// Fills parameters 1 to 6 of kFilter; an unset field is bound as NULL, which makes its condition
// true. The bounds since and until are both included and compared as text, which is date order for
// YYYY-MM-DD. Team and opponent match without regard to trailing spaces, the opponent also without
// regard to ASCII case. A query with a parameter of its own numbers it from 7.
void bindFilter(SqliteStatement& statement, const GameFilter& filter) {
    auto optionalText = [](const std::optional<std::string>& text) {
        return text ? std::optional<std::string_view>(*text) : std::nullopt;
    };
    statement.bind(1, optionalText(filter.team))
        .bind(2, optionalText(filter.since))
        .bind(3, optionalText(filter.until))
        .bind(4,
              filter.site ? std::optional<std::string_view>(siteName(*filter.site)) : std::nullopt)
        .bind(5,
              filter.kind ? std::optional<std::string_view>(kindName(*filter.kind)) : std::nullopt)
        .bind(6, optionalText(filter.opponent));
}

// The time in UTC, so that stamps from machines in different time zones compare as text.
std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    // The text takes 20 characters and its end mark, as in 2001-02-03T04:05:06Z.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// True only when nothing has that name. lstat does not follow a link, so a dangling link counts as
// present, and so does a path that fails for another reason, such as a denied directory: the open
// that follows then reports the error instead of the log being taken for one not yet made.
bool isMissing(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

// A stored name read back: a name the program does not know is a damaged log.
template <typename Value>
Value storedValue(const SqliteConnection& db, std::optional<Value> value, std::string_view what,
                  std::int64_t gameId) {
    // The dereference below relies on fail() not returning.
    if (!value)
        db.fail("game " + std::to_string(gameId) + " holds an unknown " + std::string(what));
    return *value;
}

// Reads the row the statement stands on, whose first columns must be kGameColumns. Site and
// opponent score may be NULL in the schema and then stay unset; an unknown site, kind or state
// fails rather than being replaced by a default.
Game gameAt(const SqliteConnection& db, const SqliteStatement& row) {
    Game game;
    game.id = row.integer(0);
    game.date = row.text(1);
    game.team = row.text(2);
    game.opponent = row.text(3);
    if (!row.isNull(4)) game.site = storedValue(db, siteNamed(row.text(4)), "site", game.id);
    if (!row.isNull(5)) game.opponentScore = row.integer(5);
    game.kind = storedValue(db, kindNamed(row.text(6)), "kind", game.id);
    game.source = row.text(7);
    game.state = storedValue(db, stateNamed(row.text(8)), "state", game.id);
    game.digest = row.text(9);
    game.createdAt = row.text(10);
    return game;
}

// The parameter first is the column of player_id: 0 where the line stands alone, 1 after a game
// number, kGameColumnCount after a whole game.
GameLine lineAt(const SqliteStatement& row, int first) {
    GameLine line;
    line.playerId = static_cast<std::int32_t>(row.integer(first));
    int column = first + 1;
    for (const CountField& field : kCountFields) line.*field.count = row.integer(column++);
    return line;
}

// A line's points from its columns first (ftm), first + 1 (fg2m) and first + 2 (fg3m), summed
// as GameLine::points sums them.
void addPoints(GameSummary& game, const SqliteStatement& row, int first) {
    GameLine line;
    line.ftm = row.integer(first);
    line.fg2m = row.integer(first + 1);
    line.fg3m = row.integer(first + 2);
    game.teamPoints += line.points();
    ++game.players;
}

// Each game's team points and players from its lines. When the games are most of the log's,
// one pass over all the lines costs less than finding each game's lines (an index search and a
// row read a line); for a few games the search does.
void addGameSums(const SqliteConnection& db, std::span<GameSummary* const> games) {
    // Nothing to sum, so the count of games below is spared.
    if (games.empty()) return;
    // The full pass is taken from a quarter of the log's games up: of 100 games, 25 asked for give
    // 100 >= 100 and one pass, 24 give 96 and a search for each. The count takes in games of every
    // state, because their lines are read by the pass too.
    if (games.size() * 4 >=
        static_cast<std::size_t>(db.queryInteger("SELECT count(*) FROM games"))) {
        std::unordered_map<std::int64_t, GameSummary*> byId;
        byId.reserve(games.size());
        // A game may stand in the list once only, as emplace keeps the first pointer for a number
        // and a second entry would get no sums. Both callers meet this: a player has at most one
        // line in a game.
        for (GameSummary* game : games) byId.emplace(game->game.id, game);
        SqliteStatement lines = db.prepare("SELECT game_id, ftm, fg2m, fg3m FROM lines");
        while (lines.step()) {
            const auto game = byId.find(lines.integer(0));
            // The pass also meets lines of games that were not asked for, pending ones among them;
            // they are passed over.
            if (game != byId.end()) addPoints(*game->second, lines, 1);
        }
        return;
    }
    SqliteStatement lines = db.prepare("SELECT ftm, fg2m, fg3m FROM lines WHERE game_id = ?");
    for (GameSummary* game : games) {
        // SQLite refuses to bind a statement that has been stepped and not reset, so the reset
        // comes before the new number.
        lines.reset();
        lines.bind(1, game->game.id);
        while (lines.step()) addPoints(*game, lines, 0);
    }
}

// The rows go through summedLines() first, because the primary key takes one row for a player in a
// game. sameBoxScore() puts its rows through the same function, so that stored and given lines can
// be compared. The caller holds the transaction, so a row the schema refuses takes the game's own
// change back with it.
void insertLines(SqliteConnection& db, std::int64_t gameId, const std::vector<GameLine>& rows) {
    SqliteStatement insert = db.prepare(
        "INSERT INTO lines (game_id, player_id, games, ftm, fta, fg2m, fg2a, fg3m, fg3a, oreb,"
        " dreb, ast, stl, blk, pf, tov) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const GameLine& line : summedLines(rows)) {
        insert.bind(1, gameId).bind(2, std::int64_t{line.playerId});
        // Parameters 1 and 2 are the game and the player; the counts follow from 3 in the order of
        // kCountFields, which the column list above must keep.
        int index = 3;
        for (const CountField& field : kCountFields) insert.bind(index++, line.*field.count);
        insert.run();
        insert.reset();
    }
}

// Runs an UPDATE or DELETE that must change a row, else fails with what.
void changeOne(SqliteConnection& db, SqliteStatement statement, const std::string& what) {
    statement.run();
    // The callers name the game, and often the state it must be in, in the WHERE clause, so no
    // changed row means that the condition did not hold. SQLite counts a row set to the value it
    // already had as changed, so setting the same state again passes.
    if (db.changes() == 0) db.fail(what);
}

std::string gameText(std::int64_t id) {
    return "game " + std::to_string(id);
}

// Where a game goes in date order: its date's first 16 bytes as two numbers that order as the
// bytes do, the date's length, then its number (two longer dates are compared whole on a tie).
struct DateOrder {
    // Bytes 1 to 8 of the date, the first one highest; low holds bytes 9 to 16.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::size_t length = 0;
    std::int64_t id = 0;
    // The game's place in the unsorted list, by which it is moved and its whole date found.
    std::size_t index = 0;
};

// Packs the date so that comparing two integers orders as comparing the bytes does. For
// 2001-02-03, high holds the eight bytes 2001-02- and low holds 03 followed by six zero bytes.
DateOrder dateOrderOf(const Game& game, std::size_t index) {
    DateOrder order{.length = game.date.size(), .id = game.id, .index = index};
    for (std::size_t at = 0; at < 16; ++at) {
        const std::uint64_t byte =
            at < game.date.size() ? static_cast<unsigned char>(game.date[at]) : 0;
        std::uint64_t& half = at < 8 ? order.high : order.low;
        // Each byte pushes the earlier ones up, so the first ends highest. The cast to unsigned
        // char above keeps a byte over 127 from turning negative and spoiling the other bits.
        half = half << 8 | byte;
    }
    return order;
}

// The games by date, then by number, as ORDER BY g.date, g.game_id gives them.
void sortByDate(std::vector<GameSummary>& games) {
    // Small keys are sorted in place of the games, which hold several strings each and are then
    // moved just once.
    std::vector<DateOrder> order;
    order.reserve(games.size());
    for (std::size_t index = 0; index < games.size(); ++index) {
        order.push_back(dateOrderOf(games[index].game, index));
    }
    const auto before = [&games](const DateOrder& one, const DateOrder& other) {
        if (std::tie(one.high, one.low) != std::tie(other.high, other.low)) {
            return std::tie(one.high, one.low) < std::tie(other.high, other.low);
        }
        // Both dates go on past the packed bytes, which are equal here, so the rest has to decide.
        // A ten-character date, the form the schema's CHECK asks for, does not come this way.
        if (one.length > 16 && other.length > 16) {
            const int compared = games[one.index].game.date.compare(games[other.index].game.date);
            if (compared != 0) return compared < 0;
        }
        // Length comes before the number because of the zero padding: a date that ends and one
        // that goes on with zero bytes pack alike, and the shorter goes first. For equal dates the
        // length ties and the game number decides.
        return std::tie(one.length, one.id) < std::tie(other.length, other.id);
    };
    // Games logged in date order come in order already.
    if (std::is_sorted(order.begin(), order.end(), before)) return;
    // The sort need not be stable, since the game number leaves no two games equal.
    std::sort(order.begin(), order.end(), before);
    std::vector<GameSummary> sorted;
    sorted.reserve(games.size());
    // The comparison reads dates out of games, so nothing may be moved from it until the sort is
    // done.
    for (const DateOrder& each : order) sorted.push_back(std::move(games[each.index]));
    games = std::move(sorted);
}

// The end of a walk of the latest games with a number of last games: every player who has a
// line in the log has them all. The log's player IDs are walked in order by the lines_by_player
// index, one seek for each run of consecutive IDs of finished players, and what was found
// finished is not walked again (a player once finished stays so). A log holding a player ID
// that is not an integer a line keeps (only another program writes one) is answered instead by
// the count of its distinct IDs against the count of finished players.
class LastGamesEnd {
  public:
    // The query finds the lowest player ID above walked_, which starts at the lowest 64-bit number
    // so that the first seek takes in negative IDs as well.
    explicit LastGamesEnd(const SqliteConnection& db)
        : db_(&db), next_(db.prepare("SELECT min(player_id) FROM lines WHERE player_id > ?")) {}

    // finished(id): whether player id has all his lines; finishedCount: how many players have.
    template <typename Finished>
    bool reached(const Finished& finished, std::int64_t finishedCount) {
        // Moves walked_ forward over finished players until an unfinished one stops it (false) or
        // no higher ID is left (true). Because walked_ is kept between calls, a call after the
        // next game goes on at the player who stopped the last one.
        while (!distinct_) {
            next_.bind(1, walked_);
            // min() gives a row even when nothing matches, with NULL in it; that NULL is the end
            // of the log's IDs.
            const bool found = next_.step() && !next_.isNull(0);
            const bool whole = found && next_.isInteger(0);
            const std::int64_t id = whole ? next_.integer(0) : 0;
            // Reset before any return, so that the next call can bind again and no read stays
            // open.
            next_.reset();
            if (!found) return true;
            if (!whole || id < std::numeric_limits<std::int32_t>::min() ||
                id > std::numeric_limits<std::int32_t>::max()) {
                // Counted once and kept: the loop is not entered again, and later calls compare
                // counts only. The callers hold a snapshot, so the count cannot go out of date
                // during the walk.
                distinct_ = db_->queryInteger(
                    "SELECT count(*) FROM (SELECT DISTINCT player_id FROM lines)");
                break;
            }
            const auto player = static_cast<std::int32_t>(id);
            // walked_ stays below this player, so the next call finds him again.
            if (!finished(player)) return false;
            walked_ = player;
            // Steps through consecutive IDs in memory. With 4, 5, 6 and 9 finished, the seek finds
            // 4, this loop takes walked_ to 6, and the next seek goes straight to 9. The bound
            // keeps at + 1 from overflowing at the highest ID.
            for (std::int32_t at = player;
                 at < std::numeric_limits<std::int32_t>::max() && finished(at + 1); ++at) {
                walked_ = at + 1;
            }
        }
        return finishedCount == *distinct_;
    }

  private:
    const SqliteConnection* db_;
    SqliteStatement next_;
    // Every player ID up to here in the log is of a finished player.
    std::int64_t walked_ = std::numeric_limits<std::int64_t>::min();
    // Empty while the index walk serves; once set, reached() answers by comparing counts.
    std::optional<std::int64_t> distinct_;
};

// The applied games filter takes, in date order then by number (withTexts: whole; else their
// numbers and dates only).
std::vector<GameSummary> splitGames(const SqliteConnection& db, const GameFilter& filter,
                                    bool withTexts) {
    std::vector<GameSummary> summaries;
    // Put in order here: SQLite's sort of the rows costs more than the query.
    SqliteStatement games =
        db.prepare(sql({"SELECT ", withTexts ? kGameColumns : "g.game_id, g.date",
                        " FROM games g WHERE", kFilter}));
    bindFilter(games, filter);
    while (games.step()) {
        GameSummary& game = summaries.emplace_back();
        if (withTexts) {
            game.game = gameAt(db, games);
        } else {
            // Enough for a sum: the date puts the game in order and the number finds its lines.
            game.game.id = games.integer(0);
            game.game.date = games.text(1);
        }
    }
    sortByDate(summaries);
    return summaries;
}

// The split's lines of games (the split's games in order), in the snapshot the caller holds:
// each game's lines by its key, from the latest game back, with what they add up to, and
// take(player, place, line) for each line a player takes (player: the player's number, 0, 1, ...
// in the order the players were first read; place: the game's place in games). With lastGames a
// player's lines are taken until he has lastGames of them, and the walk ends when every player who
// has a line in the log has them all (LastGamesEnd): the latest games are read, not the whole log.
template <typename Take>
void walkSplit(const SqliteConnection& db, std::vector<GameSummary>& games,
               std::optional<std::int64_t> lastGames, const Take& take) {
    // A limit of zero or less takes no line. The games stay in the caller's list with nothing
    // added to them, and keep below can count on being at least 1.
    if (lastGames && *lastGames <= 0) return;
    // Without a limit, keep is a number no player reaches, so one loop serves both cases.
    const std::size_t keep =
        lastGames ? static_cast<std::size_t>(*lastGames) : std::numeric_limits<std::size_t>::max();
    std::optional<LastGamesEnd> end;
    if (lastGames) end.emplace(db);
    // From a player's ID to his number, which is also his place in taken.
    std::unordered_map<std::int32_t, std::size_t> playerAt;
    std::vector<std::size_t> taken;  // of each player
    std::int64_t finishedPlayers = 0;
    // Spares the question to the log: while a player already read still lacks lines, the walk
    // cannot be over, and LastGamesEnd is not asked.
    std::size_t unfinishedSeen = 0;  // players read who have fewer than keep lines
    const auto finished = [&](std::int32_t playerId) {
        // A player not read yet is not finished, so an ID in the log that the filter's games have
        // not shown keeps the walk going, to the first game if need be.
        const auto at = playerAt.find(playerId);
        return at != playerAt.end() && taken[at->second] == keep;
    };
    SqliteStatement lines =
        db.prepare(sql({"SELECT ", kLineColumns, " FROM lines l WHERE l.game_id = ?"}));
    // The test comes before the decrement: three games are walked as places 2, 1, 0, and an empty
    // list not at all, without the unsigned place passing below zero.
    for (std::size_t place = games.size(); place-- > 0;) {
        // Tested before a game is read, so the games earlier than this one get no points or
        // players added: under a limit, those sums hold for the walked games only.
        if (end && unfinishedSeen == 0 && end->reached(finished, finishedPlayers)) break;
        GameSummary& game = games[place];
        lines.bind(1, game.game.id);
        while (lines.step()) {
            const GameLine line = lineAt(lines, 0);
            // Counted for every line of the game, also for a player who has his number of lines,
            // so that a walked game's sums are those of the whole team.
            game.teamPoints += line.points();
            ++game.players;
            // The size of taken is the next free number; for a player already known try_emplace
            // changes nothing and gives his old one.
            const auto [at, added] = playerAt.try_emplace(line.playerId, taken.size());
            if (added) {
                taken.push_back(0);
                ++unfinishedSeen;
            }
            const std::size_t player = at->second;
            // As keep is at least 1, a player's first line passes here, which both callers rely on
            // to add him when his number equals the size of their list.
            if (taken[player] < keep) {
                take(player, place, line);
                // With a limit of 2, a player's latest line makes this 1 and the one before it 2,
                // which finishes him; lines from still earlier games are then counted for the team
                // but not taken.
                if (++taken[player] == keep) {
                    ++finishedPlayers;
                    --unfinishedSeen;
                }
            }
        }
        lines.reset();
    }
}

SplitLines readSplitLines(const SqliteConnection& db, const GameFilter& filter,
                          std::optional<std::int64_t> lastGames) {
    SplitLines split;
    // Held over both queries, so that a write by another connection between them cannot give games
    // of one state and lines of another.
    const SqliteSnapshot snapshot(db);
    split.games = splitGames(db, filter, true);
    // A player's first line read is taken: he is put in then.
    walkSplit(db, split.games, lastGames,
              [&split](std::size_t player, std::size_t place, const GameLine& line) {
                  // Numbers are given in the order of first reading, so a number equal to the size
                  // is a new player's. The vector must not be sorted until the walk is over.
                  if (player == split.players.size()) {
                      split.players.push_back({line.playerId, {}});
                  }
                  split.players[player].lines.emplace_back(place, line);
              });
    for (SplitLines::Player& player : split.players) {
        // The walk went from the latest game back; turned round, each player's lines are in date
        // order. The places stay true, as split.games itself is not moved.
        std::reverse(player.lines.begin(), player.lines.end());
    }
    std::sort(split.players.begin(), split.players.end(),
              [](const SplitLines::Player& one, const SplitLines::Player& other) {
                  return one.playerId < other.playerId;
              });
    return split;
}

// The lines splitLines gives, summed per player as they are read.
std::vector<GameLine> readSplitTotals(const SqliteConnection& db, const GameFilter& filter,
                                      std::optional<std::int64_t> lastGames) {
    // Keeps one running sum for a player instead of his lines, so its size does not grow with the
    // games. The result is the one totalsOf() gives for the same split.
    std::vector<GameLine> totals;
    const SqliteSnapshot snapshot(db);
    std::vector<GameSummary> games = splitGames(db, filter, false);
    // A player's first line read is taken: he is put in then.
    walkSplit(db, games, lastGames,
              [&totals](std::size_t player, std::size_t, const GameLine& line) {
                  if (player == totals.size()) totals.emplace_back().playerId = line.playerId;
                  addCounts(totals[player], line);
              });
    std::sort(totals.begin(), totals.end(), [](const GameLine& one, const GameLine& other) {
        return one.playerId < other.playerId;
    });
    return totals;
}

}  // namespace

// Replaces the last extension or adds one where there is none: LEAGUE.DAT and LEAGUE both give
// LEAGUE.DB in the same directory.
std::filesystem::path GameLog::pathFor(const std::filesystem::path& dataFile) {
    std::filesystem::path log = dataFile;
    log.replace_extension(".DB");
    return log;
}

GameLog::GameLog(std::filesystem::path path, Access access, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)),
      access_(access),
      busyTimeoutMs_(static_cast<int>(busyTimeout.count())) {
    // A log that does not exist is not an error: db_ stays empty, queries answer with nothing, and
    // the first write makes the file.
    if (isMissing(path_)) return;
    db_.emplace(path_,
                access_ == Access::ReadOnly ? SqliteConnection::Mode::ReadOnly
                                            : SqliteConnection::Mode::ReadWrite,
                busyTimeoutMs_);
    SqliteConnection& db = *db_;
    // Foreign keys act on changes only: a connection that reads has no use for them.
    if (access_ == Access::ReadWrite) db.execute("PRAGMA foreign_keys = ON");
    const std::int64_t version = db.queryInteger("PRAGMA user_version");
    // Three cases: the known version is a log ready for use; version 0 with no tables is an empty
    // database, which gets its schema at the first write; anything else is refused before a
    // setting or a table of it is changed.
    if (version == kGameLogSchemaVersion) {
        hasSchema_ = true;
    } else if (version != 0 || db.queryInteger("SELECT count(*) FROM sqlite_master") != 0) {
        db.fail("schema version " + std::to_string(version) + ", not " +
                std::to_string(kGameLogSchemaVersion) + " (not a game log of this program)");
    }
    if (access_ == Access::ReadWrite) {
        SqliteStatement mode = db.prepare("PRAGMA journal_mode = WAL");
        if (!mode.step() || mode.text(0) != "wal") db.fail("cannot be put in WAL mode");
        // In WAL mode FULL syncs the log at every commit. changeTotals() needs this: the pending
        // record must be on the disk before the new data file is renamed into place.
        db.execute("PRAGMA synchronous = FULL");
    }
}

void GameLog::requireWritable() const {
    if (access_ != Access::ReadWrite) {
        throw GameLogError(path_.filename().string() + ": opened for reading only");
    }
}

// The way to the database for the methods that change games, lines or events. It refuses a log
// opened for reading, and makes the file and the schema where they are still lacking.
SqliteConnection& GameLog::writable() {
    requireWritable();
    if (!db_) {
        db_.emplace(path_, SqliteConnection::Mode::Create, busyTimeoutMs_);
        // These settings must come before the transaction below: SQLite ignores a change of
        // foreign_keys inside one and cannot go to WAL there.
        db_->execute("PRAGMA foreign_keys = ON");
        SqliteStatement mode = db_->prepare("PRAGMA journal_mode = WAL");
        if (!mode.step() || mode.text(0) != "wal") db_->fail("cannot be put in WAL mode");
        db_->execute("PRAGMA synchronous = FULL");
    }
    if (!hasSchema_) {
        SqliteTransaction transaction(*db_);
        // Another program may have made the schema since the open.
        if (db_->queryInteger("PRAGMA user_version") != kGameLogSchemaVersion) {
            db_->execute(kSchema);
        }
        // Tables and version number arrive together. A stop before this leaves version 0 and no
        // tables, which the next open takes as an empty log; hasSchema_ is set afterwards, so a
        // failed attempt is made again.
        transaction.commit();
        hasSchema_ = true;
    }
    return *db_;
}

// The game goes in as adding and stays out of the filtered queries until setState() makes it
// applied. The digest is that of the data file about to be put in place, by which a stopped change
// is later finished or undone.
std::int64_t GameLog::addGame(const Game& game, const std::vector<GameLine>& lines,
                              std::string_view digest) {
    return insertGame(game, lines, GameState::Adding, digest);
}

// A live game has no lines and no digest yet; endLiveGame() brings both.
std::int64_t GameLog::startLiveGame(const Game& game) {
    return insertGame(game, std::vector<GameLine>{}, GameState::Live, std::nullopt);
}

// The number, state and digest inside game are not used: the log gives the number, and the other
// two come as parameters. Game and lines are committed together, so a game is not left with part
// of its lines.
std::int64_t GameLog::insertGame(const Game& game, const std::vector<GameLine>& lines,
                                 GameState state, std::optional<std::string_view> digest) {
    SqliteConnection& db = writable();
    SqliteTransaction transaction(db);
    SqliteStatement insert = db.prepare(
        "INSERT INTO games (date, team, opponent, site, opponent_score, kind, source, state,"
        " digest, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, game.date)
        .bind(2, game.team)
        .bind(3, game.opponent)
        .bind(4, game.site ? std::optional<std::string_view>(siteName(*game.site)) : std::nullopt)
        .bind(5, game.opponentScore)
        .bind(6, kindName(game.kind))
        .bind(7, game.source)
        .bind(8, stateName(state))
        .bind(9, digest)
        .bind(10, game.createdAt.empty() ? utcNow() : game.createdAt);
    insert.run();
    // Read before the lines go in, since inserting them would replace the last row number.
    const std::int64_t id = db.lastInsertId();
    insertLines(db, id, lines);
    transaction.commit();
    return id;
}

void GameLog::endLiveGame(std::int64_t id, const std::vector<GameLine>& lines,
                          std::string_view digest, std::optional<std::int64_t> opponentScore) {
    SqliteConnection& db = writable();
    SqliteTransaction transaction(db);
    // The update comes first because it also tests that the game is live; when it fails, no line
    // has been written and the transaction is not committed.
    SqliteStatement update = db.prepare(
        "UPDATE games SET state = 'adding', digest = ?, opponent_score = ?"
        " WHERE game_id = ? AND state = 'live'");
    update.bind(1, digest).bind(2, opponentScore).bind(3, id);
    changeOne(db, std::move(update), gameText(id) + " is not live");
    insertLines(db, id, lines);
    transaction.commit();
}

// The lines stay in place, so a removal can be undone by setting the state back to applied. Until
// it is settled, the filtered queries already leave the game out.
void GameLog::markRemoving(std::int64_t id, std::string_view digest) {
    SqliteConnection& db = writable();
    SqliteStatement update = db.prepare(
        "UPDATE games SET state = 'removing', digest = ? WHERE game_id = ? AND state = 'applied'");
    update.bind(1, digest).bind(2, id);
    changeOne(db, std::move(update), gameText(id) + " is not an applied game");
}

// Does not look at the state the game is in, so the caller must know that the step is right. The
// digest stays as it was.
void GameLog::setState(std::int64_t id, GameState state) {
    SqliteConnection& db = writable();
    SqliteStatement update = db.prepare("UPDATE games SET state = ? WHERE game_id = ?");
    update.bind(1, stateName(state)).bind(2, id);
    changeOne(db, std::move(update), "no " + gameText(id));
}

void GameLog::setSyncedCommits(bool synced) {
    // With NORMAL in WAL mode a commit is not synced: a power failure may lose the last ones but
    // does not damage the database. The setting holds for this connection until changed, and
    // SQLite refuses to change it inside a transaction.
    writable().execute(synced ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
}

// The reverse of endLiveGame(): state, digest, opponent score and lines go back together. The
// events were not touched by the end, so the game can go on from them.
void GameLog::returnToLive(std::int64_t id) {
    SqliteConnection& db = writable();
    SqliteTransaction transaction(db);
    SqliteStatement update = db.prepare(
        "UPDATE games SET state = 'live', digest = NULL, opponent_score = NULL"
        " WHERE game_id = ? AND state = 'adding'");
    update.bind(1, id);
    changeOne(db, std::move(update), gameText(id) + " is not an end under way");
    // Left behind, these lines would collide with the primary key when the game is ended again.
    db.prepare("DELETE FROM lines WHERE game_id = ?").bind(1, id).run();
    transaction.commit();
}

// Takes the game in whatever state it is; its lines and events go with it by the cascades of the
// schema.
void GameLog::deleteGame(std::int64_t id) {
    SqliteConnection& db = writable();
    SqliteStatement remove = db.prepare("DELETE FROM games WHERE game_id = ?");
    remove.bind(1, id);
    changeOne(db, std::move(remove), "no " + gameText(id));
}

std::int32_t GameLog::appendEvent(std::int64_t gameId, std::int32_t period,
                                  std::optional<std::int32_t> playerId, EventKind kind) {
    SqliteConnection& db = writable();
    SqliteTransaction transaction(db);
    // A new event ends what can be redone: the undone events after the last one that counts
    // go, and the new event takes the first of their numbers, so that the undone events left
    // are always the ones a redo can put back.
    SqliteStatement next = db.prepare(
        "SELECT (SELECT coalesce(max(seq), 0) + 1 FROM events WHERE game_id = ?1 AND undone = 0)"
        " FROM games WHERE game_id = ?1 AND state = 'live'");
    next.bind(1, gameId);
    // The outer SELECT gives a row only for a live game, so no row means the game is ended or
    // unknown, and one without events still gets 1.
    if (!next.step()) db.fail(gameText(gameId) + " is not live");
    const auto seq = static_cast<std::int32_t>(next.integer(0));
    // With events 1 to 4 of which 3 and 4 are undone, seq is 3: both are deleted and the new event
    // becomes 3. Without the delete first, the insert would break the primary key.
    db.prepare("DELETE FROM events WHERE game_id = ? AND seq >= ?")
        .bind(1, gameId)
        .bind(2, std::int64_t{seq})
        .run();
    db.prepare("INSERT INTO events (game_id, seq, period, player_id, kind) VALUES (?, ?, ?, ?, ?)")
        .bind(1, gameId)
        .bind(2, std::int64_t{seq})
        .bind(3, std::int64_t{period})
        .bind(4, playerId ? std::optional<std::int64_t>(*playerId) : std::nullopt)
        .bind(5, eventKindName(kind))
        .run();
    transaction.commit();
    return seq;
}

// Marks one event by its number and leaves the order of undoing to the caller. appendEvent() drops
// undone events after the last one that counts, so one undone in the middle stays in the list as
// undone.
void GameLog::setEventUndone(std::int64_t gameId, std::int32_t seq, bool undone) {
    SqliteConnection& db = writable();
    SqliteStatement update =
        db.prepare("UPDATE events SET undone = ? WHERE game_id = ? AND seq = ?");
    update.bind(1, std::int64_t{undone ? 1 : 0}).bind(2, gameId).bind(3, std::int64_t{seq});
    changeOne(db, std::move(update), gameText(gameId) + " has no event " + std::to_string(seq));
}

std::optional<Game> GameLog::game(std::int64_t id) const {
    if (!hasSchema_) return std::nullopt;
    SqliteStatement query =
        db_->prepare(sql({"SELECT ", kGameColumns, " FROM games g WHERE g.game_id = ?"}));
    query.bind(1, id);
    if (!query.step()) return std::nullopt;
    return gameAt(*db_, query);
}

// Returned as a finished list, so the caller can settle the games one by one without a read still
// running on the table it changes.
std::vector<Game> GameLog::pendingGames() const {
    std::vector<Game> games;
    if (!hasSchema_) return games;
    SqliteStatement query = db_->prepare(sql({"SELECT ", kGameColumns,
                                              " FROM games g WHERE g.state IN ('adding', "
                                              "'removing') ORDER BY g.game_id"}));
    while (query.step()) games.push_back(gameAt(*db_, query));
    return games;
}

// Should several games be live, the one with the lowest number is given.
std::optional<Game> GameLog::liveGame() const {
    if (!hasSchema_) return std::nullopt;
    SqliteStatement query = db_->prepare(
        sql({"SELECT ", kGameColumns, " FROM games g WHERE g.state = 'live' ORDER BY g.game_id"}));
    if (!query.step()) return std::nullopt;
    return gameAt(*db_, query);
}

std::vector<GameSummary> GameLog::appliedGames(const GameFilter& filter) const {
    std::vector<GameSummary> games;
    if (!hasSchema_) return games;
    const SqliteSnapshot snapshot(*db_);  // the games and their lines of one state
    SqliteStatement query = db_->prepare(sql(
        {"SELECT ", kGameColumns, " FROM games g WHERE", kFilter, "ORDER BY g.date, g.game_id"}));
    bindFilter(query, filter);
    while (query.step()) games.push_back({gameAt(*db_, query)});
    // The pointers are taken after the list is full; taken while it grew, they would be left
    // dangling when it moved its elements.
    std::vector<GameSummary*> summaries;
    summaries.reserve(games.size());
    for (GameSummary& game : games) summaries.push_back(&game);
    addGameSums(*db_, summaries);
    return games;
}

std::vector<GameLine> GameLog::lines(std::int64_t gameId) const {
    std::vector<GameLine> lines;
    if (!hasSchema_) return lines;
    SqliteStatement query = db_->prepare(
        sql({"SELECT ", kLineColumns, " FROM lines l WHERE l.game_id = ? ORDER BY l.player_id"}));
    query.bind(1, gameId);
    while (query.step()) lines.push_back(lineAt(query, 0));
    return lines;
}

// One entry for each applied game the filter takes in which the player has a line, in date order.
// The game's points and player count are those of the whole team, not his alone.
std::vector<PlayerGameLine> GameLog::playerLines(std::int32_t playerId,
                                                 const GameFilter& filter) const {
    std::vector<PlayerGameLine> lines;
    if (!hasSchema_) return lines;
    const SqliteSnapshot snapshot(*db_);  // the games and their lines of one state
    SqliteStatement query = db_->prepare(
        sql({"SELECT ", kGameColumns, ", ", kLineColumns,
             " FROM games g JOIN lines l ON l.game_id = g.game_id AND l.player_id = ?7 WHERE",
             kFilter, "ORDER BY g.date, g.game_id"}));
    bindFilter(query, filter);
    // Follows the six parameters of the filter.
    query.bind(7, std::int64_t{playerId});
    while (query.step()) {
        // The row holds the game in columns 0 to 10 and the line from 11.
        lines.push_back({{gameAt(*db_, query)}, lineAt(query, kGameColumnCount)});
    }
    std::vector<GameSummary*> games;
    games.reserve(lines.size());
    for (PlayerGameLine& line : lines) games.push_back(&line.game);
    addGameSums(*db_, games);
    return lines;
}

// One sum for a player, in the order of split.players. The place of the game beside each line
// plays no part in it.
std::vector<GameLine> totalsOf(const SplitLines& split) {
    std::vector<GameLine> totals;
    totals.reserve(split.players.size());
    for (const SplitLines::Player& player : split.players) {
        GameLine& sum = totals.emplace_back();
        sum.playerId = player.playerId;
        for (const auto& [game, line] : player.lines) addCounts(sum, line);
    }
    return totals;
}

std::vector<GameLine> GameLog::splitTotals(const GameFilter& filter,
                                           std::optional<std::int64_t> lastGames) const {
    if (!hasSchema_) return {};
    return readSplitTotals(*db_, filter, lastGames);
}

SplitLines GameLog::splitLines(const GameFilter& filter,
                               std::optional<std::int64_t> lastGames) const {
    if (!hasSchema_) return {};
    return readSplitLines(*db_, filter, lastGames);
}

// Finds an applied game of that date whose lines equal the given ones, the lowest number first.
// Teams, opponent and score are not compared, so the same lines under another team name are found
// too.
std::optional<Game> GameLog::sameBoxScore(std::string_view date,
                                          const std::vector<GameLine>& rows) const {
    if (!hasSchema_) return std::nullopt;
    const std::vector<GameLine> wanted = summedLines(rows);
    SqliteStatement query = db_->prepare(sql(
        {"SELECT ", kGameColumns,
         " FROM games g WHERE g.state = 'applied' AND g.date = ? AND"
         " (SELECT count(*) FROM lines t WHERE t.game_id = g.game_id) = ? ORDER BY g.game_id"}));
    // The number of lines is compared in the query, so lines are read just for games that can
    // still match.
    query.bind(1, date).bind(2, static_cast<std::int64_t>(wanted.size()));
    while (query.step()) {
        Game candidate = gameAt(*db_, query);
        // Compared place by place: lines() gives player order, so the summed rows have to be in
        // that order as well.
        if (lines(candidate.id) == wanted) return candidate;
    }
    return std::nullopt;
}

// Undone events are included, in number order, and it is for the caller to leave them out. An
// event stored without a player keeps playerId unset.
std::vector<GameEvent> GameLog::events(std::int64_t gameId) const {
    std::vector<GameEvent> events;
    if (!hasSchema_) return events;
    SqliteStatement query = db_->prepare(
        "SELECT seq, period, player_id, kind, undone FROM events WHERE game_id = ? ORDER BY seq");
    query.bind(1, gameId);
    while (query.step()) {
        GameEvent event;
        event.seq = static_cast<std::int32_t>(query.integer(0));
        event.period = static_cast<std::int32_t>(query.integer(1));
        if (!query.isNull(2)) event.playerId = static_cast<std::int32_t>(query.integer(2));
        event.kind = storedValue(*db_, eventKindNamed(query.text(3)), "event kind", gameId);
        event.undone = query.integer(4) != 0;
        events.push_back(event);
    }
    return events;
}

// The number the next insert would get, without reserving it: another insert in between takes it.
// sqlite_sequence remembers the highest number used, so with game 5 of 5 deleted the answer is
// still 6, where the highest game left would give 5.
std::int64_t GameLog::nextGameId() const {
    if (!hasSchema_) return 1;
    return db_->queryInteger(
               "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'games'), 0),"
               " coalesce((SELECT max(game_id) FROM games), 0))") +
           1;
}

std::vector<std::string> GameLog::integrityProblems() const {
    std::vector<std::string> problems;
    // Asks for the database, not the schema, so an existing file without tables is checked too.
    if (!db_) return problems;
    SqliteStatement integrity = db_->prepare("PRAGMA integrity_check");
    while (integrity.step()) {
        // A sound database gives the single row ok; other rows are each a problem.
        if (std::string text = integrity.text(0); text != "ok") problems.push_back(text);
    }
    // A separate check, since integrity_check does not look at foreign keys, and a connection with
    // foreign_keys off can leave rows without their game.
    SqliteStatement keys = db_->prepare("PRAGMA foreign_key_check");
    while (keys.step()) {
        problems.push_back("a row of " + keys.text(0) + " names game " +
                           std::to_string(keys.integer(1)) + ", which is not in the log");
    }
    return problems;
}

// Lines of games in every state, pending ones included, by game and then by player; a caller who
// wants applied games alone has to sort them out.
std::vector<std::pair<std::int64_t, GameLine>> GameLog::allLines() const {
    std::vector<std::pair<std::int64_t, GameLine>> lines;
    if (!hasSchema_) return lines;
    SqliteStatement query = db_->prepare(
        sql({"SELECT l.game_id, ", kLineColumns, " FROM lines l ORDER BY l.game_id, l.player_id"}));
    while (query.step()) lines.emplace_back(query.integer(0), lineAt(query, 1));
    return lines;
}

// Moves the write-ahead log into the main file and cuts it to zero length. The first column of the
// answer is 1 when another connection kept it from finishing, and false is returned then. Without
// a database there is nothing to move.
bool GameLog::checkpoint() {
    if (!db_) return true;
    SqliteStatement query = db_->prepare("PRAGMA wal_checkpoint(TRUNCATE)");
    return query.step() && query.integer(0) == 0;
}

void GameLog::copyInto(const std::filesystem::path& destination,
                       std::string_view pairDigest) const {
    if (!db_) throw GameLogError(path_.filename().string() + ": no log to copy");
    db_->copyInto(destination);
    // The copy is synced whole by its taker before it is renamed into place.
    SqliteConnection copy(destination, SqliteConnection::Mode::ReadWrite, busyTimeoutMs_);
    // With the journal off, no journal file is left beside the copy, but a failed write cannot be
    // rolled back either: a copy on which this method threw is not to be put in place.
    copy.execute("PRAGMA synchronous = OFF; PRAGMA journal_mode = OFF");
    SqliteTransaction transaction(copy);
    // The log may carry a mark of its own, when a restore put it back and the mark is not yet
    // cleared, so the old table goes first and the copy holds one digest.
    copy.execute(
        "DROP TABLE IF EXISTS backup_pair;"
        " CREATE TABLE backup_pair (data_digest TEXT NOT NULL)");
    copy.prepare("INSERT INTO backup_pair (data_digest) VALUES (?)").bind(1, pairDigest).run();
    transaction.commit();
}

// Gives a value for a backup copy, or for a log put back by a restore and not yet settled; an
// ordinary log has no such table. completePendingChanges() reads the data file on the strength of
// this even when no game is pending.
std::optional<std::string> GameLog::pairDigest() const {
    if (!db_ ||
        db_->queryInteger("SELECT count(*) FROM sqlite_master WHERE name = 'backup_pair'") == 0) {
        return std::nullopt;
    }
    SqliteStatement query = db_->prepare("SELECT data_digest FROM backup_pair");
    if (!query.step()) return std::nullopt;
    return query.text(0);
}

// Makes the log an ordinary one again; without a mark it changes nothing.
void GameLog::clearPairDigest() {
    writable().execute("DROP TABLE IF EXISTS backup_pair");
}

}  // namespace bsk
