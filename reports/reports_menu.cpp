/*
 * Shows the reports menu and runs the chosen report, looping until Esc. Each pass updates date and
 * time, redraws the whole table and waits for one key. F1 to F4 go through runReport, which turns
 * an output failure into message text held in the table, so the next redraw shows it.
 */
#include "reports/reports_menu.h"

#include <utility>

#include "common/bsktcons.h"
#include "common/clock.h"
#include "screen/keys.h"

namespace bsk {

using namespace std::string_view_literals;

namespace {
// The twelfth entry of the table below is the 75-wide line on row 22; adding or removing an entry
// before it means changing this number.
constexpr int kMessageEntry = 12;
}  // namespace

ReportsMenu::ReportsMenu(Bsktcomm& comm, ReportPrinter& printer, ReportActions reports)
    : comm_(comm),
      printer_(printer),
      reports_(std::move(reports)),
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
      } {}

void ReportsMenu::REPORTSMENU() {
    Screen& screen = comm_.screen();
    for (;;) {
        setDateAndTime(table_, comm_.clock());
        screen.CLEARSCREEN();
        screen.showEntries(table_);
        screen.REFRESHSCREEN();
        screen.SETCURSOR(23, 2);
        // Blanked only after the redraw has shown it, and before the key is handled, so a message
        // lasts for one pass and a new one set below survives until the next redraw.
        table_.setText(kMessageEntry, " ");
        switch (screen.READKEY()) {
            case keycode::F1:
                runReport(reports_.OFFENSIVEREPORT);
                break;
            case keycode::F2:
                runReport(reports_.DEFENSIVEREPORT);
                break;
            case keycode::F3:
                runReport(reports_.PERSONALREPORT);
                break;
            case keycode::F4:
                runReport(reports_.IDLISTREPORT);
                break;
            case keycode::Esc:
                return;
            default:
                table_.setText(kMessageEntry, kInvalidKeyMessage);
                screen.SHOWFIELD(table_.entry(kMessageEntry));
                screen.BEEP();
                break;
        }
    }
}

// A destination that cannot be opened, written or closed ends only the report, not the run.
void ReportsMenu::runReport(const std::function<void()>& report) {
    try {
        // An empty std::function would throw bad_function_call, which the handler below does not
        // catch.
        if (report) report();
    } catch (const ReportOutputError& failure) {
        printer_.abandon();
        table_.setText(kMessageEntry, failure.what());
        comm_.screen().BEEP();
    }
}

}  // namespace bsk
