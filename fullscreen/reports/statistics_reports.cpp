/*
 * Makes a new body for each report and prints it inside checked, which handles failing reads.
 */
#include "fullscreen/reports/statistics_reports.h"

namespace bsk {

void StatisticsReports::runReport(ReportKind kind) {
    const std::unique_ptr<ReportBody> body = makeReportBody(kind);
    comm_.checked([&] { printOnScreen(printer_, comm_.file(), reportOptions_, *body); });
}

}  // namespace bsk
