// The sums over a whole file of players at the count limit, through the built program: the
// totals lines of the reports and the totals of the season page hold the exact sums, which
// pass 32 bits, as decimal numbers wider than their columns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

constexpr int kPlayers = 11000;
constexpr std::int16_t kLimit = 32767;

// Every count of every player at the limit: each count sums to 11,000 x 32,767 = 360,437,000,
// total rebounds to twice that and points (6 per made free throw, field goal and
// three-pointer) to 2,162,622,000, past 2^31.
test::PlayerData playerAtTheLimit() {
    test::PlayerData player = test::storedPlayer("LIMIT", "Max", "Hawks", "");
    for (std::int16_t* count :
         {&player.games, &player.ftAttempts, &player.ftMade, &player.fgAttempts, &player.fgMade,
          &player.threeAttempts, &player.threeMade, &player.offRebounds, &player.assists,
          &player.blocks, &player.steals, &player.defRebounds, &player.fouls, &player.turnovers}) {
        *count = kLimit;
    }
    return player;
}

class CountLimitEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeDataFile(dir / kDataFileName,
                            std::vector<test::PlayerData>(kPlayers, playerAtTheLimit()));
    }

    ProgramResult run(std::vector<std::string> arguments) const {
        return runProgram({std::move(arguments), dir.path(), fixedClockEnvironment()});
    }

    test::TempDir dir;
};

// The last line of a report, before its final line end and form feed.
std::string totalsLine(const std::string& report) {
    const std::size_t end = report.rfind("\r\n\f");
    if (end == std::string::npos) return {};
    const std::size_t start = report.rfind("\r\n", end - 1);
    return report.substr(start == std::string::npos ? 0 : start + 2, end - start - 2);
}

TEST_F(CountLimitEndToEnd, ReportTotalsAreTheWholeSums) {
    const struct {
        const char* kind;
        std::string totals;
    } reports[] = {
        {"personal",
         "** TOTALS **       360437000 360437000   1.0 360437000   1.0 720874000   2.0 "
         "2162622000   6.0"},
        {"defensive",
         "** TOTALS **       360437000 360437000   1.0 360437000   1.0 360437000   1.0"},
        {"offensive",
         "** TOTALS **       360437000 360437000 1.000 360437000 360437000 1.000 360437000 "
         "360437000 1.000 360437000 360437000"},
    };
    for (const auto& report : reports) {
        SCOPED_TRACE(report.kind);
        const ProgramResult result = run({"report", report.kind});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(totalsLine(result.out), report.totals);
        // A player's line at the limit keeps its columns.
        EXPECT_NE(result.out.find("\r\nLIMIT           M. 32767 32767 "), std::string::npos);
    }
}

TEST_F(CountLimitEndToEnd, SeasonPageTotalsAreTheWholeSums) {
    const ProgramResult page = run({"export", "--format", "html"});
    ASSERT_EQ(page.status, 0) << page.err;
    const std::size_t personal = page.out.find("<section id=\"personal\">");
    ASSERT_NE(personal, std::string::npos);
    const std::size_t totals = page.out.find("<tfoot>", personal);
    ASSERT_NE(totals, std::string::npos);
    const std::string footer = page.out.substr(totals, page.out.find("</tfoot>", totals) - totals);
    EXPECT_NE(footer.find("<td>360437000</td><td>360437000</td><td>360437000</td>"
                          "<td>360437000</td><td data-v=\"1\">1.00</td><td data-v=\"1\">1.0</td>"
                          "<td>720874000</td><td data-v=\"2\">2.0</td><td>2162622000</td>"
                          "<td data-v=\"6\">6.0</td>"),
              std::string::npos)
        << footer;
}

}  // namespace
}  // namespace bsk::e2e
