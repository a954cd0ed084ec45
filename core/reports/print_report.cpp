/*
 * Picks the body for a kind and runs one report through it: header lines, the walk over the
 * selected players, then the finish, with any exception discarding the output.
 */
#include "core/reports/print_report.h"

#include "core/reports/report_bodies.h"

namespace bsk {

std::unique_ptr<ReportBody> makeReportBody(ReportKind kind) {
    switch (kind) {
        case ReportKind::Offensive:
            return makeOffensiveReport();
        case ReportKind::Defensive:
            return makeDefensiveReport();
        case ReportKind::Personal:
            return makePersonalReport();
        case ReportKind::Ids:
            break;
    }
    // Ids leaves the switch to land here, as would a value outside the enumerators.
    return makeIdListReport();
}

void printReport(ReportKind kind, DataFile& file, std::string_view teamSelection, ReportFile& out,
                 std::string_view headerDate) {
    const std::unique_ptr<ReportBody> body = makeReportBody(kind);
    ReportPages pages(out);
    setHeaderLines(pages, *body, teamSelection);
    try {
        pages.begin(headerDate);
        walkPlayers(file, teamSelection, pages, *body);
        pages.finish();
    } catch (...) {
        out.discard();
        throw;
    }
}

}  // namespace bsk
