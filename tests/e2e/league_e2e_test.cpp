// A league of three teams' data files made by the program (rosters and games imported), and
// seasons: careers over several files checked against the sums of the files, a damaged or
// locked file among them, and season close, killed at random moments too.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/unique_fd.h"
#include "core/data/record_image.h"
#include "core/gamelog/game_change.h"
#include "core/gamelog/stored_totals.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

// Writes text as the whole content of path, replacing what was there. Fixtures depend on exact
// bytes, so the stream is binary and line ends stay as given.
void writeText(const fs::path& path, const std::string& text) {
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before a program started next reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the program with directory as its working directory. The tests therefore pass relative
// paths, and the messages and the file column they compare hold no temporary path.
ProgramResult run(const fs::path& directory, std::vector<std::string> arguments) {
    return runProgram({std::move(arguments), directory});
}

// The counts of the export that a career sums, by name of column.
constexpr const char* kCounts[] = {"games", "ftm",  "fta", "fg2m", "fg2a", "fg3m", "fg3a",
                                   "oreb",  "dreb", "ast", "stl",  "blk",  "pf",   "tov"};
// The two arrays are walked with one index, so kCounts[i] must name the column of
// kStoredCountFields[i]. This check catches a different length only; a change of order has to be
// made in both.
static_assert(std::size(kCounts) == std::size(kStoredCountFields));

// A team's roster and one box score of its games, as CSV files imported by the program.
struct Team {
    // A name relative to the test's directory. It is passed to --data as it stands and is also the
    // value expected in the file column, and capitalised it gives the team's name.
    const char* directory;
    // The rows become records in the order written, the first under ID 2, because the first record
    // of a data file is the control record.
    const char* roster;
    // The id column refers to those record numbers, so a change in the roster's order moves the
    // counts to other players.
    const char* games;
};

// The values are chosen for the edge cases. "smith,john " differs from "Smith,John" in case and by
// a trailing blank but is the same career; Kim, Bo has no box score row and so no season with
// games. Points are 20, 7 and 5 for the lions, 14, 20 and 0 for the hawks, 12 and 14 for the
// eagles, which gives the ties the leaders need. Many expected numbers below follow from these
// rows.
const Team kTeams[] = {
    {"lions",
     "last_name,first_name,team,comments\nSmith,John,Lions,captain\nDoe,Jane,Lions,\nLee,Ann,"
     "Lions,\n",
     "id,games,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast,stl,blk,pf,tov\n"
     "2,1,4,6,5,11,2,4,1,3,5,1,0,2,3\n3,1,1,2,3,7,0,1,2,5,1,0,1,3,1\n"
     "4,1,0,0,1,4,1,2,0,1,2,2,0,1,0\n"},
    {"hawks", "last_name,first_name,team\nRoe,Rick,Hawks\nsmith,john ,Hawks\nKim,Bo,Hawks\n",
     "id,games,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast,stl,blk,pf,tov\n"
     "2,1,2,2,6,9,0,0,4,6,1,0,2,4,2\n3,2,3,5,4,10,3,7,0,2,6,3,0,2,4\n"},
    {"eagles", "last_name,first_name,team\nCruz,Dan,Eagles\nPark,Sue,Eagles\n",
     "id,games,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast,stl,blk,pf,tov\n"
     "2,1,5,8,2,6,1,5,1,1,0,1,0,5,2\n3,1,0,1,7,12,0,0,3,4,2,0,3,1,1\n"},
};

// The three teams' data files, made by the program: each roster imported, then its games.
class LeagueEndToEnd : public ::testing::Test {
  protected:
    // The roster has to go in before the games, whose rows name players by ID. A failed ASSERT
    // here is fatal, so the test's body is not run on half-made files.
    void SetUp() override {
        for (const Team& team : kTeams) {
            const fs::path directory = dir / team.directory;
            fs::create_directory(directory);
            writeText(directory / "roster.csv", team.roster);
            writeText(directory / "games.csv", team.games);
            ASSERT_EQ(run(directory, {"import", "players", "roster.csv"}).status, 0);
            const ProgramResult games = run(directory, {"import", "games", "games.csv"});
            ASSERT_EQ(games.status, 0) << games.err;
        }
    }

    // The --data options in the order of kTeams. That order decides what the tests expect of rows,
    // of ties and of which file's names a career shows, so it must stay lions, hawks, eagles.
    std::vector<std::string> dataOptions() const {
        std::vector<std::string> arguments;
        for (const Team& team : kTeams) {
            arguments.push_back("--data");
            arguments.push_back(team.directory);
        }
        return arguments;
    }

    // The test framework makes a new fixture object for each test, so each has its own directory
    // and may damage, lock or add files without touching another test.
    test::TempDir dir;
};

// The name a career matches by: last and first name, lower case, without trailing blanks.
std::string nameKey(const RecordBuffer& record) {
    std::string key;
    for (const TextField field : {TextField::LastName, TextField::FirstName}) {
        std::string text(recordText(record, field));
        // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        for (char& character : text) character = static_cast<char>(std::tolower(character));
        // The bar after each part keeps the last and first name apart: "smith|john|" cannot be
        // mistaken for another split of the same letters.
        key += text + "|";
    }
    return key;
}

TEST_F(LeagueEndToEnd, ACareerIsTheSumOfThePlayersSeasonsMatchedByName) {
    // The sums of the files, by name, and the seasons with games.
    std::map<std::string, std::map<std::string, long>> expected;
    for (const Team& team : kTeams) {
        const std::vector<RecordBuffer> records =
            test::readRecords(dir / team.directory / kDataFileName);
        // Index 0 is the control record and not a player, so the walk starts at 1; the player at
        // an index has the ID index + 1.
        for (std::size_t index = 1; index < records.size(); ++index) {
            // PlayerRecord wants a mutable buffer, hence the cast. The vector is const, so the
            // view may only be read from here; a write through it would be undefined behaviour.
            const PlayerRecord player(const_cast<RecordBuffer&>(records[index]));
            // The map makes a name's sums at 0 on first sight and returns the same ones for a
            // later file, which is how the two Smiths add up.
            std::map<std::string, long>& sums = expected[nameKey(records[index])];
            for (std::size_t count = 0; count < std::size(kCounts); ++count) {
                sums[kCounts[count]] += player.number(kStoredCountFields[count]);
            }
            // A file counts as a season only if the player has games in it: smith, john gets 1 + 1
            // = 2, and Kim, Bo gets 0 though he is in the hawks' file.
            sums["seasons"] += player.number(NumberField::Games) > 0 ? 1 : 0;
        }
    }
    std::vector<std::string> arguments{"career"};
    for (const std::string& argument : dataOptions()) arguments.push_back(argument);
    arguments.insert(arguments.end(), {"--format", "json"});
    const ProgramResult json = run(dir.path(), arguments);
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json careers = nlohmann::json::parse(json.out);
    // Equal sizes, together with the lookup of each career's key below, show that no career is
    // missing and none is made up.
    ASSERT_EQ(careers.size(), expected.size());
    ASSERT_EQ(expected.size(), 7u);  // eight players, Smith John of two teams once
    for (const auto& career : careers) {
        const std::string last = career["last_name"];
        const std::string first = career["first_name"];
        // Built in the shape nameKey gives, but without trimming: a trailing blank left in the
        // program's output would make a key that is not found.
        std::string key = last + "|" + first + "|";
        for (char& character : key) character = static_cast<char>(std::tolower(character));
        ASSERT_TRUE(expected.contains(key)) << key;
        for (const char* count : kCounts) {
            EXPECT_EQ(career[count].get<long>(), expected[key][count]) << key << " " << count;
        }
        EXPECT_EQ(career["seasons"].get<long>(), expected[key]["seasons"]) << key;
        // fg2m holds two-point goals only, so the threes are added in full and not as one extra
        // point each.
        const long points =
            expected[key]["ftm"] + 2 * expected[key]["fg2m"] + 3 * expected[key]["fg3m"];
        EXPECT_EQ(career["pts"].get<long>(), points) << key;
    }
    // In the order of first appearance; the names and team of the last file that holds them.
    EXPECT_EQ(careers[0]["last_name"], "smith");
    EXPECT_EQ(careers[0]["team"], "Hawks");
    EXPECT_EQ(careers[0]["seasons"], 2);
    EXPECT_EQ(careers[0]["games"], 3);
    EXPECT_EQ(careers[0]["pts"], 40);  // 20 points in one game for the lions, 20 in two
    // 40 points in 1 + 2 = 3 games is 13.33, given to one decimal.
    EXPECT_EQ(careers[0]["ppg"], 13.3);

    // The format's value was added last, so replacing the last argument reruns the same career in
    // another format. Options added after it would break this.
    arguments.back() = "csv";
    const ProgramResult csv = run(dir.path(), arguments);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_TRUE(csv.out.starts_with("last_name,first_name,team,seasons,games,ftm,fta,ft_pct,"));
    // The row right after the header: 2 seasons and 3 games, under the spelling of the hawks'
    // file.
    EXPECT_NE(csv.out.find("\r\nsmith,john,Hawks,2,3,"), std::string::npos) << csv.out;
    arguments.back() = "text";
    const ProgramResult text = run(dir.path(), arguments);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(text.out.starts_with("Name  ")) << text.out;
    EXPECT_NE(text.out.find("smith, john"), std::string::npos) << text.out;
}

TEST_F(LeagueEndToEnd, AFileThatCannotBeUsedIsNamedAndNothingIsWritten) {
    const fs::path damaged = dir / "damaged";
    fs::create_directory(damaged);
    writeText(damaged / kDataFileName, std::string(100, 'x'));  // no whole control record
    const fs::path locked = dir / "hawks" / kDataFileName;
    // A lock by flock belongs to the open file, so this descriptor shuts out the program's own
    // open of the same path. O_CLOEXEC keeps the descriptor from being passed on to a program that
    // is run, and holder has to live until the last case is done.
    const UniqueFd holder(::open(locked.c_str(), O_RDWR | O_CLOEXEC));
    // Each case starts with the good lions file, so a program that wrote as it read would already
    // have output when it met the bad one. A directory stands for the BSKTBALL.DAT in it, and the
    // messages show the path in the form it was given.
    const struct {
        const char* what;
        std::vector<std::string> data;
        std::string message;
    } cases[] = {
        {"a damaged file",
         {"lions", "damaged", "eagles"},
         "bsktball: damaged/BSKTBALL.DAT: Illegal Block\n"},
        {"a missing file",
         {"lions", "eagles/SEASON1.DAT"},
         "bsktball: eagles/SEASON1.DAT: File not found\n"},
        {"a locked file",
         {"lions", "hawks/BSKTBALL.DAT"},
         "bsktball: hawks/BSKTBALL.DAT: File Already Open\n"},
        {"one file twice",
         {"lions", "./lions/BSKTBALL.DAT"},
         "bsktball: ./lions/BSKTBALL.DAT: the same data file as lions/BSKTBALL.DAT (each file "
         "is given once)\n"},
    };
    // The lock stays on for all the cases, but only the one about a locked file names the hawks,
    // so the others still fail for their own reason. LOCK_NB makes a lock that cannot be had fail
    // at once and not hang the test.
    ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);
    for (const auto& each : cases) {
        std::vector<std::string> arguments{"career"};
        for (const std::string& path : each.data)
            arguments.insert(arguments.end(), {"--data", path});
        const ProgramResult result = run(dir.path(), arguments);
        EXPECT_EQ(result.status, 1) << each.what;
        EXPECT_EQ(result.out, "") << each.what;
        EXPECT_EQ(result.err, each.message) << each.what;
    }
}

TEST_F(LeagueEndToEnd, TwoPlayersOfOneNameInOneFileAreRefusedAsAmbiguous) {
    // The lions hold IDs 2 to 4, so this row becomes ID 5 and clashes with Doe, Jane, ID 3, once
    // case is ignored.
    writeText(dir / "lions" / "more.csv", "last_name,first_name,team\nDOE,jane,Lions\n");
    ASSERT_EQ(run(dir / "lions", {"import", "players", "more.csv", "--again"}).status, 0);
    // The hawks come first and are sound, so the message has to name the second file. It quotes
    // the later spelling, "DOE, jane".
    const ProgramResult result = run(dir.path(), {"career", "--data", "hawks", "--data", "lions"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "bsktball: lions/BSKTBALL.DAT: two players named \"DOE, jane\" (IDs 3 and 5); a "
              "career matches players by name\n");
}

// The CSV rows of text (the header first), split at commas (the fixtures hold no quotes).
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline splits at the line feed alone, so a row ended by CR LF still has its CR, which
        // would otherwise stick to the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::istringstream parts(line);
        for (std::string cell; std::getline(parts, cell, ',');) cells.push_back(cell);
        // getline gives no cell after a final comma: "Doe,Jane," would yield two cells. The empty
        // third is added here, so that column indexes hold for rows whose last value is empty. An
        // empty line gives a row without cells.
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

TEST_F(LeagueEndToEnd, TheLeaguesExportHoldsEveryFilesPlayersWithTheirFileAndID) {
    std::vector<std::string> arguments{"export"};
    for (const std::string& argument : dataOptions()) arguments.push_back(argument);
    const ProgramResult csv = run(dir.path(), arguments);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::vector<std::string>> rows = csvRows(csv.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0], "file");
    EXPECT_EQ(rows[0][1], "id");
    // Row 0 is the header. The counter runs on over the files while index starts again in each, so
    // the rows have to come file after file and by ID within a file.
    std::size_t row = 1;
    for (const Team& team : kTeams) {
        const std::vector<RecordBuffer> records =
            test::readRecords(dir / team.directory / kDataFileName);
        for (std::size_t index = 1; index < records.size(); ++index, ++row) {
            ASSERT_LT(row, rows.size());
            const PlayerRecord player(const_cast<RecordBuffer&>(records[index]));
            EXPECT_EQ(rows[row][0], team.directory);
            EXPECT_EQ(rows[row][1], std::to_string(index + 1));
            // With the file column in front, games is column 5, ftm column 6 and the points column
            // 29. A column added to the export before these moves them.
            EXPECT_EQ(rows[row][5], std::to_string(player.number(NumberField::Games)));
            EXPECT_EQ(rows[row][6], std::to_string(player.number(NumberField::FTMade)));
            // FGMade counts two-point goals only, so smith, john of the hawks has 3 + 2 * 4 + 3 *
            // 3 = 20 points.
            const long points = player.number(NumberField::FTMade) +
                                2L * player.number(NumberField::FGMade) +
                                3L * player.number(NumberField::ThreeMade);
            EXPECT_EQ(rows[row][29], std::to_string(points));
        }
    }
    // The counter ends at 1 + 8 = 9, the header and the eight players, so a surplus row at the end
    // fails here.
    EXPECT_EQ(row, rows.size());
    // JSON: the same players, file the first key of each object.
    arguments.insert(arguments.end(), {"--format", "json"});
    const ProgramResult json = run(dir.path(), arguments);
    ASSERT_EQ(json.status, 0) << json.err;
    // The ordered type keeps the keys as they were written. The plain json type sorts them, and
    // the check of the first key would say nothing about the output.
    const nlohmann::ordered_json objects = nlohmann::ordered_json::parse(json.out);
    ASSERT_EQ(objects.size(), rows.size() - 1);
    EXPECT_EQ(objects[0].begin().key(), "file");
    EXPECT_EQ(objects.back()["file"], "eagles");
    // One file: the export of that file as it is, without the column.
    const ProgramResult one = run(dir.path(), {"export", "--data", "hawks"});
    // The league form with a single --data must give the very bytes that the program gives when
    // run inside that directory.
    EXPECT_EQ(one.out, run(dir / "hawks", {"export"}).out);
    // A team of one file.
    const ProgramResult hawks =
        run(dir.path(), {"export", "--data", "lions", "--data", "hawks", "--team", "Hawks"});
    // The header and the three Hawks.
    EXPECT_EQ(csvRows(hawks.out).size(), 4u);
}

TEST_F(LeagueEndToEnd, TheLeadersAreRankedAcrossTheLeagueTiesInFileOrderThenByID) {
    struct Candidate {
        long points;
        std::string file;
        std::size_t id;
    };
    // Filled file by file and by ID within a file, which is already the order wanted among equals.
    std::vector<Candidate> candidates;
    for (const Team& team : kTeams) {
        const std::vector<RecordBuffer> records =
            test::readRecords(dir / team.directory / kDataFileName);
        for (std::size_t index = 1; index < records.size(); ++index) {
            const PlayerRecord player(const_cast<RecordBuffer&>(records[index]));
            candidates.push_back({player.number(NumberField::FTMade) +
                                      2L * player.number(NumberField::FGMade) +
                                      3L * player.number(NumberField::ThreeMade),
                                  team.directory, index + 1});
        }
    }
    // The sort has to be stable, since it compares points alone and leaves ties as they were
    // filled in. The first four are lions 2 and hawks 3 with 20 points, then hawks 2 and eagles 3
    // with 14. The fifth has 12, so the cut at four falls between different values.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.points > b.points; });
    std::vector<std::string> arguments{"leaders", "--by", "pts", "--top", "4"};
    for (const std::string& argument : dataOptions()) arguments.push_back(argument);
    const ProgramResult leaders = run(dir.path(), arguments);
    ASSERT_EQ(leaders.status, 0) << leaders.err;
    std::istringstream lines(leaders.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("Rank  File")) << line;
    for (std::size_t index = 0; index < 4; ++index) {
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream words(line);
        std::string rank, file, id;
        // Only the first three words are read. They hold no blanks, while the name that follows
        // may.
        words >> rank >> file >> id;
        EXPECT_EQ(file, candidates[index].file) << line;
        EXPECT_EQ(id, std::to_string(candidates[index].id)) << line;
        // The blank in front makes the whole last number match: a line ending in 120 does not pass
        // for 20.
        EXPECT_TRUE(line.ends_with(" " + std::to_string(candidates[index].points))) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;  // no tie at the cut in these files
}

TEST_F(LeagueEndToEnd, TheTeamsOfTheLeagueAreThoseOfEveryFile) {
    std::vector<std::string> arguments{"teams", "--format", "csv"};
    for (const std::string& argument : dataOptions()) arguments.push_back(argument);
    const ProgramResult teams = run(dir.path(), arguments);
    ASSERT_EQ(teams.status, 0) << teams.err;
    // The teams come in the order of the files and not by the alphabet, which would put the Eagles
    // first.
    EXPECT_EQ(teams.out, "team,players\r\nLions,3\r\nHawks,3\r\nEagles,2\r\n");
}

TEST_F(LeagueEndToEnd, AReadingJobWithAFileThatCannotBeUsedFailsWithNothingWritten) {
    const fs::path damaged = dir / "damaged";
    fs::create_directory(damaged);
    writeText(damaged / kDataFileName, std::string(100, 'x'));
    const fs::path locked = dir / "eagles" / kDataFileName;
    const UniqueFd holder(::open(locked.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);
    // The jobs that read a whole league, run against each kind of bad file. Only the first writes
    // to a file; the others would show partial work on standard output.
    for (const std::vector<std::string>& job :
         {std::vector<std::string>{"export", "--output", "out.csv"},
          std::vector<std::string>{"export", "--format", "json"},
          std::vector<std::string>{"leaders"}, std::vector<std::string>{"teams"},
          std::vector<std::string>{"games"}}) {
        for (const auto& [bad, message] :
             {std::pair<std::string, std::string>{"damaged", "damaged/BSKTBALL.DAT: Illegal Block"},
              {"eagles", "eagles/BSKTBALL.DAT: File Already Open"}}) {
            std::vector<std::string> arguments = job;
            // The bad file stands between two good ones, so neither reading it first nor reading
            // it last can hide output made from the others.
            arguments.insert(arguments.end(),
                             {"--data", "lions", "--data", bad, "--data", "hawks"});
            const ProgramResult result = run(dir.path(), arguments);
            EXPECT_EQ(result.status, 1) << job[0] << " " << bad;
            EXPECT_EQ(result.out, "") << job[0] << " " << bad;
            EXPECT_EQ(result.err, "bsktball: " + message + "\n") << job[0];
            // Checked after each run, so a file left by the first job would also fail the jobs
            // after it.
            EXPECT_FALSE(fs::exists(dir / "out.csv")) << job[0] << " " << bad;
        }
    }
    // An output that is one of the league's files is refused before anything is written.
    const std::string hawks = test::fileText(dir / "hawks" / kDataFileName);
    const ProgramResult over = run(dir.path(), {"export", "--data", "lions", "--data", "hawks",
                                                "--output", "hawks/BSKTBALL.DAT"});
    EXPECT_EQ(over.status, 1);
    // The status alone would not show that the file was spared, so its bytes are compared with
    // those read before the run.
    EXPECT_EQ(test::fileText(dir / "hawks" / kDataFileName), hawks);
}

// The points of a box score's rows: ftm + 2 fg2m + 3 fg3m (the columns of kTeams' games).
long boxScorePoints(const std::string& games) {
    long points = 0;
    const std::vector<std::vector<std::string>> rows = csvRows(games);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        points +=
            std::stol(rows[row][2]) + 2 * std::stol(rows[row][4]) + 3 * std::stol(rows[row][6]);
    }
    return points;
}

// The team of kTeams[team]: its directory's name capitalised.
std::string teamName(std::size_t team) {
    std::string name = kTeams[team].directory;
    name[0] = static_cast<char>(std::toupper(name[0]));
    return name;
}

// The points the players of a data file have on file.
long filePoints(const fs::path& file) {
    long points = 0;
    const std::vector<RecordBuffer> records = test::readRecords(file);
    for (std::size_t index = 1; index < records.size(); ++index) {
        const PlayerRecord player(const_cast<RecordBuffer&>(records[index]));
        points += player.number(NumberField::FTMade) + 2L * player.number(NumberField::FGMade) +
                  3L * player.number(NumberField::ThreeMade);
    }
    return points;
}

// The rows of a box score of kTeams logged as a game of team on date with the opponent's score
// (when known), by the four steps: the log and the totals agree.
void logBoxScore(const fs::path& directory, const std::string& games, const std::string& team,
                 const std::string& date, std::optional<long> opponentScore) {
    DataFile file(directory);
    file.open(DataFile::Access::ReadWrite);
    GameLog log(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
    // The new totals are built in this copy of the file's bytes. The file itself is left to
    // changeTotals, which gets the data file, the log and the finished image together.
    RecordImage image(test::fileText(directory / kDataFileName));
    std::vector<GameLine> lines;
    const std::vector<std::vector<std::string>> rows = csvRows(games);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        GameLine line;
        line.playerId = std::stoi(rows[row][0]);
        // The record is dereferenced unchecked, so each id in the box score must be a player of
        // this file.
        RecordBuffer record = *image.readRecord(line.playerId);
        PlayerRecord player(record);
        // Cell 0 is the id, so count number n is in cell n + 1. One index serves the box score's
        // columns, the line's fields and the stored fields, which must therefore share one order.
        for (std::size_t count = 0; count < std::size(kCountFields); ++count) {
            const long value = std::stol(rows[row][count + 1]);
            // The same value goes into the log's line and onto the stored total. If only one of
            // them changed, the log and the totals would no longer agree.
            line.*kCountFields[count].count = value;
            player.setNumber(
                kStoredCountFields[count],
                static_cast<std::int16_t>(player.number(kStoredCountFields[count]) + value));
        }
        image.writeRecord(line.playerId, record);
        lines.push_back(line);
    }
    Game game;
    game.date = date;
    game.team = team;
    game.opponent = "Rivals";
    game.opponentScore = opponentScore;
    game.source = "box.csv";
    changeTotals(file, log, image.content(), {LogChange::Kind::AddGame, game, lines, 0});
}

// The league's games are each file's games, file after file, each row starting with its file
// when there are several; the records are over them all; --team is the league's rule.
TEST_F(LeagueEndToEnd, TheLeaguesGamesAreEveryFilesGamesInTheOrderGivenWithTheirFile) {
    // A second game of the Lions, earlier, with an opponent and its score: a record to count.
    writeText(dir / "lions" / "more.csv", "id,ftm,fta\n2,3,4\n");
    // Player 2 makes 3 free throws, so the Lions win 3 to 1, the one win in the records below.
    ASSERT_EQ(run(dir / "lions", {"import", "games", "more.csv", "--date", "2000-01-02",
                                  "--opponent", "Hawks", "--opponent-score", "1"})
                  .status,
              0);
    // Built from what each file lists by itself, so the test holds the league's list to the single
    // lists and not to fixed text.
    std::string expected = "file,";
    for (const Team& team : kTeams) {
        const ProgramResult own = run(dir / team.directory, {"games", "--format", "csv"});
        ASSERT_EQ(own.status, 0) << own.err;
        const std::size_t header = own.out.find("\r\n") + 2;
        // The header is taken from the first file only: after that, expected is longer than
        // "file,".
        if (expected == "file,") expected += own.out.substr(0, header);
        std::istringstream rows(own.out.substr(header));
        for (std::string row; std::getline(rows, row);) {
            // getline takes off the line feed but leaves the CR in row, so adding "\n" restores
            // the CR LF that the program writes.
            expected += std::string(team.directory) + "," + row + "\n";
        }
    }
    // The format comes before the data options here, so its value is arguments[2] and is replaced
    // there for the later runs.
    std::vector<std::string> arguments{"games", "--format", "csv"};
    for (const std::string& argument : dataOptions()) arguments.push_back(argument);
    const ProgramResult csv = run(dir.path(), arguments);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, expected);
    EXPECT_EQ(csvRows(csv.out).size(), 5u) << "four games and the header";
    // Cell 1, after the file, is the game's number. The game was logged second but has the earlier
    // date, and the list goes by date.
    EXPECT_EQ(csvRows(csv.out)[1][1], "2") << "the Lions' earlier game first";

    arguments[2] = "json";
    const ProgramResult json = run(dir.path(), arguments);
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::ordered_json games = nlohmann::ordered_json::parse(json.out);
    ASSERT_EQ(games["games"].size(), 4u);
    for (const auto& game : games["games"]) EXPECT_EQ(game.begin().key(), "file");
    EXPECT_EQ(games["games"][3]["file"], "eagles");
    // The eagles' one box score: 12 + 14 = 26 points.
    EXPECT_EQ(games["games"][3]["points"], boxScorePoints(kTeams[2].games));
    // A game without the opponent's score counts under games but is no win, loss or tie, so the
    // Lions' two games show a single result.
    EXPECT_EQ(games["records"],
              nlohmann::ordered_json::parse(
                  R"([{"team":"Lions","games":2,"wins":1,"losses":0,"ties":0},)"
                  R"({"team":"Hawks","games":1,"wins":0,"losses":0,"ties":0},)"
                  R"({"team":"Eagles","games":1,"wins":0,"losses":0,"ties":0}])"));

    arguments[2] = "text";
    const ProgramResult text = run(dir.path(), arguments);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, 12), "file    game");
    EXPECT_NE(text.out.find("\nLions: 1-0 in 2 games (1 without the opponent's score)\n"
                            "Hawks: 0-0 in 1 game (1 without the opponent's score)\n"),
              std::string::npos)
        << text.out;

    // One file: its own games, without a file column; a team across the league.
    const ProgramResult one = run(dir.path(), {"games", "--data", "hawks"});
    // A single --data leaves out the file column, so the output equals that of a run inside the
    // directory.
    EXPECT_EQ(one.out, run(dir / "hawks", {"games"}).out);
    const ProgramResult hawks =
        run(dir.path(), {"games", "--data", "lions", "--data", "hawks", "--team", "Hawks"});
    ASSERT_EQ(hawks.status, 0) << hawks.err;
    EXPECT_EQ(hawks.out.find("Lions"), std::string::npos) << hawks.out;
    EXPECT_NE(hawks.out.find("\nhawks  "), std::string::npos) << hawks.out;
    const ProgramResult nobody =
        run(dir.path(), {"games", "--data", "lions", "--data", "hawks", "--team", "Owls"});
    EXPECT_EQ(nobody.status, 1);
    EXPECT_EQ(nobody.out, "");
    // rfind with position 0 can match at the start only, so this tests the beginning of the
    // message.
    EXPECT_EQ(nobody.err.rfind("bsktball: no player is on team \"Owls\"", 0), 0u) << nobody.err;

    // A file without a log has no games; a log that is not one is named, nothing written.
    const fs::path fresh = dir / "fresh";
    fs::create_directory(fresh);
    writeText(fresh / "roster.csv", kTeams[0].roster);
    // Only the roster is imported, so this directory has a data file and no game log.
    ASSERT_EQ(run(fresh, {"import", "players", "roster.csv"}).status, 0);
    const ProgramResult withFresh =
        run(dir.path(), {"games", "--format", "csv", "--data", "fresh", "--data", "eagles"});
    ASSERT_EQ(withFresh.status, 0) << withFresh.err;
    // The header and the Eagles' one game; the file without a log adds no row and is no error.
    EXPECT_EQ(csvRows(withFresh.out).size(), 2u) << withFresh.out;
    EXPECT_FALSE(fs::exists(fresh / "BSKTBALL.DB")) << "a reading job makes no log";
    writeText(fresh / "BSKTBALL.DB", "not a database, not at all: sixteen bytes and more\n");
    // The good file comes first, so the empty output below shows that its games were not written
    // before the bad log was met.
    const ProgramResult broken = run(dir.path(), {"games", "--data", "eagles", "--data", "fresh"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(broken.err.rfind("bsktball: fresh/BSKTBALL.DB: ", 0), 0u) << broken.err;
}

TEST_F(LeagueEndToEnd, TheLeaguesSeasonPageHoldsTheStandingsFromTheLogsTeamTotalsAndLeaders) {
    // Each team's box score logged as a game with the opponent's score: the Lions win by 2,
    // the Hawks lose by 6, the Eagles tie; the Hawks have one more game, without a score, and
    // every team the game its files were made with (imported without one).
    const long margins[] = {2, -6, 0};
    // The games in each log at the end: one from the fixture's import and one logged in the loop,
    // plus a second logged one for the Hawks.
    const long games[] = {2, 3, 2};
    std::vector<long> points;
    for (std::size_t team = 0; team < std::size(kTeams); ++team) {
        // The opponent's score is the team's points less the margin: 32 - 2 = 30 against the
        // Lions, 34 + 6 = 40 against the Hawks and 26 against the Eagles.
        points.push_back(boxScorePoints(kTeams[team].games));
        logBoxScore(dir / kTeams[team].directory, kTeams[team].games, teamName(team), "2020-01-05",
                    points[team] - margins[team]);
    }
    logBoxScore(dir / "hawks", kTeams[1].games, "Hawks", "2020-01-12", std::nullopt);
    std::vector<std::string> arguments{"export", "--format", "html"};
    for (const std::string& argument : dataOptions()) arguments.push_back(argument);
    const ProgramResult page = run(dir.path(), arguments);
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.err, "");
    const std::string& html = page.out;
    // The default title: the teams' names joined.
    EXPECT_NE(html.find("<h1>Lions, Hawks, Eagles</h1>"), std::string::npos);
    EXPECT_NE(html.find("<title>Lions, Hawks, Eagles: season statistics</title>"),
              std::string::npos);
    // The standings by win percentage: Lions 1-0, Eagles 0-0-1, Hawks 0-1; G counts the games
    // without a score, which are in neither the record nor PF and PA.
    const struct {
        // An index into kTeams, points, margins and games. The entries stand in the order of the
        // standings, which is not the order of the files.
        std::size_t team;
        const char* record;  // W, L, T, Pct
    } order[] = {{0, "<td>1</td><td>0</td><td>0</td><td data-v=\"1\">1.000</td>"},
                 {2, "<td>0</td><td>0</td><td>1</td><td data-v=\"0.5\">.500</td>"},
                 {1, "<td>0</td><td>1</td><td>0</td><td data-v=\"0\">.000</td>"}};
    // Moves forward with each row found, so the loop checks the order of the rows as well as their
    // content.
    std::size_t previous = html.find("<section id=\"standings\">");
    ASSERT_NE(previous, std::string::npos);
    for (const auto& [team, record] : order) {
        const long pointsFor = points[team];
        const long against = points[team] - margins[team];
        // For the Lions this is 2 games, 1-0-0, 32 for, 30 against, +2 and 1 game without a score.
        // Each team has exactly one game with a score, hence games - 1 in the last cell. The plus
        // sign is for gains alone, so a tie shows 0.
        const std::string row = "<tr><td>" + teamName(team) + "</td><td>" +
                                std::to_string(games[team]) + "</td>" + record + "<td>" +
                                std::to_string(pointsFor) + "</td><td>" + std::to_string(against) +
                                "</td><td data-v=\"" + std::to_string(margins[team]) + "\">" +
                                (margins[team] > 0 ? "+" : "") + std::to_string(margins[team]) +
                                "</td><td>" + std::to_string(games[team] - 1) + "</td></tr>";
        const std::size_t at = html.find(row);
        ASSERT_NE(at, std::string::npos) << row;
        EXPECT_GT(at, previous) << row;
        previous = at;
    }
    // 1 for the Lions, 2 for the Hawks and 1 for the Eagles.
    EXPECT_NE(html.find("4 games have no opponent's score"), std::string::npos);
    // Team totals: G the team's games, PTS every player's points on file.
    const std::size_t totals = html.find("<section id=\"team-totals\">");
    ASSERT_NE(totals, std::string::npos);
    for (std::size_t team = 0; team < std::size(kTeams); ++team) {
        // These are totals on file and not the points of the scored game: 64 for the lions, 3 * 34
        // = 102 for the hawks and 52 for the eagles.
        const long onFile = filePoints(dir / kTeams[team].directory / kDataFileName);
        // The search starts at the section, since a row of the standings also begins with the team
        // and its games.
        EXPECT_NE(html.find(">" + teamName(team) + "</td><td>" + std::to_string(games[team]) +
                                "</td><td>" + std::to_string(onFile) + "</td>",
                            totals),
                  std::string::npos)
            << teamName(team);
    }
    // The leaders across the league, named with their team; every file's players in the tables.
    const std::size_t chart = html.find("<figure class=\"chart\" id=\"points-chart\">");
    ASSERT_NE(chart, std::string::npos);
    for (const char* label : {"Smith, John (Lions)", "Roe, Rick (Hawks)", "Park, Sue (Eagles)"}) {
        EXPECT_NE(html.find(label, chart), std::string::npos) << label;
    }
    // Eight and not seven: the page counts the players of each file, while a career joins the two
    // Smiths.
    EXPECT_NE(html.find("8 players \u00B7 3 data files"), std::string::npos);

    // --title, to a file; past three teams the default is "League".
    arguments.insert(arguments.end(), {"--title", "Cup & <Co>", "--output", "league.html"});
    const ProgramResult titled = run(dir.path(), arguments);
    ASSERT_EQ(titled.status, 0) << titled.err;
    EXPECT_EQ(titled.out, "");
    // The title is escaped for HTML, so its ampersand and angle brackets show as text.
    EXPECT_NE(test::fileText(dir / "league.html").find("<h1>Cup &amp; &lt;Co&gt;</h1>"),
              std::string::npos);
    const fs::path owls = dir / "owls";
    fs::create_directory(owls);
    writeText(owls / "roster.csv", "last_name,first_name,team\nOwl,Oz,Owls\n");
    ASSERT_EQ(run(owls, {"import", "players", "roster.csv"}).status, 0);
    // A fourth file, which makes the title fall back to "League".
    std::vector<std::string> four{"export", "--format", "html", "--data", "owls"};
    for (const std::string& argument : dataOptions()) four.push_back(argument);
    const ProgramResult league = run(dir.path(), four);
    ASSERT_EQ(league.status, 0) << league.err;
    EXPECT_NE(league.out.find("<h1>League</h1>"), std::string::npos);
    // One file is that file's own page.
    const ProgramResult one = run(dir.path(), {"export", "--format", "html", "--data", "hawks"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out.find("id=\"standings\""), std::string::npos);
    EXPECT_NE(one.out.find("<h1>All players</h1>"), std::string::npos);
    // --title is the season page's alone.
    const ProgramResult csv =
        run(dir.path(), {"export", "--title", "X", "--data", "hawks", "--data", "lions"});
    // Status 2 marks wrong usage, as opposed to 1 for a job that failed on its files.
    EXPECT_EQ(csv.status, 2);
    EXPECT_EQ(csv.out, "");
}

TEST_F(LeagueEndToEnd, TheLeaguesSeasonPageWithAFileThatCannotBeUsedIsNotWritten) {
    const fs::path damaged = dir / "damaged";
    fs::create_directory(damaged);
    writeText(damaged / kDataFileName, std::string(100, 'x'));
    const fs::path badLog = dir / "bad";
    fs::create_directory(badLog);
    // A sound data file beside a log that is none, so the log is the only thing that can stop this
    // case.
    fs::copy_file(dir / "eagles" / kDataFileName, badLog / kDataFileName);
    writeText(badLog / "BSKTBALL.DB", std::string(4096, 'x'));
    const fs::path locked = dir / "eagles" / kDataFileName;
    const UniqueFd holder(::open(locked.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);
    // The last message is cut off after the log's path, so only the file named is checked there
    // and not the wording of the error.
    for (const auto& [bad, message] :
         {std::pair<std::string, std::string>{"damaged", "damaged/BSKTBALL.DAT: Illegal Block"},
          {"eagles", "eagles/BSKTBALL.DAT: File Already Open"},
          {"bad", "bad/BSKTBALL.DB: "}}) {
        // Both ways out are tried: result.out has to stay empty for the one, and page.html must
        // not appear for the other.
        for (const char* output : {"-", "page.html"}) {
            const ProgramResult result =
                run(dir.path(), {"export", "--format", "html", "--output", output, "--data",
                                 "lions", "--data", bad, "--data", "hawks"});
            EXPECT_EQ(result.status, 1) << bad;
            EXPECT_EQ(result.out, "") << bad;
            EXPECT_TRUE(result.err.starts_with("bsktball: " + message)) << result.err;
            EXPECT_FALSE(fs::exists(dir / "page.html")) << bad;
        }
    }
}

// A game logged with the lions' totals by the four steps, so that the season has a log.
void logAGame(const fs::path& directory) {
    DataFile file(directory);
    file.open(DataFile::Access::ReadWrite);
    GameLog log(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
    RecordImage image(test::fileText(directory / kDataFileName));
    // Player 2 is Smith, John. He goes from 1 game and 4 of 6 free throws to 2 games and 7 of 10,
    // the numbers the career test looks for after the close.
    RecordBuffer record = *image.readRecord(2);
    PlayerRecord player(record);
    player.setNumber(NumberField::Games,
                     static_cast<std::int16_t>(player.number(NumberField::Games) + 1));
    player.setNumber(NumberField::FTMade,
                     static_cast<std::int16_t>(player.number(NumberField::FTMade) + 3));
    player.setNumber(NumberField::FTAttempts,
                     static_cast<std::int16_t>(player.number(NumberField::FTAttempts) + 4));
    image.writeRecord(2, record);
    Game game;
    game.date = "2026-12-19";
    game.team = "Lions";
    game.opponent = "Hawks";
    game.source = "box.csv";
    GameLine line;
    // The line must hold just what was added to the record above: 1 game, 3 made and 4 tried.
    line.playerId = 2;
    line.games = 1;
    line.ftm = 3;
    line.fta = 4;
    changeTotals(file, log, image.content(), {LogChange::Kind::AddGame, game, {line}, 0});
}

TEST_F(LeagueEndToEnd, ASeasonClosedGoesOnWithTheSamePlayersAndItsCareerCountsBoth) {
    const fs::path lions = dir / "lions";
    logAGame(lions);
    // Read after the game is logged and before the close, since these are the bytes that the kept
    // files must match.
    const std::string old = test::fileText(lions / kDataFileName);
    const std::string oldLog = test::fileText(lions / "BSKTBALL.DB");
    const ProgramResult closed = run(lions, {"season", "close", "s2026"});
    ASSERT_EQ(closed.status, 0) << closed.err;
    EXPECT_EQ(closed.out,
              "season kept as s2026.DAT and s2026.DB; BSKTBALL.DAT goes on with 3 players, "
              "every count 0\n");
    EXPECT_EQ(test::fileText(lions / "s2026.DAT"), old);
    EXPECT_EQ(test::fileText(lions / "s2026.DB"), oldLog);
    EXPECT_FALSE(fs::exists(lions / "BSKTBALL.DB"));
    // The same players under the same IDs, names, teams and comments, every count 0.
    const std::vector<RecordBuffer> before = test::readRecords(lions / "s2026.DAT");
    const std::vector<RecordBuffer> after = test::readRecords(lions / kDataFileName);
    ASSERT_EQ(after.size(), before.size());
    // The control record is carried over unchanged; only the players' counts start again.
    EXPECT_EQ(after[0], before[0]);
    for (std::size_t id = 1; id < after.size(); ++id) {
        for (const TextField field :
             {TextField::LastName, TextField::FirstName, TextField::Team, TextField::Comments}) {
            EXPECT_EQ(recordText(after[id], field), recordText(before[id], field));
        }
        // The value of NumberField::Games is used as a byte offset. From there to the end of the
        // record each byte must be 0, which covers the counts without listing them.
        for (std::size_t offset = static_cast<std::size_t>(NumberField::Games);
             offset < kRecordSize; ++offset) {
            EXPECT_EQ(after[id][offset], 0) << "ID " << id + 1;
        }
    }
    EXPECT_EQ(run(lions, {"check"}).status, 0);
    // Refused, nothing changed, once NAME is taken.
    const ProgramResult again = run(lions, {"season", "close", "s2026"});
    // The second close finds s2026.DAT in the way and must fail before it changes anything.
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "bsktball: s2026.DAT: already exists; nothing closed\n");
    // The career over the two seasons: the old season's counts, one season with games.
    const ProgramResult career =
        run(lions, {"career", "--data", "s2026.DAT", "--data", ".", "--format", "csv"});
    ASSERT_EQ(career.status, 0) << career.err;
    // One season, since the new one has no games yet, with 2 games and 7 of 10 free throws, all
    // from the kept file.
    EXPECT_NE(career.out.find("\r\nSmith,John,Lions,1,2,7,10,"), std::string::npos) << career.out;
}

TEST_F(LeagueEndToEnd, SeasonCloseRefusesANameWithItsExtensionAsAUsageError) {
    // An extension in upper case, one in lower case, and a name that ends in a slash.
    for (const char* name : {"s2026.DAT", "s2026.db", "sub/"}) {
        const ProgramResult result = run(dir / "lions", {"season", "close", name});
        EXPECT_EQ(result.status, 2) << name;
        EXPECT_EQ(result.out, "") << name;
    }
    // Just the two CSV files and what the imports left, so no refused call made a file.
    EXPECT_EQ(test::namesIn(dir / "lions"),
              (std::vector<std::string>{"BSKTBALL.BAK", "BSKTBALL.DAT", "BSKTBALL.DB", "games.csv",
                                        "roster.csv"}));
}

TEST_F(LeagueEndToEnd, SeasonCloseKilledAtRandomMomentsLeavesTheOldSeasonOrTheNewOneWithNameWhole) {
    // The season as it is before each round: the lions' files with a logged game.
    const fs::path model = dir / "lions";
    logAGame(model);
    const std::string old = test::fileText(model / kDataFileName);
    const std::string oldLog = test::fileText(model / "BSKTBALL.DB");
    const std::string oldBackup = test::fileText(model / "BSKTBALL.BAK");
    const fs::path round = dir / "round";
    // Puts back the same starting bytes for each round and removes what the last one left. Without
    // this a kept.DAT from an earlier round would make the close refuse.
    const auto freshRound = [&] {
        fs::remove_all(round);
        fs::create_directory(round);
        writeText(round / kDataFileName, old);
        writeText(round / "BSKTBALL.DB", oldLog);
        writeText(round / "BSKTBALL.BAK", oldBackup);
    };
    // One close that is left to finish. It gives the bytes of the new season and the time a close
    // takes, and both are needed for the rounds below.
    freshRound();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(run(round, {"season", "close", "kept"}).status, 0);
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    const std::string fresh = test::fileText(round / kDataFileName);
    // If the two were equal, each round would count as old and new at once and prove nothing.
    ASSERT_NE(fresh, old);

    // A fixed seed repeats the draws, but their range comes from the measured time, so the moments
    // still differ between runs.
    std::mt19937 random(20261219);
    // The range goes a quarter past the measured time, so some kills may come after the work is
    // done: 8000 microseconds would give 0 to 10000.
    std::uniform_int_distribution<long> moment(0, duration.count() * 5 / 4);
    int oldSeen = 0;
    int newSeen = 0;
    for (int each = 0; each < 24; ++each) {
        SCOPED_TRACE("round " + std::to_string(each));
        freshRound();
        StartedProgram close({{"season", "close", "kept"}, round});
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        // SIGKILL cannot be caught, so the program gets no chance to tidy up and the files stay as
        // they were at that moment.
        close.sendSignal(SIGKILL);
        // The files are read only after this, when the killed process can no longer change them.
        close.finish();
        const std::string now = test::fileText(round / kDataFileName);
        const bool isOld = now == old;
        const bool isNew = now == fresh;
        // A mix of both, or a file cut short, fails here: the data file must change over in one
        // step.
        ASSERT_TRUE(isOld || isNew) << "neither the old season nor the new one";
        // Once the new season is in place the kept pair must already be whole, since the old
        // counts are then nowhere else in the live file.
        if (isNew) {
            EXPECT_EQ(test::fileText(round / "kept.DAT"), old);
            EXPECT_EQ(test::fileText(round / "kept.DB"), oldLog);
        } else {
            // Before the change the log may still have its own name or already be set aside as
            // BSKTBALL.DB.CLOSE. The two contents joined equal the old log if one of them holds it
            // whole and the other adds nothing, so neither a lost log nor a doubled one passes.
            EXPECT_EQ(
                test::fileText(round / "BSKTBALL.DB") + test::fileText(round / "BSKTBALL.DB.CLOSE"),
                oldLog);
        }
        oldSeen += isOld;
        newSeen += isNew;
        // The next close completes or takes back what was stopped: made again after the old
        // season, refused after the new one; either way the new season with NAME whole.
        const ProgramResult next = run(round, {"season", "close", "kept"});
        // After the old season the close is made again and succeeds; after the new one kept.DAT
        // exists, so it is refused with 1.
        EXPECT_EQ(next.status, isOld ? 0 : 1) << next.err;
        EXPECT_EQ(test::fileText(round / kDataFileName), fresh);
        EXPECT_EQ(test::fileText(round / "kept.DAT"), old);
        EXPECT_EQ(test::fileText(round / "kept.DB"), oldLog);
        // The exact list shows that no BSKTBALL.DB.CLOSE or other leftover survives the second
        // close, whichever moment the kill hit.
        EXPECT_EQ(test::namesIn(round),
                  (std::vector<std::string>{"BSKTBALL.BAK", "BSKTBALL.DAT", "BSKTBALL.DB.BAK",
                                            "kept.DAT", "kept.DB"}));
        EXPECT_EQ(run(round, {"check"}).status, 0);
    }
    // Printed and not checked, as the split depends on the machine's timing. A count of 0 on one
    // side means that this run did not test that outcome.
    std::cout << "[ kills ] " << oldSeen << " left the old season, " << newSeen << " the new one\n";
}

}  // namespace
}  // namespace bsk::e2e
