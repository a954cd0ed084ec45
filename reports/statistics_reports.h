#pragma once
// The four reports of the reports menu. Each runs the options screen, then one print run of
// the shared report walk.

#include <utility>

#include "common/bsktcomm.h"
#include "reports/report_output.h"
#include "reports/report_walk.h"

namespace bsk {

class StatisticsReports {
  public:
    StatisticsReports(Bsktcomm& comm, ReportPrinter& printer, ReportOptionsCall reportOptions)
        : comm_(comm), printer_(printer), reportOptions_(std::move(reportOptions)) {}

    void OFFENSIVEREPORT();  // F1: free throws, field goals, three-pointers, rebounds, assists
    void DEFENSIVEREPORT();  // F2: blocks, steals, defensive rebounds per game
    void PERSONALREPORT();   // F3: fouls, turnovers, rebounds, points per game
    void IDLISTREPORT();     // F4: IDs with names, team, games and comment

  private:
    void run(ReportBody& body) { REPORTWALK(comm_, printer_, reportOptions_, body); }

    Bsktcomm& comm_;
    ReportPrinter& printer_;
    ReportOptionsCall reportOptions_;
};

}  // namespace bsk
