/*
 * Exercises GameLog, the SQLite store of games, player lines and live events, through its public
 * calls and, with RawDatabase, through a second connection to the same file. Many tests follow a
 * game's states: addGame leaves it Adding, setState makes it Applied, markRemoving and deleteGame
 * take it out, while startLiveGame, appendEvent and endLiveGame lead a live one to Adding. Lists,
 * splits and the search for duplicates must see applied games and pass over pending ones. Further
 * tests cover how the file is made, its schema and the errors reported when it cannot be used.
 */
#include "core/gamelog/game_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "fault_tools.h"
#include "game_log_fixture.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

using test::gameOn;
using test::lineOf;
using test::RawDatabase;

constexpr std::string_view kDigest = "0123456789abcdef";

// A log holding one applied game of each given date, in that order.
std::int64_t addApplied(GameLog& log, const Game& game, const std::vector<GameLine>& lines) {
    // Adds one game and returns its number. addGame alone leaves the game in state Adding, which
    // the lists and sums pass over, so the second call is what makes it count.
    const std::int64_t id = log.addGame(game, lines, kDigest);
    log.setState(id, GameState::Applied);
    return id;
}

// The extension is replaced whatever its case, and the stem keeps its own, so bsktball.dat gives
// bsktball.DB and not BSKTBALL.DB.
TEST(GameLogPath, IsTheDataFilesStemAndDbBesideIt) {
    EXPECT_EQ(GameLog::pathFor("/d/BSKTBALL.DAT"), "/d/BSKTBALL.DB");
    EXPECT_EQ(GameLog::pathFor("/d/bsktball.dat"), "/d/bsktball.DB");
    EXPECT_EQ(GameLog::pathFor("season/Varsity.Dat"), "season/Varsity.DB");
}

TEST(GameLogOpen, AReadingJobNeverMakesTheFileAndSeesNoGames) {
    test::TempDir dir;
    // No file exists yet. Opening for reading has to succeed all the same and answer as an empty
    // log, so callers need no special case for a data file without one.
    const GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadOnly);
    EXPECT_FALSE(log.exists());
    EXPECT_TRUE(log.appliedGames().empty());
    EXPECT_TRUE(log.pendingGames().empty());
    EXPECT_FALSE(log.liveGame());
    EXPECT_FALSE(std::filesystem::exists(dir / "BSKTBALL.DB"));
}

TEST(GameLogOpen, AWritingJobMakesTheFileAtItsFirstChangeOnly) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    EXPECT_TRUE(log.appliedGames().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "BSKTBALL.DB"));
    log.addGame(gameOn("2026-12-19"), {lineOf(2, 1, 2, 3, 4)}, kDigest);
    EXPECT_TRUE(log.exists());
    EXPECT_TRUE(std::filesystem::exists(dir / "BSKTBALL.DB"));
}

TEST(GameLogOpen, ReadOnlyRefusesChanges) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadOnly);
    EXPECT_THROW(log.addGame(gameOn("2026-12-19"), {}, kDigest), GameLogError);
    EXPECT_FALSE(std::filesystem::exists(dir / "BSKTBALL.DB"));
}

TEST(GameLogSchema, HasTheVersionPragmasTablesAndConstraints) {
    test::TempDir dir;
    {
        GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        log.addGame(gameOn("2026-12-19"), {lineOf(2, 1, 2, 3, 4)}, kDigest);
    }
    RawDatabase raw(dir / "BSKTBALL.DB");
    EXPECT_EQ(raw.text("PRAGMA user_version"), "1");
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    for (const char* table : {"games", "lines", "events"}) {
        EXPECT_EQ(raw.text(std::string("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                       " AND name = '") +
                           table + "'"),
                  "1")
            << table;
    }
    EXPECT_EQ(raw.text("SELECT group_concat(name, ',') FROM pragma_table_info('games')"),
              "game_id,date,team,opponent,site,opponent_score,kind,source,state,digest,created_at");
    EXPECT_EQ(raw.text("SELECT group_concat(name, ',') FROM pragma_table_info('lines')"),
              "game_id,player_id,games,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast,stl,blk,pf,tov");
    EXPECT_EQ(raw.text("SELECT group_concat(name, ',') FROM pragma_table_info('events')"),
              "game_id,seq,period,player_id,kind,undone");
    EXPECT_NE(raw.text("SELECT sql FROM sqlite_master WHERE name = 'games'").find("AUTOINCREMENT"),
              std::string::npos);
    // pk is a column's place in the primary key, counted from 1, and 0 outside it. Game and player
    // together are the key, so a game can hold one line per player, and rows of the same player
    // must be summed before they are stored.
    EXPECT_EQ(raw.text("SELECT group_concat(name, ',') FROM pragma_table_info('lines') WHERE pk > 0"
                       " ORDER BY pk"),
              "game_id,player_id");
    EXPECT_EQ(
        raw.text("SELECT \"table\" || ':' || on_delete FROM pragma_foreign_key_list('lines')"),
        "games:CASCADE");
    EXPECT_EQ(
        raw.text("SELECT \"table\" || ':' || on_delete FROM pragma_foreign_key_list('events')"),
        "games:CASCADE");
    // gameOn sets no createdAt, so the log stamps the game itself. The form is ten characters of
    // date, T, eight of time and Z: 20 in all, as in 2026-12-19T20:15:00Z.
    const std::string created = raw.text("SELECT created_at FROM games");
    EXPECT_EQ(created.size(), 20u) << created;
    EXPECT_EQ(created[10], 'T');
    EXPECT_EQ(created.back(), 'Z');
    // What the checks refuse, as another program would write it.
    raw.execute("PRAGMA foreign_keys = ON");
    for (const char* refused : {
             "INSERT INTO games (date, team, opponent, site, kind, source, state, created_at)"
             " VALUES ('2026-12-19', '', '', 'moon', 'regular', 'x', 'applied', 'now')",
             "INSERT INTO games (date, team, opponent, kind, source, state, created_at)"
             " VALUES ('2026-12-19', '', '', 'friendly', 'x', 'applied', 'now')",
             "INSERT INTO games (date, team, opponent, kind, source, state, created_at)"
             " VALUES ('2026-12-19', '', '', 'regular', 'x', 'done', 'now')",
             "INSERT INTO games (date, team, opponent, kind, source, state, created_at)"
             " VALUES ('19.12.2026', '', '', 'regular', 'x', 'applied', 'now')",
             "UPDATE lines SET ftm = 3, fta = 2",
             "UPDATE lines SET tov = -1",
             "INSERT INTO lines (game_id, player_id, games, ftm, fta, fg2m, fg2a, fg3m, fg3a, oreb,"
             " dreb, ast, stl, blk, pf, tov) VALUES (99, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
             "0)",
             "INSERT INTO events (game_id, seq, period, kind) VALUES (1, 1, 1, 'dunk')",
         }) {
        EXPECT_THROW(raw.execute(refused), std::runtime_error) << refused;
    }
    // Deleted with its game.
    raw.execute("INSERT INTO events (game_id, seq, period, kind) VALUES (1, 1, 1, 'period')");
    raw.execute("DELETE FROM games");
    EXPECT_EQ(raw.text("SELECT count(*) FROM lines"), "0");
    EXPECT_EQ(raw.text("SELECT count(*) FROM events"), "0");
}

TEST(GameLogSchema, GameNumbersAreNeverGivenTwice) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    const std::int64_t first = log.addGame(gameOn("2026-12-19"), {}, kDigest);
    const std::int64_t second = log.addGame(gameOn("2026-12-20"), {}, kDigest);
    log.deleteGame(second);
    // In a new log the numbers are 1 and 2. With 2 deleted, a plain rowid would be given as 2
    // again; AUTOINCREMENT makes it 3, so an old number never points at a different game.
    EXPECT_EQ(log.addGame(gameOn("2026-12-21"), {}, kDigest), second + 1);
    EXPECT_EQ(second, first + 1);
}

// The first change makes the file; errors of the files it finds name the file and reason.
struct OpenErrorCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    GameLog::Access access;
    const char* reason;
};

TEST(GameLogErrors, AFileThatIsNoGameLogIsRefusedNamingItAndWhy) {
    const std::vector<OpenErrorCase> cases = {
        {"not SQLite",
         [](const std::filesystem::path& path) { std::ofstream(path) << std::string(4096, 'x'); },
         GameLog::Access::ReadOnly, "BSKTBALL.DB: not an SQLite database"},
        {"not SQLite, for writing",
         [](const std::filesystem::path& path) { std::ofstream(path) << std::string(4096, 'x'); },
         GameLog::Access::ReadWrite, "BSKTBALL.DB: not an SQLite database"},
        {"another schema version",
         [](const std::filesystem::path& path) {
             // The unnamed RawDatabase is destroyed at the end of the statement, so its connection
             // is closed before the log opens the file.
             RawDatabase(path).execute("CREATE TABLE games (x); PRAGMA user_version = 7");
         },
         GameLog::Access::ReadOnly, "BSKTBALL.DB: schema version 7, not 1"},
        {"someone else's database",
         [](const std::filesystem::path& path) {
             // Version 0 is what SQLite reports for a database that never set one. With a foreign
             // table in it the file is refused; with nothing in it, as in the next test, it is
             // taken as a new log.
             RawDatabase(path).execute("CREATE TABLE recipes (x)");
         },
         GameLog::Access::ReadWrite, "BSKTBALL.DB: schema version 0, not 1"},
    };
    for (const OpenErrorCase& errorCase : cases) {
        test::TempDir dir;
        errorCase.make(dir / "BSKTBALL.DB");
        try {
            GameLog log(dir / "BSKTBALL.DB", errorCase.access);
            ADD_FAILURE() << errorCase.name << ": opened";
        } catch (const GameLogError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(errorCase.reason, 0), 0u)
                << errorCase.name << ": " << error.what();
        }
    }
}

TEST(GameLogErrors, AnEmptyFileIsANewLog) {
    test::TempDir dir;
    std::ofstream(dir / "BSKTBALL.DB").flush();
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    EXPECT_TRUE(log.appliedGames().empty());
    log.addGame(gameOn("2026-12-19"), {}, kDigest);
    EXPECT_EQ(log.pendingGames().size(), 1u);
}

TEST(GameLogErrors, AReadOnlyLogIsRefusedForWriting) {
    test::TempDir dir;
    const std::filesystem::path place = dir / "place";
    std::filesystem::create_directory(place);
    {
        GameLog log(place / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        addApplied(log, gameOn("2026-12-19"), {lineOf(2, 1, 2, 3, 4)});
    }
    e2e::ReadOnlyPlace readOnly(place);
    ASSERT_TRUE(readOnly.done()) << readOnly.why();
    try {
        GameLog log(place / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        // The refusal may come from opening or from the first change; the test accepts both, as
        // long as the message names the file and says it is read-only.
        log.addGame(gameOn("2026-12-20"), {}, kDigest);
        ADD_FAILURE() << "written";
    } catch (const GameLogError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("BSKTBALL.DB: ", 0), 0u) << error.what();
        const std::string what = error.what();
        EXPECT_TRUE(what.find("read-only") != std::string::npos ||
                    what.find("Read-only") != std::string::npos)
            << what;
    }
}

TEST(GameLogErrors, ALogLockedByAnotherProgramIsRefusedAfterTheBusyTimeout) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite, std::chrono::milliseconds(200));
    log.addGame(gameOn("2026-12-19"), {}, kDigest);
    RawDatabase other(dir / "BSKTBALL.DB");
    // The open transaction holds the write lock, and its inserted row stays uncommitted, so no
    // other connection sees it and the ROLLBACK leaves nothing of it.
    other.execute(
        "BEGIN IMMEDIATE; INSERT INTO games (date, team, opponent, kind, source, state,"
        " created_at) VALUES ('2026-12-20', '', '', 'regular', 'x', 'live', 'now')");
    try {
        log.addGame(gameOn("2026-12-21"), {}, kDigest);
        ADD_FAILURE() << "written while locked";
    } catch (const GameLogError& error) {
        EXPECT_STREQ(error.what(), "BSKTBALL.DB: locked by another program");
    }
    // A reader is not blocked by the writer.
    EXPECT_EQ(log.pendingGames().size(), 1u);
    // With the lock gone the same log object writes again, so a refused change must not leave it
    // stuck in a transaction. The two pending games are the first and this one; the refused one
    // left no trace.
    other.execute("ROLLBACK");
    log.addGame(gameOn("2026-12-21"), {}, kDigest);
    EXPECT_EQ(log.pendingGames().size(), 2u);
}

TEST(GameLogErrors, AFullDiskIsNamed) {
    test::TempDir dir;
    e2e::SmallTmpfs disk(dir / "disk", 96 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.why();
    GameLog log(disk.path() / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    std::vector<GameLine> lines;
    for (std::int32_t id = 2; id < 2000; ++id) lines.push_back(lineOf(id, 1, 2, 3, 4));
    try {
        // IDs 2 to 1999 make 1998 lines a game, so 100 games would be 199800 rows, more than the
        // disk's 98304 bytes can hold at even one byte a row. The error is therefore certain to
        // come, at whichever game fills the disk.
        for (int game = 0; game < 100; ++game) log.addGame(gameOn("2026-12-19"), lines, kDigest);
        ADD_FAILURE() << "a full disk took every game";
    } catch (const GameLogError& error) {
        EXPECT_STREQ(error.what(), "BSKTBALL.DB: the disk is full");
    }
    // What was recorded before stays whole.
    for (const Game& game : log.pendingGames()) EXPECT_EQ(log.lines(game.id), lines);
}

TEST(GameLogGames, KeepTheirFactsLinesAndStates) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    Game game = gameOn("2026-12-19");
    game.kind = GameKind::Playoff;
    game.createdAt = "2026-12-19T20:15:00Z";
    // Rows of one player are summed into one line, games included.
    const std::int64_t id = log.addGame(
        game, {lineOf(5, 1, 2, 0, 1), lineOf(3, 2, 2, 1, 1), lineOf(5, 0, 1, 2, 2, 1, 3)}, kDigest);
    const std::optional<Game> stored = log.game(id);
    ASSERT_TRUE(stored);
    // What comes back is the game as given plus what the log adds: its number, the state Adding
    // and the digest. The createdAt set above is kept, not replaced by the time of writing.
    Game expected = game;
    expected.id = id;
    expected.state = GameState::Adding;
    expected.digest = kDigest;
    EXPECT_EQ(*stored, expected);
    // ID 5 has two rows: free throws 1 of 2 and 0 of 1 make 1 of 3, twos 0 of 1 and 2 of 2 make 2
    // of 3, threes 0 of 0 and 1 of 3 make 1 of 3. Games and the other counts are 1 + 1 = 2.
    GameLine summed = lineOf(5, 1, 3, 2, 3, 1, 3);
    summed.games = 2;
    summed.oreb = summed.dreb = summed.ast = summed.stl = summed.blk = summed.pf = summed.tov = 2;
    EXPECT_EQ(log.lines(id), (std::vector<GameLine>{lineOf(3, 2, 2, 1, 1), summed}));
    ASSERT_EQ(log.pendingGames().size(), 1u);
    EXPECT_TRUE(log.appliedGames().empty());  // pending games are not counted

    log.setState(id, GameState::Applied);
    EXPECT_TRUE(log.pendingGames().empty());
    ASSERT_EQ(log.appliedGames().size(), 1u);
    // The digest is replaced along with the state, since a removal leads to a different data file
    // content than the one the game was added with.
    log.markRemoving(id, "fedcba9876543210");
    EXPECT_EQ(log.game(id)->state, GameState::Removing);
    EXPECT_EQ(log.game(id)->digest, "fedcba9876543210");
    EXPECT_THROW(log.markRemoving(id, kDigest), GameLogError);  // not applied
    log.deleteGame(id);
    EXPECT_FALSE(log.game(id));
    EXPECT_TRUE(log.lines(id).empty());
    EXPECT_THROW(log.deleteGame(id), GameLogError);
    EXPECT_THROW(log.setState(id, GameState::Applied), GameLogError);
}

TEST(GameLogGames, UnknownFactsStayUnknown) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    Game game = gameOn("2026-12-20", "", "");
    game.site.reset();
    game.opponentScore.reset();
    const std::int64_t id = addApplied(log, game, {lineOf(2, 1, 1, 0, 0)});
    const std::vector<GameSummary> games = log.appliedGames();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].game.id, id);
    EXPECT_FALSE(games[0].game.site);
    EXPECT_FALSE(games[0].game.opponentScore);
    // One free throw gives the team 1 point, but with no opponent score there is nothing to
    // compare it with, so there is no result letter.
    EXPECT_FALSE(games[0].result());
    EXPECT_EQ(games[0].teamPoints, 1);
}

TEST(GameLogGames, AppliedInDateOrderThenByNumberWithPointsPlayersAndResult) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    Game late = gameOn("2026-12-20");
    late.opponentScore = 5;
    const std::int64_t lateId = addApplied(log, late, {lineOf(2, 1, 1, 2, 2)});  // 5 points: T
    Game early = gameOn("2026-12-01");
    early.opponentScore = 60;
    const std::int64_t earlyId =
        addApplied(log, early, {lineOf(2, 1, 1, 2, 2, 1, 1), lineOf(3, 0, 0, 1, 1)});  // 10: L
    // 30 twos are 60 points against gameOn's 54, a win. It shares its date with the first game
    // added, and its higher number puts it after that one.
    const std::int64_t sameDay = addApplied(log, gameOn("2026-12-20"), {lineOf(4, 0, 0, 30, 30)});
    log.addGame(gameOn("2026-12-02"), {}, kDigest);  // pending: not listed
    const std::vector<GameSummary> games = log.appliedGames();
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].game.id, earlyId);
    EXPECT_EQ(games[0].teamPoints, 10);
    EXPECT_EQ(games[0].players, 2);
    EXPECT_EQ(games[0].result(), 'L');
    EXPECT_EQ(games[1].game.id, lateId);
    EXPECT_EQ(games[1].result(), 'T');
    EXPECT_EQ(games[2].game.id, sameDay);
    EXPECT_EQ(games[2].result(), 'W');
}

TEST(GameLogGames, FiltersTakeTeamDatesSiteKindAndOpponent) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    Game a = gameOn("2026-12-01", "Lincoln Lions", "Eagles");
    Game b = gameOn("2026-12-10", "Owls", "Eagles");
    b.site = GameSite::Away;
    // The opponent filter must treat this as the same name as the first game's, though case and
    // trailing blanks differ.
    Game c = gameOn("2026-12-20", "LINCOLN LIONS  ", "Hawks");
    c.kind = GameKind::Playoff;
    c.site.reset();
    const std::int64_t ida = addApplied(log, a, {lineOf(2, 1, 1, 0, 0)});
    const std::int64_t idb = addApplied(log, b, {lineOf(2, 1, 1, 0, 0)});
    const std::int64_t idc = addApplied(log, c, {lineOf(3, 1, 1, 0, 0)});
    auto ids = [&log](const GameFilter& filter) {
        std::vector<std::int64_t> found;
        for (const GameSummary& game : log.appliedGames(filter)) found.push_back(game.game.id);
        return found;
    };
    using Ids = std::vector<std::int64_t>;
    EXPECT_EQ(ids({}), (Ids{ida, idb, idc}));
    // A team is matched without its trailing blanks but with case, so eagles finds nothing; an
    // opponent is matched without regard to either.
    EXPECT_EQ(ids({.team = "Eagles  "}), (Ids{ida, idb}));
    EXPECT_EQ(ids({.team = "eagles"}), Ids{});
    EXPECT_EQ(ids({.since = "2026-12-10"}), (Ids{idb, idc}));
    EXPECT_EQ(ids({.until = "2026-12-10"}), (Ids{ida, idb}));
    // Both ends of the date range are included, so a range of one day finds that day's game.
    EXPECT_EQ(ids({.since = "2026-12-10", .until = "2026-12-10"}), (Ids{idb}));
    EXPECT_EQ(ids({.site = GameSite::Away}), (Ids{idb}));
    EXPECT_EQ(ids({.site = GameSite::Neutral}), Ids{});
    EXPECT_EQ(ids({.kind = GameKind::Playoff}), (Ids{idc}));
    EXPECT_EQ(ids({.kind = GameKind::Regular}), (Ids{ida, idb}));
    EXPECT_EQ(ids({.opponent = "lincoln lions"}), (Ids{ida, idc}));
    EXPECT_EQ(ids({.opponent = "Lincoln"}), Ids{});
    EXPECT_EQ(ids({.until = "2026-12-15", .opponent = "LINCOLN LIONS "}), (Ids{ida}));
}

// A game's points and players are the sums of its lines whether most of the log's games are
// listed (one pass over every line) or a few (a search of each game's lines).
TEST(GameLogGames, PointsAndPlayersAreTheLinesSumsForManyGamesOrAFew) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    std::vector<std::int64_t> eagles;
    for (std::int64_t day = 1; day <= 8; ++day) {
        // day + 1 players: the first scores day free throws, the others 2 points each.
        std::vector<GameLine> lines{lineOf(2, day, day, 0, 0)};
        // IDs 3 to day + 2 are day more players. Day 3, for example, has IDs 2 to 5: 3 free throws
        // and three times 2 points, 9 points from 4 players.
        for (std::int32_t id = 3; id <= day + 2; ++id) lines.push_back(lineOf(id, 0, 0, 1, 1));
        eagles.push_back(addApplied(log, gameOn("2026-12-0" + std::to_string(day)), lines));
    }
    const std::int64_t owls = addApplied(log, gameOn("2026-12-09", "Hawks", "Owls"),
                                         {lineOf(20, 1, 1, 2, 3, 1, 1), lineOf(21, 0, 0, 0, 4)});
    const std::vector<GameSummary> all = log.appliedGames();
    ASSERT_EQ(all.size(), 9u);
    for (std::size_t day = 1; day <= 8; ++day) {
        EXPECT_EQ(all[day - 1].game.id, eagles[day - 1]);
        EXPECT_EQ(all[day - 1].teamPoints, static_cast<std::int64_t>(day + 2 * day)) << day;
        EXPECT_EQ(all[day - 1].players, static_cast<std::int32_t>(day + 1)) << day;
    }
    EXPECT_EQ(all[8].teamPoints, 8);
    EXPECT_EQ(all[8].players, 2);
    const std::vector<GameSummary> few = log.appliedGames({.team = "Owls"});
    ASSERT_EQ(few.size(), 1u);
    EXPECT_EQ(few[0].game.id, owls);
    EXPECT_EQ(few[0].teamPoints, 8);
    EXPECT_EQ(few[0].players, 2);
    // ID 9 plays once day + 2 reaches 9. The game totals that come with the lines are still the
    // whole team's: 7 + 14 = 21 points from 8 players on day 7, not the 2 points of ID 9.
    const std::vector<PlayerGameLine> lines = log.playerLines(9);  // in days 7 and 8 only
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].game.teamPoints, 7 + 14);
    EXPECT_EQ(lines[0].game.players, 8);
    EXPECT_EQ(lines[1].game.teamPoints, 8 + 16);
    EXPECT_EQ(lines[1].game.players, 9);
}

TEST(GameLogLines, APlayersLinesCarryTheirGamesInDateOrder) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    // The later game is added first, so coming out in date order cannot be an accident of the
    // numbers.
    const std::int64_t later = addApplied(log, gameOn("2026-12-20", "Owls"),
                                          {lineOf(2, 2, 2, 1, 1), lineOf(3, 0, 0, 5, 5)});
    const std::int64_t earlier = addApplied(log, gameOn("2026-12-01"), {lineOf(2, 1, 1, 0, 0)});
    addApplied(log, gameOn("2026-12-05"), {lineOf(3, 1, 1, 0, 0)});
    const std::vector<PlayerGameLine> lines = log.playerLines(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].game.game.id, earlier);
    EXPECT_EQ(lines[0].line, lineOf(2, 1, 1, 0, 0));
    EXPECT_EQ(lines[1].game.game.id, later);
    EXPECT_EQ(lines[1].game.game.opponent, "Owls");
    EXPECT_EQ(lines[1].game.teamPoints, 14);
    EXPECT_EQ(lines[1].game.result(), 'L');
    EXPECT_EQ(lines[1].line.points(), 4);
    EXPECT_EQ(log.playerLines(2, {.opponent = "owls"}).size(), 1u);
    EXPECT_TRUE(log.playerLines(9).empty());
}

TEST(GameLogSplits, SumEachPlayersLinesOfTheChosenGamesAndTheLastN) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    addApplied(log, gameOn("2026-12-01"), {lineOf(2, 1, 1, 0, 0), lineOf(3, 1, 2, 0, 0)});
    addApplied(log, gameOn("2026-12-10", "Owls"), {lineOf(2, 2, 2, 0, 0)});
    addApplied(log, gameOn("2026-12-20"), {lineOf(2, 4, 4, 0, 0)});
    log.addGame(gameOn("2026-12-21"), {lineOf(2, 8, 8, 0, 0)}, kDigest);  // pending
    auto ftmOf = [](const std::vector<GameLine>& totals) {
        std::vector<std::pair<std::int32_t, std::int64_t>> pairs;
        for (const GameLine& line : totals) pairs.emplace_back(line.playerId, line.ftm);
        return pairs;
    };
    using Pairs = std::vector<std::pair<std::int32_t, std::int64_t>>;
    EXPECT_EQ(ftmOf(log.splitTotals()), (Pairs{{2, 7}, {3, 1}}));
    EXPECT_EQ(log.splitTotals()[0].games, 3);
    // The last two are counted per player: ID 2 gets 2 + 4 = 6, and ID 3 keeps the line of 1
    // December although two newer games were played without that player.
    EXPECT_EQ(ftmOf(log.splitTotals({}, 2)), (Pairs{{2, 6}, {3, 1}}));
    EXPECT_EQ(log.splitTotals({}, 2)[0].games, 2);
    // The filter is applied before the last N are picked: among the Lincoln games ID 2's newest
    // has 4.
    EXPECT_EQ(ftmOf(log.splitTotals({.opponent = "lincoln lions"}, 1)), (Pairs{{2, 4}, {3, 1}}));
    // A player with no line in the chosen games is left out, not listed with zeros.
    EXPECT_EQ(ftmOf(log.splitTotals({.since = "2026-12-05"})), (Pairs{{2, 6}}));
    EXPECT_TRUE(log.splitTotals({.site = GameSite::Away}).empty());
}

TEST(GameLogDuplicates, TheSameBoxScoreIsFoundInAnyRowOrderAndWithRowsSummed) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    const std::vector<GameLine> box = {lineOf(2, 1, 2, 3, 4), lineOf(3, 0, 0, 1, 1)};
    const std::int64_t id = addApplied(log, gameOn("2026-12-19"), box);
    GameLine firstHalf = lineOf(2, 1, 1, 1, 2);
    GameLine secondHalf = lineOf(2, 0, 1, 2, 2);
    // Summing adds the games too, so the second half has 0 games and other counts of 0; with the
    // 1s from lineOf the total would be 2 and no longer match the box.
    secondHalf.games = 0;
    secondHalf.oreb = secondHalf.dreb = secondHalf.ast = secondHalf.stl = secondHalf.blk =
        secondHalf.pf = secondHalf.tov = 0;
    struct Case {
        const char* name;
        std::string date;
        std::vector<GameLine> rows;
        bool found;
    };
    const std::vector<Case> cases = {
        {"same rows", "2026-12-19", box, true},
        {"rows in another order", "2026-12-19", {box[1], box[0]}, true},
        {"a player's rows summed", "2026-12-19", {firstHalf, box[1], secondHalf}, true},
        {"another date", "2026-12-20", box, false},
        {"a player fewer", "2026-12-19", {box[0]}, false},
        {"a player more", "2026-12-19", {box[0], box[1], lineOf(4, 0, 0, 0, 0)}, false},
        {"a count differs", "2026-12-19", {box[0], lineOf(3, 0, 0, 1, 2)}, false},
        {"another player", "2026-12-19", {box[0], lineOf(4, 0, 0, 1, 1)}, false},
    };
    for (const Case& test : cases) {
        const std::optional<Game> same = log.sameBoxScore(test.date, test.rows);
        EXPECT_EQ(same.has_value(), test.found) << test.name;
        if (same) {
            EXPECT_EQ(same->id, id) << test.name;
        }
    }
    // A game still pending is not a logged box score.
    log.addGame(gameOn("2026-12-22"), box, kDigest);
    EXPECT_FALSE(log.sameBoxScore("2026-12-22", box));
}

TEST(GameLogEvents, ALiveGameKeepsItsEventsInOrderWithUndo) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    EXPECT_FALSE(log.liveGame());
    Game game = gameOn("2026-03-05", "Owls");
    game.source = std::string(kLiveSource);
    const std::int64_t id = log.startLiveGame(game);
    ASSERT_TRUE(log.liveGame());
    EXPECT_EQ(log.liveGame()->id, id);
    EXPECT_EQ(log.liveGame()->state, GameState::Live);
    EXPECT_TRUE(log.appliedGames().empty());
    EXPECT_EQ(log.appendEvent(id, 1, 7, EventKind::Fg2Made), 1);
    EXPECT_EQ(log.appendEvent(id, 1, std::nullopt, EventKind::Opp3), 2);
    EXPECT_EQ(log.appendEvent(id, 2, std::nullopt, EventKind::Period), 3);
    // Undoing marks the event and keeps it in its place, so the numbers of the others hold and it
    // can be brought back.
    log.setEventUndone(id, 2, true);
    const std::vector<GameEvent> events = log.events(id);
    EXPECT_EQ(events, (std::vector<GameEvent>{{1, 1, 7, EventKind::Fg2Made, false},
                                              {2, 1, std::nullopt, EventKind::Opp3, true},
                                              {3, 2, std::nullopt, EventKind::Period, false}}));
    log.setEventUndone(id, 2, false);
    EXPECT_FALSE(log.events(id)[1].undone);
    EXPECT_THROW(log.setEventUndone(id, 9, true), GameLogError);

    // The end records the lines as a change under way; taken back, the game is live again.
    log.endLiveGame(id, {lineOf(7, 0, 0, 1, 1)}, kDigest);
    // Ending a game goes through Adding like an import, so a stop halfway can be undone or
    // completed the same way. From here on no more events are taken.
    EXPECT_EQ(log.game(id)->state, GameState::Adding);
    EXPECT_FALSE(log.liveGame());
    EXPECT_THROW(log.appendEvent(id, 2, 7, EventKind::Tov), GameLogError);  // not live
    // Going back drops the lines the end recorded and keeps the three events, the undone and
    // restored one included.
    log.returnToLive(id);
    EXPECT_EQ(log.game(id)->state, GameState::Live);
    EXPECT_TRUE(log.lines(id).empty());
    EXPECT_EQ(log.events(id).size(), 3u);
}

TEST(GameLogTypes, NamesGoBothWays) {
    // The loop counts on the kinds running from 0 without gaps and on Period being the last; a
    // kind added after Period would not be reached.
    for (int kind = 0; kind <= static_cast<int>(EventKind::Period); ++kind) {
        const auto value = static_cast<EventKind>(kind);
        EXPECT_EQ(eventKindNamed(eventKindName(value)), value);
    }
    EXPECT_EQ(eventKindName(EventKind::NotPlayed), "not_played");
    EXPECT_EQ(eventKindName(EventKind::Opp1), "opp_1");
    EXPECT_EQ(siteNamed("away"), GameSite::Away);
    EXPECT_EQ(kindNamed("exhibition"), GameKind::Exhibition);
    EXPECT_EQ(stateNamed("removing"), GameState::Removing);
    // Names are matched with their case, so Home is not home, and an unknown name gives no value.
    EXPECT_FALSE(siteNamed("Home"));
    EXPECT_FALSE(kindNamed(""));
}

}  // namespace
}  // namespace bsk
