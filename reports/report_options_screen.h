#pragma once
// The Team Selection Screen that every report runs first: which players the report covers and
// where it goes.

#include "common/bsktcomm.h"
#include "reports/report_output.h"
#include "screen/screen_table.h"

namespace bsk {

class ReportOptionsScreen {
  public:
    ReportOptionsScreen(Bsktcomm& comm, ReportPrinter& printer);

    // Sets the printer's TeamSelection and PrintDestination; returns only after Enter.
    void REPORTOPTIONS();

    const ScreenTable& table() const { return table_; }

  private:
    Bsktcomm& comm_;
    ReportPrinter& printer_;
    ScreenTable table_;
};

}  // namespace bsk
