// The walk that the four reports share: the team filter, the end of the file, read failures,
// page breaks and long files.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/statistics_report_fixture.h"

namespace bsk::test {
namespace {

// What one report is expected to do. The step name is the one its file errors carry, and
// playersPerPage differs because a page has room for 50 player lines: 50 players at one line each,
// or 25 at the two lines the IDs listing uses.
struct ReportKind {
    const char* name;
    ReportCall call;
    const char* stepName;
    int playersPerPage;
};

const ReportKind kReports[] = {
    {"offensive", &StatisticsReports::OFFENSIVEREPORT, "BsktREP1", 50},
    {"defensive", &StatisticsReports::DEFENSIVEREPORT, "BsktREP2", 50},
    {"personal", &StatisticsReports::PERSONALREPORT, "BsktREP3", 50},
    {"IDs listing", &StatisticsReports::IDLISTREPORT, "BsktREP4", 25},
};

// Splits at CR LF and drops whatever follows the last pair, so "A\r\nB\r\n\f" gives "A" and "B". A
// form feed between pages stays at the front of the next page's first line.
std::vector<std::string> reportLines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        lines.push_back(report.substr(start, end - start));
    }
    return lines;
}

// The IDs of an IDs listing, in print order.
std::vector<int> listedIds(const std::string& report) {
    const std::vector<std::string> lines = reportLines(report);
    std::vector<int> ids;
    // Six heading lines come first, then two lines for a player: the one with the ID and the
    // comment. This holds for a single page only, since a second page would bring its own
    // headings.
    for (std::size_t index = 6; index < lines.size(); index += 2) {
        // The ID is in the first five columns, enough for 32767; stoi skips leading blanks and
        // throws if there is no number.
        ids.push_back(std::stoi(lines[index].substr(0, 5)));
    }
    return ids;
}

// Keeps the team exactly as given, so a caller that wants the stored form must pass it through
// storedTeam.
PlayerData onTeam(std::string team) {
    return {.lastName = "X", .firstName = "Y", .team = std::move(team), .games = 1};
}

TEST(ReportWalk, TeamSelectionMatchesTheStoredTeamExactly) {
    // IDs are record numbers and record 1 is the control record, so these seven players get IDs 2
    // to 8 in this order.
    ReportRun run({onTeam(storedTeam("Hawks")), onTeam(storedTeam("hawks")), onTeam("Hawks"),
                   onTeam(storedTeam(" Hawks")), onTeam(storedTeam("ALL")), onTeam(""),
                   onTeam(storedTeam("Hawks"))});
    struct Case {
        std::string selection;
        std::vector<int> ids;
    };
    // "ALL" as typed selects everyone, while its stored form selects just player 6. The bare
    // "Hawks" finds player 4 and not 2 or 8, and the stored form of an empty name does not match
    // the empty team of player 7.
    const Case cases[] = {
        {"ALL", {2, 3, 4, 5, 6, 7, 8}}, {storedTeam("Hawks"), {2, 8}},
        {storedTeam("hawks"), {3}},     {"Hawks", {4}},
        {storedTeam(" Hawks"), {5}},    {storedTeam("ALL"), {6}},
        {storedTeam("Eagles"), {}},     {storedTeam(""), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("[" + test.selection + "]");
        EXPECT_EQ(listedIds(run.print(&StatisticsReports::IDLISTREPORT, test.selection)), test.ids);
    }
}

// Every report of one team is the report of a file that holds only that team: its players,
// totals over them alone, and the team in the title.
TEST(ReportWalk, ATeamIsPrintedAsIfItWereTheWholeFile) {
    const auto player = [](std::string team, std::int16_t scale) {
        // The product is an int, and braces refuse to narrow it to a 16-bit field without the
        // cast.
        const auto count = [scale](int factor) {
            return static_cast<std::int16_t>(scale * factor);
        };
        return PlayerData{.lastName = "P" + std::to_string(scale),
                          .firstName = "F",
                          .team = std::move(team),
                          .comments = "C",
                          .games = count(2),
                          .ftAttempts = count(5),
                          .ftMade = count(3),
                          .fgAttempts = count(9),
                          .fgMade = count(4),
                          .threeAttempts = count(4),
                          .threeMade = count(1),
                          .offRebounds = count(6),
                          .assists = count(7),
                          .blocks = count(2),
                          .steals = count(3),
                          .defRebounds = count(8),
                          .fouls = count(5),
                          .turnovers = count(4)};
    };
    // The scales differ so that a stray player shows in the totals: the Hawks have 2 + 6 = 8
    // games, and letting in the player of scale 5 would make it 18.
    const std::string hawks = storedTeam("Hawks");
    // The team's players come first, so that their IDs are the same in both files.
    const std::vector<PlayerData> team = {player(hawks, 1), player(hawks, 3)};
    std::vector<PlayerData> mixed = team;
    mixed.push_back(player(storedTeam("Eagles"), 5));
    mixed.push_back(player(storedTeam("hawks"), 7));
    mixed.push_back(player("Hawks", 11));
    ReportRun mixedRun(mixed);
    ReportRun teamRun(team);
    for (const ReportKind& report : kReports) {
        SCOPED_TRACE(report.name);
        std::string expected = teamRun.print(report.call);
        const std::size_t title = expected.find("for: ALL\r\n");
        ASSERT_NE(title, std::string::npos);
        // Skips the five characters of "for: " and puts the team over "ALL". After that the two
        // reports must agree byte for byte.
        expected.replace(title + 5, 3, hawks);
        EXPECT_EQ(mixedRun.print(report.call, hawks), expected);
    }
}

TEST(ReportWalk, ReadsToTheEndOfTheFileAndIgnoresAPartialRecord) {
    // NextRecord says one player; three whole records and part of a fourth follow it.
    std::vector<std::uint8_t> bytes;
    // Takes a size so that the last record can be cut short.
    const auto append = [&](const RecordBuffer& record, std::size_t size) {
        bytes.insert(bytes.end(), record.begin(), record.begin() + static_cast<long>(size));
    };
    append(controlRecord(3), kRecordSize);
    for (int player = 0; player < 4; ++player) {
        // Players 0 to 2 are whole, and the fourth lacks its last byte, the smallest cut that
        // makes a record partial.
        append(playerRecord(onTeam("T")), player < 3 ? kRecordSize : kRecordSize - 1);
    }
    ReportRun run(bytes);
    EXPECT_EQ(listedIds(run.print(&StatisticsReports::IDLISTREPORT)), (std::vector<int>{2, 3, 4}));
}

TEST(ReportWalk, ReadFailureEndsOnTheFileErrorScreenWithTheReportsStep) {
    for (const ReportKind& report : kReports) {
        SCOPED_TRACE(report.name);
        ReportRun run({onTeam("T")});
        // With the file closed beneath it, the report's first read fails with NotOpen. The run is
        // built anew in the loop because the closed file cannot serve the next report.
        run.env.comm.file().close();
        try {
            run.print(report.call);
            // Reached only if print returns, which would otherwise let the test pass without
            // checking anything.
            ADD_FAILURE() << "the report ended normally";
        } catch (const FileErrorExit& exit) {
            EXPECT_EQ(exit.status, file_status::NotOpen);
            EXPECT_EQ(exit.step, report.stepName);
        }
        // The error must not leave the printer open, even though the report was left by an
        // exception.
        EXPECT_FALSE(run.printer.out().isOpen());
    }
}

TEST(ReportWalk, PageBreakAfterAFullPageOfPlayers) {
    for (const ReportKind& report : kReports) {
        SCOPED_TRACE(report.name);
        // One player short of a page and exactly a page are the two sides of the boundary.
        for (int players : {report.playersPerPage - 1, report.playersPerPage}) {
            SCOPED_TRACE(players);
            ReportRun run(std::vector<PlayerData>(static_cast<std::size_t>(players), onTeam("T")));
            const std::string printed = run.print(report.call);
            const std::string firstPage = printed.substr(0, printed.find('\f'));
            const int linesPerPlayer = 50 / report.playersPerPage;
            const bool statistics = report.playersPerPage == 50;
            const bool fullPage = players == report.playersPerPage;
            // A full page ends with the last player; otherwise the closing lines follow.
            const auto lineEnds = std::count(firstPage.begin(), firstPage.end(), '\n');
            // Six heading lines plus the players: 49 in a statistics report give 6 + 49 + 2 = 57
            // lines, 50 give 56. The IDs listing has no closing lines, so 24 players give 54 and
            // 25 give 56.
            EXPECT_EQ(lineEnds, 6 + players * linesPerPlayer + (statistics && !fullPage ? 2 : 0));
            // After a full page a second one follows, and both end in a form feed.
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), fullPage ? 2 : 1);
        }
    }
}

TEST(ReportWalk, FileLongerThanTheLastRecordNumberEndsThereQuickly) {
    // 32,766 players fill records 2 to 32767; a foreign file goes on past them.
    PlayerData player = onTeam("T");
    // One attempt and one game a player make the totals equal the number of players read, 32766.
    // Reading the whole file would give 32799.
    player.ftAttempts = 1;
    const RecordBuffer control = controlRecord(32767);
    const RecordBuffer record = playerRecord(player);
    std::vector<std::uint8_t> bytes(control.begin(), control.end());
    // Writes 32,799 records, the last 33 of them numbered beyond 32767.
    for (int number = 2; number <= 32800; ++number) {
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    ReportRun run(bytes);

    // The players have no comment, so the last line of the IDs listing is 80 blanks.
    const std::string comment = "      " + std::string(74, ' ') + "\r\n";
    const std::pair<ReportCall, std::string> endings[] = {
        {&StatisticsReports::OFFENSIVEREPORT,
         "** TOTALS **       32766   0 0.000   0   0 0.000   0   0 0.000   0   0\r\n\f"},
        {&StatisticsReports::DEFENSIVEREPORT,
         "** TOTALS **       32766     0   0.0     0   0.0     0   0.0\r\n\f"},
        {&StatisticsReports::PERSONALREPORT,
         "** TOTALS **       32766     0   0.0     0   0.0     0   0.0     0   0.0\r\n\f"},
        {&StatisticsReports::IDLISTREPORT,
         "32767                    X Y T     1\r\n" + comment + "\f"},
    };
    for (const auto& [report, ending] : endings) {
        SCOPED_TRACE(ending);
        const auto start = std::chrono::steady_clock::now();
        // Only the run is timed; the text is fetched after the clock has stopped.
        run.runReport(report);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(run.printed().ends_with(ending));
        // Tens of milliseconds in an optimised build; the bound is loose enough for debug and
        // sanitizer builds and still catches a walk that crawls.
        EXPECT_LT(elapsed, std::chrono::seconds(5));
    }
}

}  // namespace
}  // namespace bsk::test
