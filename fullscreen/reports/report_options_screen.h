#pragma once
// The Team Selection Screen that every report runs first: which players the report covers and
// where it goes.

#include "base/clock.h"
#include "fullscreen/reports/report_printer.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/screen/screen_table.h"
#include "fullscreen/service/screen_pass.h"

namespace bsk {

class ReportOptionsScreen {
  public:
    ReportOptionsScreen(Screen& screen, const Clock& clock);

    // The team and destination entered; returns only after Enter.
    ReportOptions REPORTOPTIONS();

    const ScreenTable& table() const { return table_; }

  private:
    Screen& screen_;
    ScreenTable table_;
    ScreenPass pass_;
};

}  // namespace bsk
