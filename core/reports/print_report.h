#pragma once
// The four reports with no screen: one whole report over an open data file to an open output.
// The full-screen reports and the command line print through the same walk and bodies.

#include <memory>
#include <string_view>

#include "core/data/data_file.h"
#include "core/reports/report_output.h"
#include "core/reports/report_walk.h"

namespace bsk {

enum class ReportKind { Offensive, Defensive, Personal, Ids };

// The body of the report of a kind, with its totals at zero.
std::unique_ptr<ReportBody> makeReportBody(ReportKind kind);

// Prints the whole report of kind to out (already open) and closes out: page headers dated
// headerDate (MM-DD-YY), the players that teamSelection selects ("ALL" every player, otherwise
// the team field as typed: 20 characters, blank-filled), the closing lines and form feed.
// A failing read of file throws DataFileError{status, step}; a failing output throws
// ReportOutputError. Either way out is released without the rest of the report.
void printReport(ReportKind kind, DataFile& file, std::string_view teamSelection, ReportFile& out,
                 std::string_view headerDate);

}  // namespace bsk
