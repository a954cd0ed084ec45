#pragma once
// The reports menu: F1-F4 print one of the four reports, ESC goes back to the main menu.

#include <functional>

#include "common/bsktcomm.h"
#include "reports/report_output.h"
#include "screen/screen_table.h"

namespace bsk {

// The four reports as the menu runs them (the shell wires them to the report module).
struct ReportActions {
    std::function<void()> OFFENSIVEREPORT;
    std::function<void()> DEFENSIVEREPORT;
    std::function<void()> PERSONALREPORT;
    std::function<void()> IDLISTREPORT;
};

class ReportsMenu {
  public:
    ReportsMenu(Bsktcomm& comm, ReportPrinter& printer, ReportActions reports);

    // Returns on ESC. A report whose output fails is abandoned; the menu comes back with the
    // failure on its message line and a beep.
    void REPORTSMENU();

    const ScreenTable& table() const { return table_; }

  private:
    void runReport(const std::function<void()>& report);

    Bsktcomm& comm_;
    ReportPrinter& printer_;
    ReportActions reports_;
    ScreenTable table_;
};

}  // namespace bsk
