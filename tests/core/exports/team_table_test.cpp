/*
 * Checks the list of teams on file, its three output formats and the advice given for a team that
 * no player is on. The fixture writes a data file of five players, opens it and counts the teams,
 * and the tests work on that list. Names stay padded to 20 cells in the list and are trimmed and
 * turned into UTF-8 for output.
 */
#include "core/exports/team_table.h"

#include <gtest/gtest.h>

#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

using test::padded;

class TeamListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeDataFile(dir_ / kDataFileName, {test::storedPlayer("A", "", "Lincoln Lions", ""),
                                                   test::storedPlayer("B", "", "=Hawks, Inc", ""),
                                                   test::storedPlayer("C", "", "Lincoln Lions", ""),
                                                   test::storedPlayer("D", "", "", ""),
                                                   test::storedPlayer("E", "", "M\x81nchen", "")});
        file_.open(DataFile::Access::ReadShared);
        ASSERT_EQ(file_.status(), file_status::Ok);
        teams_ = teamsOnFile(file_);
    }

    // Must be declared before file_, which is built from its path.
    test::TempDir dir_;
    DataFile file_{dir_.path()};
    std::vector<TeamCount> teams_;
};

TEST_F(TeamListTest, TeamsInTheOrderOfFirstAppearanceInEachFormat) {
    ASSERT_EQ(teams_.size(), 4u);
    EXPECT_EQ(teams_[0].team, padded("Lincoln Lions", 20));
    EXPECT_EQ(teams_[0].players, 2u);
    // Widths count characters, not bytes: the u-umlaut takes two bytes, yet its row is 22
    // characters wide like the others.
    EXPECT_EQ(teamTable(teams_, TeamTableFormat::Text),
              "Team           Players\n"
              "Lincoln Lions        2\n"
              "=Hawks, Inc          1\n"
              "(no team)            1\n"
              "M\xC3\xBCnchen              1\n");
    // The apostrophe keeps a spreadsheet from taking the name for a formula, and the comma in the
    // name needs the quotes. Text and JSON leave the name as it is.
    EXPECT_EQ(
        teamTable(teams_, TeamTableFormat::Csv),
        "team,players\r\nLincoln Lions,2\r\n\"'=Hawks, Inc\",1\r\n,1\r\nM\xC3\xBCnchen,1\r\n");
    EXPECT_EQ(teamTable(teams_, TeamTableFormat::Json),
              "[\n{\"team\":\"Lincoln Lions\",\"players\":2},\n"
              "{\"team\":\"=Hawks, Inc\",\"players\":1},\n{\"team\":\"\",\"players\":1},\n"
              "{\"team\":\"M\xC3\xBCnchen\",\"players\":1}\n]\n");
    EXPECT_EQ(teamTable({}, TeamTableFormat::Json), "[]\n");
}

TEST_F(TeamListTest, ASelectionThatTakesNoPlayerIsToldTheClosestTeams) {
    EXPECT_TRUE(selectsAPlayer(teams_, "ALL"));
    EXPECT_TRUE(selectsAPlayer(teams_, padded("Lincoln Lions", 20)));
    // A selection of blanks takes the player without a team.
    EXPECT_TRUE(selectsAPlayer(teams_, padded("", 20)));
    // The inputs differ from a team by case, a left-out blank, two left-out letters, a plain u for
    // the umlaut, or by being one word of the name. Eagles resembles no team and gets the general
    // hint.
    const struct {
        std::string typed;
        std::string hint;
    } cases[] = {
        {"lincoln lions", "did you mean: Lincoln Lions?"},
        {"LincolnLions", "did you mean: Lincoln Lions?"},
        {"Lincon Lion", "did you mean: Lincoln Lions?"},
        {"munchen", "did you mean: M\xC3\xBCnchen?"},
        {"lions", "did you mean: Lincoln Lions?"},
        {"Eagles", "bsktball teams lists the teams on file"},
    };
    for (const auto& c : cases) {
        const std::string selection = padded(c.typed, 20);
        EXPECT_FALSE(selectsAPlayer(teams_, selection)) << c.typed;
        const TeamNotFound found = teamNotFound(teams_, selection);
        EXPECT_EQ(found.message, "no player is on team \"" + c.typed + "\"");
        EXPECT_EQ(found.hint, c.hint) << c.typed;
    }
}

}  // namespace
}  // namespace bsk
