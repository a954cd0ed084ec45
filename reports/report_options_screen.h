#pragma once
// The Team Selection Screen that every report runs first: which players the report covers and
// where it goes.

#include "common/clock.h"
#include "common/screen_pass.h"
#include "reports/report_walk.h"
#include "screen/screen.h"
#include "screen/screen_table.h"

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
