// The reports with no screen: a data file, a team selection, an output and a date give the same
// bytes as the full-screen reports; failures come out as values to report.

#include "core/reports/print_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "support/statistics_report_fixture.h"
#include "support/temp_dir.h"

namespace bsk::test {
namespace {

// The bytes a report writes, kept in memory.
class StringSink : public ReportSink {
  public:
    // The sink is handed over to the ReportFile, so it writes to a string of the caller, which can
    // still be read afterwards. That string must outlive the sink; the tests declare it before the
    // ReportFile.
    explicit StringSink(std::string& bytes, bool failing = false)
        : bytes_(bytes), failing_(failing) {}
    void write(std::string_view bytes) override {
        // Throws before anything is appended, so a failing sink leaves the string unchanged.
        if (failing_) throw ReportOutputError("cannot write");
        bytes_.append(bytes);
    }
    void close() override {}

  private:
    std::string& bytes_;
    bool failing_;
};

struct Kind {
    ReportKind kind;
    ReportCall onScreen;
};

// The order matters: the read failure test pairs these entries by index with its list of step
// names.
const Kind kKinds[] = {
    {ReportKind::Offensive, &StatisticsReports::OFFENSIVEREPORT},
    {ReportKind::Defensive, &StatisticsReports::DEFENSIVEREPORT},
    {ReportKind::Personal, &StatisticsReports::PERSONALREPORT},
    {ReportKind::Ids, &StatisticsReports::IDLISTREPORT},
};

// Enough players for page breaks in every report, on two teams, with counts that make every
// column differ.
std::vector<PlayerData> players() {
    std::vector<PlayerData> list;
    for (int index = 0; index < 70; ++index) {
        // The cast is needed because braces do not allow an int to narrow to 16 bits; the largest
        // value, 69 * 11 = 759, fits easily.
        const auto count = [index](int scale) { return static_cast<std::int16_t>(index * scale); };
        list.push_back({.lastName = "Player" + std::to_string(index),
                        .firstName = "F",
                        .team = storedTeam(index % 3 == 0 ? "Hawks" : "Eagles"),
                        .comments = "note " + std::to_string(index),
                        .games = count(1),
                        .ftAttempts = count(3),
                        .ftMade = count(2),
                        .fgAttempts = count(5),
                        .fgMade = count(3),
                        .threeAttempts = count(2),
                        .threeMade = count(1),
                        .offRebounds = count(4),
                        .assists = count(6),
                        .blocks = count(7),
                        .steals = count(8),
                        .defRebounds = count(9),
                        .fouls = count(10),
                        .turnovers = count(11)});
    }
    return list;
}

// The data file of players, opened on its own: no screen, no clock, no bsktcomm.
struct ScreenlessFile {
    explicit ScreenlessFile(const std::vector<PlayerData>& players) {
        writeDataFile(dir / kDataFileName, players);
        file.open();
    }
    // The folder must be declared before the data file, which takes its path when constructed;
    // members are destroyed in reverse order, so the file goes first.
    TempDir dir;
    DataFile file{dir.path()};
};

TEST(PrintReport, SameBytesAsTheFullScreenReport) {
    const std::vector<PlayerData> list = players();
    ScreenlessFile data(list);
    ASSERT_TRUE(data.file.isOpen());
    ReportRun screenRun(list);
    for (const Kind& kind : kKinds) {
        for (const std::string& selection : {std::string(kAllTeams), storedTeam("Hawks")}) {
            SCOPED_TRACE(static_cast<int>(kind.kind));
            SCOPED_TRACE(selection);
            std::string bytes;
            ReportFile out;
            out.open(std::make_unique<StringSink>(bytes));
            // The output is passed in open, and printReport closes it when done. The date has to
            // be that of the screen run, because it is printed in each page header.
            printReport(kind.kind, data.file, selection, out, dateText(kTestMoment));
            EXPECT_FALSE(out.isOpen());
            const std::string onScreen = screenRun.print(kind.onScreen, selection);
            // Guards the comparison below: two empty outputs would be equal as well.
            EXPECT_GT(onScreen.size(), 1000u);
            EXPECT_EQ(bytes, onScreen);
        }
    }
}

TEST(PrintReport, AReadFailureGivesTheStatusAndTheReportsStep) {
    const std::string steps[] = {"BsktREP1", "BsktREP2", "BsktREP3", "BsktREP4"};
    for (std::size_t index = 0; index < std::size(kKinds); ++index) {
        SCOPED_TRACE(steps[index]);
        ScreenlessFile data(players());
        // Closing the file before the report starts makes the first read fail with the status
        // NotOpen, without damaging any data.
        data.file.close();
        std::string bytes;
        ReportFile out;
        out.open(std::make_unique<StringSink>(bytes));
        try {
            printReport(kKinds[index].kind, data.file, kAllTeams, out, "03-07-24");
            // Records the failure without leaving the test, so the remaining reports are still
            // tried.
            ADD_FAILURE() << "the report ended normally";
        } catch (const DataFileError& failure) {
            EXPECT_EQ(failure.status, file_status::NotOpen);
            EXPECT_EQ(failure.step, steps[index]);
            EXPECT_EQ(fileErrorMessage(failure.status), "File Not Open");
        }
        EXPECT_FALSE(out.isOpen());
        EXPECT_EQ(bytes, "");  // the header was still pending: nothing reached the output
    }
}

// An error thrown by the sink passes through printReport with its type kept, so a caller can tell
// it from a DataFileError, and the output is closed all the same.
TEST(PrintReport, AnOutputFailureIsAReportOutputError) {
    ScreenlessFile data(players());
    std::string bytes;
    ReportFile out;
    out.open(std::make_unique<StringSink>(bytes, true));
    EXPECT_THROW(printReport(ReportKind::Ids, data.file, kAllTeams, out, "03-07-24"),
                 ReportOutputError);
    EXPECT_FALSE(out.isOpen());
}

}  // namespace
}  // namespace bsk::test
