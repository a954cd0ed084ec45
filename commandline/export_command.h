#pragma once
// export: every player's figures as CSV or JSON, in ID order, or the season page.

#include <optional>
#include <string>
#include <vector>

#include "commandline/command.h"
#include "commandline/jobs.h"
#include "commandline/split_options.h"
#include "core/exports/player_export.h"

namespace bsk {

struct ExportOptions {
    std::string format = "csv";  // csv, json or html
    std::optional<std::string> team;
    std::string output = "-";
    std::optional<std::string> minGames;  // of the season page's leader chart
    std::optional<std::string> title;     // of the season page
    SplitArguments split;
    std::vector<std::string> data;  // --data: a league's files (none: the data file here)
};

void setUpExport(CLI::App& command, ExportOptions& options);

struct ExportJob {
    ExportFormat format = ExportFormat::Csv;
    std::string teamSelection;
    OutputTarget output;
    int minGames = 1;
    std::optional<std::string> title;  // UTF-8 without control characters
    std::optional<Split> split;
};

// The options' values as the job takes them; throws UsageError (a printer name among them:
// an export goes to a file; --min-games or --title without the season page, which alone has
// a chart and a title; a title that is empty, not UTF-8 or holds a control character).
ExportJob exportJobOf(const ExportOptions& options);

// The rows of the export, or the season page dated by the clock.
int runExport(const ExportOptions& options, const Context& context);

}  // namespace bsk
