#pragma once
// The command line's jobs. Each reads the data file of the current directory under a shared
// lock, writes its output and returns the exit status (0 done, 1 findings of check); a failure
// throws JobFailure with a message that names the file and the reason, and the exit status.

#include <memory>
#include <stdexcept>
#include <string>

#include "base/clock.h"
#include "core/data/data_file.h"
#include "core/exports/leaders.h"
#include "core/exports/player_export.h"
#include "core/exports/season_page.h"
#include "core/reports/print_report.h"
#include "core/reports/report_destination.h"
#include "core/reports/report_output.h"

namespace bsk {

// "FILE: reason", printed as "bsktball: FILE: reason" with exit status 1 (2 for a check that
// could not be made), and the hint on the next line when there is one.
struct JobFailure : std::runtime_error {
    explicit JobFailure(const std::string& message, int status = 1, std::string hintText = {})
        : std::runtime_error(message), exitStatus(status), hint(std::move(hintText)) {}
    int exitStatus;
    std::string hint;
};

// Opens the data file for reading under a shared lock and reads its control record. A missing
// file, a lock held by a running copy, or a damaged control record throws JobFailure with the
// reason in words (fileProblem, dataFileOpenProblem).
void openDataFileForReading(DataFile& file);

// The sink for an output destination: "-" is standard output; otherwise a destination as on
// the Team Selection Screen (printer names, NUL, a file). With utf8, code page 437 bytes are
// converted on their way to standard output or a file. Throws JobFailure.
std::unique_ptr<ReportSink> openOutput(const std::string& destination, const DataFile& file,
                                       bool utf8, DestinationUse use);

struct ReportJob {
    ReportKind kind = ReportKind::Offensive;
    std::string teamSelection = "ALL";
    std::string output = "-";
    bool utf8 = false;  // standard output that is a terminal gets UTF-8 regardless
};
// The same bytes as the full-screen report, dated by the clock.
int runReport(const ReportJob& job, const Clock& clock);

struct ExportJob {
    ExportFormat format = ExportFormat::Csv;
    std::string teamSelection = "ALL";
    std::string output = "-";
};
// The rows of the export, or the season page dated by the clock.
int runExport(const ExportJob& job, const Clock& clock);

// A team selection ("ALL" or the 20-cell field) that takes no player of the open file throws
// JobFailure: "no player is on team "..."" with the closest teams as its hint.
void requireTeamOnFile(DataFile& file, const std::string& teamSelection);

struct LeadersJob {
    LeaderOptions options;
    std::string teamSelection = "ALL";
};
int runLeaders(const LeadersJob& job);

// The teams on file with their players, as text, CSV or JSON (team_table.h).
int runTeams(ExportFormat format);

// The findings and the summary on standard output: 0 clean, 1 with findings; a check that
// could not be made (the file cannot be opened or read, standard output cannot be written)
// throws JobFailure with exit status 2.
int runCheck();

}  // namespace bsk
