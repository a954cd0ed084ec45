/*
 * Shows the reports menu, turns F1 to F4 into report kinds and hands each to the ReportRunner.
 * When a report ends, normally or with an output failure, control comes back to the loop, which
 * clears and redraws the menu because the report has used the same screen. ESC is the way out of
 * the loop.
 */
#include "fullscreen/reports/reports_menu.h"

#include "base/clock.h"
#include "core/reports/report_output.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

using namespace std::string_view_literals;

// Message is 12, counted from 1 in this table: the blank entry on row 22. Keep the two in step
// when adding entries.
ReportsMenu::ReportsMenu(Screen& screen, const Clock& clock, ReportRunner& reports)
    : screen_(screen),
      reports_(reports),
      table_{
          {1, 1, 10, 'N', 'C', "date"sv},
          {1, 30, 20, 'B', 'C', kHeadingText},
          {1, 70, 10, 'N', 'C', "time"sv},
          {2, 34, 12, 'N', 'C', "REPORTS Menu"sv},
          {5, 10, 40, 'N', 'C', "F1  - Print Offensive Statistics"sv},
          {6, 10, 40, 'N', 'C', "F2  - Print Defensive Statistics"sv},
          {7, 10, 40, 'N', 'C', "F3  - Print Personal Statistics"sv},
          {8, 10, 40, 'N', 'C', "F4  - Print LIST of IDs on file"sv},
          {9, 10, 40, 'N', 'C', "ESC - RETURN to MAIN MENU"sv},
          {12, 1, 60, 'B', 'C', "Press the key associated with the desired function."sv},
          {14, 17, 46, 'R', 'C', "Ready your printer before making your choice."sv},
          {22, 1, 75, 'A', 'C', " "sv},
          {23, 1, 3, 'N', 'V', " "sv},
      },
      pass_(screen, clock, table_, reports_menu_entry::Message) {}

void ReportsMenu::REPORTSMENU() {
    for (;;) {
        // Stamped on each pass, so the time is current again after a long report.
        pass_.stampDateAndTime();
        screen_.CLEARSCREEN();
        pass_.show(23, 2);
        switch (screen_.READKEY()) {
            case keycode::F1:
                runReport(ReportKind::Offensive);
                break;
            case keycode::F2:
                runReport(ReportKind::Defensive);
                break;
            case keycode::F3:
                runReport(ReportKind::Personal);
                break;
            case keycode::F4:
                runReport(ReportKind::Ids);
                break;
            case keycode::Esc:
                return;
            default:
                pass_.refuseAndShow(kInvalidKeyMessage);
                break;
        }
    }
}

// A destination that cannot be opened, written or closed ends only the report, not the run.
void ReportsMenu::runReport(ReportKind kind) {
    // Only ReportOutputError is caught; any other exception leaves the menu and reaches its
    // caller.
    try {
        reports_.runReport(kind);
    } catch (const ReportOutputError& failure) {
        // The menu is not on the screen at this point, so the text waits for the show of the next
        // pass.
        pass_.refuse(failure.what());
    }
}

}  // namespace bsk
