// The game log's commands as processes: a season kept game by game (import, list, show, take
// back with game remove and restore), the duplicate and one-team refusals, a removal refused
// after hand edits, a data file put back without its log, and logs that cannot be used.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/unique_fd.h"
#include "core/data/player_record.h"
#include "core/gamelog/game_log_fixture.h"
#include "fault_tools.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte and line end as given. The stream is a temporary, so it is flushed
// and closed at the end of the statement and a program started next sees the whole text. An
// existing file is replaced.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A roster of the Eagles (O'Brien, Müller, Okafor) and one Hawk, and box scores of its games.
class GameLogEndToEnd : public ::testing::Test {
  protected:
    // IDs follow the order of this list and start at 2: the Eagles are 2, 3 and 4, the Hawk is 5.
    // The box scores and the expected outputs below depend on that order. No log is written here;
    // the first import in a test brings it about.
    void SetUp() override {
        test::writeDataFile(data(), {test::storedPlayer("O'Brien", "Pat", "Eagles", ""),
                                     test::storedPlayer("M\x81ller", "Jo", "Eagles", ""),
                                     test::storedPlayer("Okafor", "Grace", "Eagles", ""),
                                     test::storedPlayer("Lee", "Al", "Hawks", "")});
        // 2 + 2*5 + 3*1 = 15 and 0 + 2*3 = 6: 21 points.
        writeText(dir / "game1.csv",
                  "id,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast\n"
                  "2,2,2,5,10,1,4,1,3,2\n"
                  "3,0,1,3,5,0,0,0,5,1\n");
        // Rows of one player summed: 1 + 2*2 + 3 = 8 for ID 2, 2 for ID 4... of the Eagles.
        writeText(dir / "game2.csv",
                  "id,ftm,fta,fg2m,fg2a,fg3m,fg3a\n"
                  "2,1,2,1,3,0,1\n"
                  "4,0,0,1,1,0,0\n"
                  "2,0,0,1,1,1,1\n");
    }

    // Each call is a process of its own, so nothing but the files in dir carries over from one
    // command to the next. The relative names in the arguments, such as game1.csv, are those of
    // files in dir.
    ProgramResult run(std::vector<std::string> arguments) const {
        return runProgram({std::move(arguments), dir.path()});
    }
    ProgramResult importGame(const char* file, std::vector<std::string> options = {}) const {
        std::vector<std::string> arguments = {"import", "games", file};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return run(arguments);
    }
    fs::path data() const { return dir / "BSKTBALL.DAT"; }
    fs::path log() const { return dir / "BSKTBALL.DB"; }
    std::string dataBytes() const { return test::fileText(data()); }
    // Tests search this text for a line feed, a game number and a comma, such as "\n1,". That
    // matches only at the start of a row, so a date or a score cannot be taken for a game number.
    std::string gamesCsv() const { return run({"games", "--format", "csv"}).out; }

    test::TempDir dir;
};

TEST_F(GameLogEndToEnd, EachBoxScoreBecomesAGameWithItsLineAndTheList) {
    // The order of the cases counts: games are numbered as they are imported, and the expected
    // lines hold those numbers. The second case has the earlier date, so the list further down
    // shows order by date and not by number. The four cases give a win, a tie, a game without a
    // result and a loss.
    const struct {
        const char* file;
        std::vector<std::string> options;
        const char* line;
    } cases[] = {
        {"game1.csv",
         {"--date", "2026-12-19", "--opponent", "Lincoln Lions", "--site", "home",
          "--opponent-score", "20"},
         "game 1: 2026-12-19 vs Lincoln Lions (home), 2 players, 21-20 W\n"},
        {"game2.csv",
         {"--date", "2026-12-18", "--opponent", "Lincoln Lions", "--site", "away",
          "--opponent-score", "10", "--kind", "playoff"},
         "game 2: 2026-12-18 at Lincoln Lions (away), 2 players, 10-10 T\n"},
        {"game1.csv", {"--date", "2026-12-20"}, "game 3: 2026-12-20, 2 players, 21 points\n"},
        {"game2.csv",
         {"--date", "2026-12-21", "--site", "neutral", "--opponent", "Zeta", "--opponent-score",
          "30"},
         "game 4: 2026-12-21 vs Zeta (neutral), 2 players, 10-30 L\n"},
    };
    // The imports pile up in one season. Each CSV file comes twice but under another date, so
    // neither second import counts as a repeat.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ProgramResult result = importGame(c.file, c.options);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.line);
        EXPECT_EQ(result.err, "");
    }
    const ProgramResult games = run({"games"});
    EXPECT_EQ(games.status, 0) << games.err;
    // Game 3 has no opponent's score, so it counts among the 4 games but in none of the wins,
    // losses and ties: 1 + 1 + 1 = 3, and 1 without a score. The tied playoff game counts in the
    // record like a regular one.
    EXPECT_EQ(games.out,
              "game  date        team    opponent       site     kind     pts  opp  res  players\n"
              "   2  2026-12-18  Eagles  Lincoln Lions  away     playoff   10   10  T          2\n"
              "   1  2026-12-19  Eagles  Lincoln Lions  home     regular   21   20  W          2\n"
              "   3  2026-12-20  Eagles                          regular   21                  2\n"
              "   4  2026-12-21  Eagles  Zeta           neutral  regular   10   30  L          2\n"
              "\n"
              "Eagles: 1-1-1 in 4 games (1 without the opponent's score)\n");
    EXPECT_EQ(gamesCsv(),
              "game,date,team,opponent,site,kind,points,opponent_score,result,players\r\n"
              "2,2026-12-18,Eagles,Lincoln Lions,away,playoff,10,10,T,2\r\n"
              "1,2026-12-19,Eagles,Lincoln Lions,home,regular,21,20,W,2\r\n"
              "3,2026-12-20,Eagles,,,regular,21,,,2\r\n"
              "4,2026-12-21,Eagles,Zeta,neutral,regular,10,30,L,2\r\n");
    const ProgramResult json = run({"games", "--format", "json", "--team", "Eagles"});
    EXPECT_NE(
        json.out.find("\"records\": [\n    {\n      \"team\": \"Eagles\",\n      \"games\": 4,\n"
                      "      \"wins\": 1,\n      \"losses\": 1,\n      \"ties\": 1\n"),
        std::string::npos)
        << json.out;
    // A team with a player but no games is a valid answer, just the header. A team that no player
    // belongs to is an error with status 1.
    const ProgramResult hawks = run({"games", "--team", "Hawks", "--format", "csv"});
    EXPECT_EQ(hawks.out,
              "game,date,team,opponent,site,kind,points,opponent_score,result,players\r\n");
    const ProgramResult nobody = run({"games", "--team", "Ravens"});
    EXPECT_EQ(nobody.status, 1);
    EXPECT_EQ(nobody.out, "");
    EXPECT_EQ(nobody.err, "bsktball: no player is on team \"Ravens\"\n");

    // Several rows of a player are one line, each row a game; the totals got the same sums.
    const std::vector<RecordBuffer> records = test::readRecords(data());
    // A record's index is its ID less 1, so records[1] is ID 2. That player has one row in
    // game1.csv and two in game2.csv, and each file was imported twice: 6 games. Free throws made
    // are 2 from the first file and 1 + 0 from the second, twice over: 6.
    EXPECT_EQ(recordNumber(records[1], NumberField::Games), 1 + 2 + 1 + 2);
    EXPECT_EQ(recordNumber(records[1], NumberField::FTMade), 2 * 2 + 2 * 1);
    const ProgramResult check = run({"check"});
    EXPECT_EQ(check.status, 0) << check.out;
}

TEST_F(GameLogEndToEnd, GameShowPrintsTheBoxScoreWhereAReportGoes) {
    ASSERT_EQ(importGame("game1.csv", {"--date", "2026-12-19", "--opponent", "Lincoln Lions",
                                       "--site", "home", "--opponent-score", "20"})
                  .status,
              0);
    // FGM-A joins the two-point and three-point columns of the import: ID 2 made 5 + 1 = 6 of 10 +
    // 4 = 14. Columns that game1.csv lacks, such as steals, print as 0. The percentages come from
    // the totals: 9 of 19 is 47.4, 2 of 3 is 66.7. The name keeps its code page 437 byte, since
    // this report goes to a file without --utf8.
    const std::string expected =
        "game 1: Eagles vs Lincoln Lions\r\n"
        "2026-12-19, home, regular\r\n"
        "Eagles 21, Lincoln Lions 20: W\r\n"
        "\r\n"
        "   ID Name              FGM-A 3PM-A FTM-A OREB DREB REB AST STL BLK  PF TOV PTS\r\n"
        "    2 O'Brien, Pat       6-14   1-4   2-2    1    3   4   2   0   0   0   0  15\r\n"
        "    3 M\x81ller, Jo          3-5   0-0   0-1    0    5   5   1   0   0   0   0   6\r\n"
        "      Totals             9-19   1-4   2-3    1    8   9   3   0   0   0   0  21\r\n"
        "\r\n"
        "FG% 47.4  3P% 25.0  FT% 66.7\r\n";
    const ProgramResult toFile = run({"game", "show", "1", "--output", "box.txt"});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(test::fileText(dir / "box.txt"), expected);
    // Walks the report line by line: end is the next CR LF and start then skips those two bytes.
    // Names are one byte per character here, so the byte count of a line is also its width, which
    // must fit 80 columns.
    for (const std::string& line : {expected}) {
        std::size_t start = 0;
        for (std::size_t end; (end = line.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            EXPECT_LE(end - start, 80u);
        }
    }
    const ProgramResult utf8 = run({"game", "show", "1", "--utf8"});
    EXPECT_NE(utf8.out.find("    3 M\xC3\xBCller, Jo "), std::string::npos) << utf8.out;
    EXPECT_EQ(run({"game", "show", "1", "--output", "NUL"}).status, 0);
    // The log's own name as the output, in lower case, has to fail, and the log has to be there
    // afterwards.
    const ProgramResult own = run({"game", "show", "1", "--output", "bsktball.db"});
    EXPECT_EQ(own.status, 1);
    EXPECT_TRUE(fs::exists(log()));

    // The CSV form is UTF-8 without being asked. Ratios are fractions of three digits, and one
    // without attempts stays empty: ID 3 has 0 of 0 three-pointers and so no value, but 0 of 1
    // free throws gives 0.000. The totals row has no ID.
    const ProgramResult csv = run({"game", "show", "1", "--format", "csv"});
    EXPECT_EQ(csv.out,
              "id,name,fgm,fga,fg_pct,fg3m,fg3a,fg3_pct,ftm,fta,ft_pct,oreb,dreb,reb,ast,stl,blk,"
              "pf,tov,pts\r\n"
              "2,\"O'Brien, Pat\",6,14,0.429,1,4,0.250,2,2,1.000,1,3,4,2,0,0,0,0,15\r\n"
              "3,\"M\xC3\xBCller, Jo\",3,5,0.600,0,0,,0,1,0.000,0,5,5,1,0,0,0,0,6\r\n"
              ",Totals,9,19,0.474,1,4,0.250,2,3,0.667,1,8,9,3,0,0,0,0,21\r\n");
    const ProgramResult json = run({"game", "show", "1", "--format", "json"});
    EXPECT_NE(json.out.find("\"opponent_score\": 20,\n    \"result\": \"W\""), std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"totals\": {\n    \"id\": null,\n    \"name\": \"Totals\""),
              std::string::npos)
        << json.out;
    const ProgramResult plays = run({"game", "show", "1", "--plays"});
    EXPECT_NE(plays.out.find("Play by play\r\nno plays\r\n"), std::string::npos) << plays.out;

    // Status 1 is for a well-formed request that cannot be met, here a number that no game has.
    // Status 2 is for a wrong command line: a game number that is not a number, or an option that
    // game remove does not take.
    const ProgramResult none = run({"game", "show", "9"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "bsktball: game 9: no such game in the game log\n");
    EXPECT_EQ(run({"game", "show", "x"}).status, 2);
    EXPECT_EQ(run({"game", "remove", "1", "--format", "csv"}).status, 2);
}

TEST_F(GameLogEndToEnd, TheSameBoxScoreTwiceIsRefusedUnlessAgainAndSeveralTeamsAlways) {
    ASSERT_EQ(
        importGame("game1.csv", {"--date", "2026-12-19", "--opponent", "Lincoln Lions"}).status, 0);
    const std::string before = dataBytes();
    // The same numbers as game1.csv with the rows swapped and fta before ftm. The refusal shows
    // that columns go by their header and that row order makes no difference. The second import
    // also leaves out the opponent, so that does not make it another game, while another date
    // does.
    writeText(dir / "reordered.csv",
              "id,fta,ftm,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast\n"
              "3,1,0,3,5,0,0,0,5,1\n"
              "2,2,2,5,10,1,4,1,3,2\n");
    const ProgramResult twice = importGame("reordered.csv", {"--date", "2026-12-19"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.out, "");
    EXPECT_EQ(twice.err,
              "bsktball: reordered.csv: the same box score is already game 1 (2026-12-19, Lincoln "
              "Lions); --again imports it once more\n");
    EXPECT_TRUE(dataBytes() == before);
    EXPECT_EQ(importGame("game1.csv", {"--date", "2026-12-20"}).status, 0) << "another day";
    const ProgramResult again = importGame("game1.csv", {"--date", "2026-12-19", "--again"});
    EXPECT_EQ(again.status, 0) << again.err;
    // Number 3 shows that the refused import used up no number: game 1 was the first import, game
    // 2 the one on another day.
    EXPECT_EQ(again.out, "game 3: 2026-12-19, 2 players, 21 points\n");

    const std::string beforeTeams = dataBytes();
    // ID 2 is an Eagle and ID 5 the Hawk, so the rows belong to two teams. The next free number is
    // 4, hence the search for it below.
    writeText(dir / "teams.csv", "id,ftm,fta\n2,1,1\n5,1,1\n");
    const ProgramResult teams = importGame("teams.csv");
    EXPECT_EQ(teams.status, 1);
    EXPECT_EQ(teams.out, "");
    EXPECT_EQ(teams.err,
              "bsktball: teams.csv: import one file per team; each team's game names the other as "
              "opponent\n");
    EXPECT_TRUE(dataBytes() == beforeTeams);
    EXPECT_EQ(gamesCsv().find("\n4,"), std::string::npos);

    // Each option is wrong by itself: a date in the right form that the calendar lacks, an unknown
    // site, a negative score, and a name with the escape character, which starts terminal control
    // sequences. game2.csv has not been imported in this test, so a refusal cannot come from the
    // duplicate rule.
    const struct {
        std::vector<std::string> options;
        const char* message;
    } usage[] = {
        {{"--date", "2026-02-30"}, "--date: 2026-02-30 is not a date YYYY-MM-DD"},
        {{"--site", "road"}, "--site"},
        {{"--opponent-score", "-1"}, "--opponent-score: -1 is not a whole number of 0 or more"},
        {{"--opponent", "Bad\x1b[2J"},
         "--opponent: NAME has a character that the program cannot show"},
    };
    for (const auto& c : usage) {
        SCOPED_TRACE(c.message);
        const ProgramResult result = importGame("game2.csv", c.options);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_TRUE(dataBytes() == beforeTeams);
}

TEST_F(GameLogEndToEnd, RemoveTakesTheGameBackAndRestoreUndoesEitherWay) {
    const std::string beforeGames = dataBytes();
    ASSERT_EQ(importGame("game1.csv", {"--date", "2026-12-19"}).status, 0);
    ASSERT_EQ(importGame("game2.csv", {"--date", "2026-12-20", "--opponent", "Zeta"}).status, 0);

    // The older game goes first, so a removal is not tied to the latest import. Game 2 keeps its
    // number when game 1 is gone.
    const ProgramResult removed = run({"game", "remove", "1"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "removed game 1: 2026-12-19, 2 players, 21 points\n");
    EXPECT_EQ(gamesCsv().find("\n1,"), std::string::npos);
    EXPECT_EQ(run({"check"}).status, 0);
    const ProgramResult second = run({"game", "remove", "2"});
    EXPECT_EQ(second.status, 0) << second.err;
    // Compares whole files, not just totals: after both removals the data file must equal the one
    // before any import, byte for byte.
    EXPECT_TRUE(dataBytes() == beforeGames) << "the totals as before the games";
    // A game already removed cannot be removed again. This failed try must also leave the backup
    // alone: if it saved the present files, the restore below would bring back the same state and
    // the comparison after it would fail.
    EXPECT_EQ(run({"game", "remove", "2"}).status, 1);

    // restore puts back the pair as it was before the last removal, and again undoes that.
    const ProgramResult restored = run({"restore"});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(restored.out,
              "BSKTBALL.DAT put back from BSKTBALL.BAK, BSKTBALL.DB from BSKTBALL.DB.BAK; what "
              "they replaced is the backup now (restore again to undo this)\n");
    // The pair before the last removal had game 2 in and game 1 already out, so the data file
    // differs from the one without games. Both files have to move together, or check would find
    // them at odds.
    EXPECT_FALSE(dataBytes() == beforeGames);
    EXPECT_NE(gamesCsv().find("\n2,"), std::string::npos);
    EXPECT_EQ(run({"check"}).status, 0);
    EXPECT_EQ(run({"restore"}).status, 0);
    EXPECT_TRUE(dataBytes() == beforeGames);
    EXPECT_EQ(gamesCsv().find("\n2,"), std::string::npos);
}

TEST_F(GameLogEndToEnd, ARemovalIsRefusedWhenHandEditsLeaveTooLittleOnFile) {
    ASSERT_EQ(importGame("game1.csv", {"--date", "2026-12-19"}).status, 0);
    // The Update screen's way: ID 3's defensive rebounds set from 5 to 2 in the record.
    std::vector<RecordBuffer> records = test::readRecords(data());
    // The edit goes through to the buffer in records, which writeRecords then stores. Index 2 is
    // ID 3. Taking back the game's 5 rebounds from the 2 left would give -3, so the removal has to
    // stop.
    PlayerRecord(records[2]).setNumber(NumberField::DefRebounds, 2);
    test::writeRecords(data(), records);
    const std::string before = dataBytes();
    // The log is compared as well: a refusal that had already marked the game as removed there
    // would leave the two files apart.
    const std::string logBefore = test::fileText(log());
    const ProgramResult refused = run({"game", "remove", "1"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "bsktball: game 1: ID 3 (M\xC3\xBCller) has 2 defensive rebounds on file, the game "
              "5; nothing removed\n");
    EXPECT_TRUE(dataBytes() == before);
    EXPECT_TRUE(test::fileText(log()) == logBefore);
    EXPECT_NE(gamesCsv().find("\n1,"), std::string::npos);
}

TEST_F(GameLogEndToEnd, ADataFileCopiedBackWithoutItsLogIsFoundByCheckAndShownByLog) {
    ASSERT_EQ(importGame("game1.csv", {"--date", "2026-12-19"}).status, 0);
    ASSERT_EQ(importGame("game2.csv", {"--date", "2026-12-20"}).status, 0);
    // The second import left the data file of before it in BSKTBALL.BAK, so this brings back the
    // totals after game 1 alone while the log still holds both games. ID 2 then has 1 game on file
    // against 1 + 2 in the log, and ID 4 has 0 against 1.
    fs::copy_file(dir / "BSKTBALL.BAK", data(), fs::copy_options::overwrite_existing);
    const ProgramResult check = run({"check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("record 2: the game log holds 3 games, the data file 1\n"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("record 4: the game log holds 1 games, the data file 0\n"),
              std::string::npos)
        << check.out;
    // log still succeeds on the pair that check faults. Its last line is the data file less the
    // log total: 1 - 3 = -2 games. The text form names just the counts that differ.
    const ProgramResult log = run({"log", "2"});
    EXPECT_EQ(log.status, 0) << log.err;
    EXPECT_EQ(log.out,
              "ID 2: O'Brien, Pat\n"
              "date        game  opponent  site  res  score  games  ftm  fta  fg2m  fg2a  fg3m  "
              "fg3a  oreb  dreb  ast  stl  blk  pf  tov  pts\n"
              "2026-12-19     1                                  1    2    2     5    10     1     "
              "4     1     3    2    0    0   0    0   15\n"
              "2026-12-20     2                                  2    1    2     2     4     1     "
              "2     0     0    0    0    0   0    0    8\n"
              "log total                                         3    3    4     7    14     2     "
              "6     1     3    2    0    0   0    0   23\n"
              "not from games: -2 games, -1 free throws made, -2 free throws attempted, -2 field "
              "goals made, -4 field goals attempted, -1 three-pointers made, -2 three-pointers "
              "attempted\n");
    const ProgramResult csv = run({"log", "2", "--format", "csv"});
    // The CSV form keeps a column for every count, zeros included. The points follow from the
    // other differences: -1 - 2*2 - 3*1 = -8.
    EXPECT_NE(csv.out.find("\r\nnot from games,,,,,,-2,-1,-2,-2,-4,-1,-2,0,0,0,0,0,0,0,-8\r\n"),
              std::string::npos)
        << csv.out;
    EXPECT_EQ(run({"log", "40"}).err, "bsktball: ID 40: not a player on file\n");
}

// Sets the immutable attribute on path (even root cannot write it then) for as long as it lives.
class Immutable {
  public:
    // Setting the attribute can fail, for instance without the needed privilege or on a file
    // system that lacks it. The result is kept for done(), which a test has to ask before it
    // relies on the file being unwritable.
    explicit Immutable(const fs::path& path) : path_(path) { done_ = set(true); }
    // The attribute has to go before the temporary directory is cleaned up, since an immutable
    // file cannot be deleted. It is cleared even when a test returns early from a failed
    // assertion.
    ~Immutable() { set(false); }
    // A copy would clear the attribute in its own destructor while the first object still counts
    // on it.
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool done() const { return done_; }

  private:
    // Opens for reading only, because an immutable file cannot be opened for writing and the
    // attribute could then not be taken off again. The present flags are read first and one bit is
    // changed, so the file's other attributes stay as they are.
    bool set(bool on) const {
        const UniqueFd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
        int flags = 0;
        if (!fd.valid() || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0) return false;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(fd.get(), FS_IOC_SETFLAGS, &flags) == 0;
    }
    fs::path path_;
    bool done_ = false;
};

TEST_F(GameLogEndToEnd, ALogThatCannotBeUsedFailsNamingItAndChangesNeitherFile) {
    ASSERT_EQ(importGame("game1.csv", {"--date", "2026-12-19"}).status, 0);
    // Kept because the first case overwrites the log with plain text. The second starts again from
    // this copy and changes nothing but the schema version.
    const std::string goodLog = test::fileText(log());
    const struct {
        const char* name;
        std::string logBytes;
        const char* reason;
    } cases[] = {
        {"not SQLite", "name,team\nnot a database at all, really, no\n", "not an SQLite database"},
        {"another schema", "", "schema version 7, not 1 (not a game log of this program)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.logBytes.empty()) {
            writeText(log(), goodLog);
            // Shows that the copied log works before its version is changed, so the failures that
            // follow come from the version alone.
            ASSERT_EQ(runProgram({{"games"}, dir.path()}).status, 0);
            test::RawDatabase(log()).execute("PRAGMA user_version = 7");
        } else {
            writeText(log(), c.logBytes);
        }
        // Taken after the log was spoiled: the jobs must leave even an unusable log as they found
        // it, not replace or repair it.
        const std::string before = dataBytes();
        const std::string logBefore = test::fileText(log());
        // Both jobs that change files, one that only reads and restore must stop with the same
        // message, so none of them goes on without a usable log.
        for (const std::vector<std::string>& job :
             {std::vector<std::string>{"import", "games", "game2.csv"},
              std::vector<std::string>{"game", "remove", "1"}, std::vector<std::string>{"games"},
              std::vector<std::string>{"restore"}}) {
            SCOPED_TRACE(job.front());
            const ProgramResult result = run(job);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, std::string("bsktball: BSKTBALL.DB: ") + c.reason + "\n");
            EXPECT_TRUE(dataBytes() == before);
            EXPECT_TRUE(test::fileText(log()) == logBefore);
        }
        // check reports the bad log as a finding on its standard output, where the jobs above
        // write an error to the other stream.
        const ProgramResult check = run({"check"});
        EXPECT_EQ(check.status, 1);
        EXPECT_NE(check.out.find(std::string("BSKTBALL.DB: ") + c.reason), std::string::npos)
            << check.out;
    }
}

TEST_F(GameLogEndToEnd, AReadOnlyOrLockedLogFailsNamingItAndChangesNeitherFile) {
    ASSERT_EQ(importGame("game1.csv", {"--date", "2026-12-19"}).status, 0);
    const std::string before = dataBytes();
    const std::string logBefore = test::fileText(log());
    {
        // The block limits how long the log is immutable: the attribute must be off again before
        // the second half opens the log and writes to it.
        Immutable readOnly(log());
        ASSERT_TRUE(readOnly.done()) << "the immutable attribute cannot be set here";
        const ProgramResult result = importGame("game2.csv");
        EXPECT_EQ(result.status, 1);
        // rfind with position 0 can match only at the start, so this tests the prefix. The rest of
        // the message is held to a single word.
        EXPECT_EQ(result.err.rfind("bsktball: BSKTBALL.DB: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("read"), std::string::npos) << result.err;
        EXPECT_TRUE(dataBytes() == before);
    }
    EXPECT_TRUE(test::fileText(log()) == logBefore);
    {
        test::RawDatabase other(log());
        // BEGIN IMMEDIATE takes SQLite's write lock at once, and the open transaction holds it
        // while the import runs in another process.
        other.execute("BEGIN IMMEDIATE; UPDATE games SET opponent = 'x' WHERE game_id = 1");
        const ProgramResult result = importGame("game2.csv");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "bsktball: BSKTBALL.DB: locked by another program; nothing imported\n");
        EXPECT_TRUE(dataBytes() == before);
        // Drops the changed opponent and frees the lock, so the last import can succeed and show
        // that neither failure left anything in its way.
        other.execute("ROLLBACK");
    }
    EXPECT_EQ(importGame("game2.csv").status, 0);
}

TEST(GameLogFullDisk, AFullDiskFailsTheImportNamingTheFileAndChangesNeitherFile) {
    test::TempDir dir;
    // A file system of 256 KiB can be filled quickly without touching the real disk. disk is
    // declared after dir and so is destroyed first, while the directory it lies in still exists.
    SmallTmpfs disk(dir / "disk", 256 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.why();
    const fs::path place = disk.path();
    test::writeDataFile(place / "BSKTBALL.DAT", {test::storedPlayer("A", "", "Eagles", ""),
                                                 test::storedPlayer("B", "", "Eagles", "")});
    writeText(place / "g.csv", "id,ftm,fta\n2,1,1\n3,1,2\n");
    // Must come before the disk is filled: it creates the log and the game that the removal below
    // tries to take back.
    ASSERT_EQ(runProgram({{"import", "games", "g.csv", "--date", "2026-12-19"}, place}).status, 0);
    // The rest of the disk taken.
    {
        std::ofstream filler(place / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // write returns the stream, which turns false once a block no longer fits; the loop needs
        // no body. The braces around it close the file before the jobs start.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    const std::string before = test::fileText(place / "BSKTBALL.DAT");
    const std::string logBefore = test::fileText(place / "BSKTBALL.DB");
    // Both jobs run on the same full disk. The failed import changes nothing, so game 1 is still
    // there for the removal. The import has a new date, otherwise it would be refused as a repeat
    // before it needed any room.
    for (const char* job : {"import", "remove"}) {
        SCOPED_TRACE(job);
        const ProgramResult result =
            std::string(job) == "import"
                ? runProgram({{"import", "games", "g.csv", "--date", "2026-12-20"}, place})
                : runProgram({{"game", "remove", "1"}, place});
        EXPECT_EQ(result.status, 1);
        // The prefix fits the data file as well as the log, and either wording for a full disk
        // will do, since the test does not fix which file runs out of room first.
        EXPECT_EQ(result.err.rfind("bsktball: BSKTBALL.", 0), 0u) << result.err;
        EXPECT_TRUE(result.err.find("No Room On Volume") != std::string::npos ||
                    result.err.find("the disk is full") != std::string::npos)
            << result.err;
        EXPECT_TRUE(test::fileText(place / "BSKTBALL.DAT") == before);
        EXPECT_TRUE(test::fileText(place / "BSKTBALL.DB") == logBefore);
    }
    // With room again, check must find the two files in agreement, so the failed jobs left nothing
    // behind that upsets it.
    fs::remove(place / "filler");
    EXPECT_EQ(runProgram({{"check"}, place}).status, 0);
}

}  // namespace
}  // namespace bsk::e2e
