#pragma once
// Runs the reports on a data file built from players and returns the bytes they print, and
// builds the expected page headers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fullscreen/reports/report_printer.h"
#include "fullscreen/reports/statistics_reports.h"
#include "support/data_file_builder.h"
#include "support/test_env.h"

namespace bsk::test {

// One of the four reports of StatisticsReports.
using ReportCall = void (StatisticsReports::*)();

inline constexpr std::string_view kAllTeams = "ALL";
// A team as the player screens store it: 20 characters, blanks included.
std::string storedTeam(std::string_view team);

// The six header lines of a page (a form feed before them from page 2 on) with the date of
// the test clock.
std::string pageHeader(int page, std::string_view titleLine, std::string_view columnLine);

class ReportRun {
  public:
    explicit ReportRun(const std::vector<PlayerData>& players);
    // For files that are not a control record and players.
    explicit ReportRun(const std::vector<std::uint8_t>& fileBytes);

    // Runs the report for the team selection and returns what it wrote to its file.
    std::string print(ReportCall report, std::string_view teamSelection = kAllTeams);
    // The same in two steps.
    void runReport(ReportCall report, std::string_view teamSelection = kAllTeams);
    std::string printed() const;

    TestEnv env;
    ReportPrinter printer{env.screen, env.clock, env.comm.file()};
    StatisticsReports reports;

  private:
    ReportOptions options() const;  // what the options screen gives in these runs

    std::string teamSelection_;
};

// Changes the current directory for as long as it lives (report files are named relative to
// it).
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const std::filesystem::path& directory);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace bsk::test
