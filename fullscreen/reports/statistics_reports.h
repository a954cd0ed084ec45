#pragma once
// The four reports of the reports menu on the full screen. Each runs the options screen, then
// one print run of the shared report walk; a failing read ends on the FILE ERROR screen.

#include <utility>

#include "core/reports/print_report.h"
#include "core/reports/report_walk.h"
#include "fullscreen/reports/report_printer.h"
#include "fullscreen/reports/reports_menu.h"
#include "fullscreen/service/bsktcomm.h"

namespace bsk {

class StatisticsReports final : public ReportRunner {
  public:
    StatisticsReports(Bsktcomm& comm, ReportPrinter& printer, ReportOptionsCall reportOptions)
        : comm_(comm), printer_(printer), reportOptions_(std::move(reportOptions)) {}

    void OFFENSIVEREPORT() { runReport(ReportKind::Offensive); }  // F1
    void DEFENSIVEREPORT() { runReport(ReportKind::Defensive); }  // F2
    void PERSONALREPORT() { runReport(ReportKind::Personal); }    // F3
    void IDLISTREPORT() { runReport(ReportKind::Ids); }           // F4

    void runReport(ReportKind kind) override;

  private:
    Bsktcomm& comm_;
    ReportPrinter& printer_;
    ReportOptionsCall reportOptions_;
};

}  // namespace bsk
