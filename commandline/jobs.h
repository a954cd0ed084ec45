#pragma once
// The command line's jobs. Each reads the data file of the current directory under a shared
// lock, writes its output and returns the exit status (0 done, 1 findings of check); a failure
// throws JobFailure with a message that names the file and the reason.

#include <memory>
#include <stdexcept>
#include <string>

#include "base/clock.h"
#include "core/data/data_file.h"
#include "core/exports/leaders.h"
#include "core/exports/player_export.h"
#include "core/exports/season_page.h"
#include "core/reports/print_report.h"
#include "core/reports/report_output.h"

namespace bsk {

// "FILE: reason", printed as "bsktball: FILE: reason" with exit status 1.
struct JobFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Opens the data file for reading under a shared lock and reads its control record. A missing
// file, a lock held by a running copy, or a damaged control record throws JobFailure with the
// FILE ERROR screen's status text.
void openDataFileForReading(DataFile& file);

// The data file's name for messages: the name found, or BSKTBALL.DAT.
std::string dataFileName(const DataFile& file);

// The sink for an output destination: "-" is standard output; otherwise a destination as on
// the Team Selection Screen (printer names, NUL, a file). With utf8, code page 437 bytes are
// converted on their way to standard output or a file. Throws JobFailure.
std::unique_ptr<ReportSink> openOutput(const std::string& destination, const DataFile& file,
                                       bool utf8);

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

struct LeadersJob {
    LeaderOptions options;
    std::string teamSelection = "ALL";
};
int runLeaders(const LeadersJob& job);

int runCheck();

}  // namespace bsk
