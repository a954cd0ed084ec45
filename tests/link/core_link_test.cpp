// A program built against the core libraries alone, with no terminal library: it imports a
// roster into a new data file, walks the players, prints a report to a file, exports them,
// writes the export whole and checks the file. It links only when the core needs no screen.

#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/unique_fd.h"
#include "base/write_all.h"
#include "core/data/data_file.h"
#include "core/data/data_file_check.h"
#include "core/data/player_walk.h"
#include "core/exports/player_export.h"
#include "core/imports/import_command.h"
#include "core/reports/print_report.h"
#include "core/reports/report_output.h"

namespace {

// Gives back the exit code, so a failing step can report and leave main in one return statement.
int failed(const std::string& what) {
    std::fprintf(stderr, "core_link_test: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // The directory must already exist, since nothing here creates it. Without an argument the
    // files go to the system's temporary directory.
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the import reads the roster.
    std::ofstream(dir / "roster.csv") << "last_name,first_name,team,games,ftm,fta\n"
                                         "Okafor,Grace,Lions,3,4,5\n"
                                         "Brown,Jo,Hawks,2,1,2\n";
    // The import writes its messages to these streams instead of the terminal; the error text is
    // used only to explain a failure.
    std::ostringstream importOut, importErr;
    if (bsk::runImport(bsk::ImportKind::Players, dir, dir / "roster.csv", importOut, importErr) !=
        0) {
        return failed("import: " + importErr.str());
    }

    bsk::DataFile file(dir);
    // A failed open is reported through status() and has to be asked for before the file is used.
    file.open(bsk::DataFile::Access::ReadShared);
    if (file.status() != bsk::file_status::Ok)
        return failed("open: status " + std::to_string(file.status()));
    int players = 0;
    // The roster has one player in each of two teams, so a count of 2 also shows that "ALL" is not
    // limited to one team.
    bsk::forEachPlayer(file, "ALL", "WALK",
                       [&](std::int16_t, const bsk::RecordBuffer&) { ++players; });
    if (players != 2) return failed("walk: " + std::to_string(players) + " players");

    bsk::ReportFile report;
    report.open((dir / "report.txt").string(), file);
    bsk::printReport(bsk::ReportKind::Offensive, file, "ALL", report, "12-21-26");
    // The report object is still alive here, so its bytes must have reached the disk by the time
    // printReport returns.
    if (fs::file_size(dir / "report.txt") == 0) return failed("report: empty");

    std::string exported;
    // The export hands over its bytes through the callback; they are gathered in one string so
    // that they can be both written and searched.
    bsk::writeExport(file, "ALL", bsk::ExportFormat::Csv,
                     [&](std::string_view bytes) { exported += bytes; });
    // O_TRUNC clears an export left by an earlier run, and the descriptor is closed when out goes
    // out of scope.
    const bsk::UniqueFd out(
        ::open((dir / "export.csv").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (bsk::writeAll(out.get(), exported) != 0) return failed("export: not written");
    // Last name, first name and team must come out in the order in which the roster gave them.
    if (exported.find("Okafor,Grace,Lions") == std::string::npos)
        return failed("export: " + exported);

    // Checks the file through the handle that is already open. A single finding fails the run, and
    // the first one is printed.
    const bsk::CheckResult check = bsk::checkDataFile(file);
    if (!check.findings.empty()) return failed("check: " + check.findings.front());
    std::printf("core alone: %d players, report, export of %zu bytes, %s\n", players,
                exported.size(), check.summary.c_str());
    return 0;
}
