#include "core/data/player_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_format.h"
#include "core/data/team_selection.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

// Records 2 to 6: Adams, Baker, Clark, Dixon, Evans; Baker and Dixon of the Owls.
class ListedPlayerWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<test::PlayerData> players;
        for (const char* last : {"Adams", "Baker", "Clark", "Dixon", "Evans"}) {
            const bool owl = std::string(last) == "Baker" || std::string(last) == "Dixon";
            players.push_back(test::storedPlayer(last, "A", owl ? "Owls" : "Hawks", ""));
        }
        test::writeDataFile(dir_ / "BSKTBALL.DAT", players);
        file_.open(DataFile::Access::ReadShared);
        ASSERT_EQ(file_.status(), file_status::Ok);
    }

    // "number:last name" of each record visited.
    std::vector<std::string> visited(std::vector<std::int32_t> numbers,
                                     std::string_view team = kAllTeams) {
        std::vector<std::string> names;
        forEachListedPlayer(file_, numbers, team, "WALK",
                            [&names](std::int16_t number, const RecordBuffer& record) {
                                names.push_back(std::to_string(number) + ":" +
                                                std::string(withoutTrailingBlanks(
                                                    recordText(record, TextField::LastName))));
                            });
        return names;
    }

    test::TempDir dir_;
    DataFile file_{dir_.path()};
};

TEST_F(ListedPlayerWalk, VisitsTheListedRecordsOnlyThroughTheTeamSelectionToTheEndOfTheFile) {
    using Names = std::vector<std::string>;
    const std::string owls = test::padded("Owls", 20);
    struct Case {
        std::vector<std::int32_t> numbers;
        std::string team;
        Names expected;
    };
    const Case cases[] = {
        {{2, 4, 6}, std::string(kAllTeams), {"2:Adams", "4:Clark", "6:Evans"}},
        {{3, 4, 5}, owls, {"3:Baker", "5:Dixon"}},
        // The control record, numbers no record has and those past the end are passed over.
        {{-4, 0, 1, 3, 7, 9, 32767, 32768, 40000}, std::string(kAllTeams), {"3:Baker"}},
        {{}, std::string(kAllTeams), {}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(visited(each.numbers, each.team), each.expected) << each.expected.size();
    }
    // A walk after a listed one reads the file as it is: every record.
    EXPECT_EQ(visited({6}), Names{"6:Evans"});
    Names all;
    forEachPlayer(file_, kAllTeams, "WALK", [&all](std::int16_t number, const RecordBuffer&) {
        all.push_back(std::to_string(number));
    });
    EXPECT_EQ(all, (Names{"2", "3", "4", "5", "6"}));
}

}  // namespace
}  // namespace bsk
