#pragma once
// report KIND: one of the printed reports, the same bytes as from the REPORTS Menu.

#include <optional>
#include <string>

#include "commandline/command.h"
#include "commandline/jobs.h"
#include "core/reports/print_report.h"

namespace bsk {

struct ReportCommandOptions {
    std::string kind;  // offensive, defensive, personal or ids
    std::optional<std::string> team;
    std::string output = "-";
    bool utf8 = false;
};

void setUpReport(CLI::App& command, ReportCommandOptions& options);

struct ReportJob {
    ReportKind kind = ReportKind::Offensive;
    std::string teamSelection;
    OutputTarget output;
    bool utf8 = false;  // standard output that is a terminal gets UTF-8 regardless
};

// The options' values as the job takes them; throws UsageError.
ReportJob reportJobOf(const ReportCommandOptions& options);

// The report dated by the clock.
int runReport(const ReportCommandOptions& options, const Context& context);

}  // namespace bsk
