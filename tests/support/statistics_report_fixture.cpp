/*
 * Writes the data file into the temporary directory, opens it through env.comm, runs one report
 * there and reads its output back as bytes. Construction must finish before runReport, and printed
 * reads what the last run left.
 */
#include "support/statistics_report_fixture.h"

namespace bsk::test {

namespace {

constexpr std::string_view kReportName = "REPORT.TXT";

}  // namespace

std::string storedTeam(std::string_view team) {
    return padded(team, 20);
}

std::string pageHeader(int page, std::string_view titleLine, std::string_view columnLine) {
    std::string header = page > 1 ? "\f" : "";
    header += "03-07-24                 C O U R T T A L L Y : Basketball            Page ";
    // Pads the number to two places: page 3 gives " 3", page 12 gives "12".
    header += (page < 10 ? " " : "") + std::to_string(page) + "\r\n";
    header += "          Season statistics for basketball players \r\n";
    header += "\r\n";
    header += std::string(titleLine) + "\r\n";
    header += " \r\n";
    header += std::string(columnLine) + "\r\n";
    return header;
}

// The lambda reads teamSelection_, which is constructed after reports, so it must not be called
// during construction.
ReportRun::ReportRun(const std::vector<PlayerData>& players)
    : reports(env.comm, printer, [this] { return options(); }) {
    writeDataFile(env.dataPath(), players);
    env.comm.openOrCreate();
}

ReportRun::ReportRun(const std::vector<std::uint8_t>& bytes)
    : reports(env.comm, printer, [this] { return options(); }) {
    writeFileBytes(env.dataPath(), bytes);
    env.comm.openOrCreate();
}

ReportOptions ReportRun::options() const {
    ReportOptions chosen;
    chosen.TeamSelection = teamSelection_;
    chosen.PrintDestination = kReportName;
    return chosen;
}

std::string ReportRun::print(ReportCall report, std::string_view teamSelection) {
    runReport(report, teamSelection);
    return printed();
}

void ReportRun::runReport(ReportCall report, std::string_view teamSelection) {
    teamSelection_ = teamSelection;
    // The report's file name is relative, so this object must live until the report returns; its
    // destructor also restores the directory when the report throws.
    const CurrentDirectory inDirectory(env.dir.path());
    (reports.*report)();
}

std::string ReportRun::printed() const {
    return fileText(env.dir / kReportName);
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
}

CurrentDirectory::~CurrentDirectory() {
    // The error_code overload keeps a failed restore from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace bsk::test
