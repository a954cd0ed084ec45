#pragma once
// The reports menu: F1-F4 print one of the four reports, ESC goes back to the main menu.

#include "base/clock.h"
#include "core/reports/print_report.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/screen/screen_table.h"
#include "fullscreen/service/screen_pass.h"

namespace bsk {

// What the menu's function keys start: one report of a kind, on the full screen.
class ReportRunner {
  public:
    virtual ~ReportRunner() = default;
    virtual void runReport(ReportKind kind) = 0;
};

// Entries of the reports menu that change while it runs.
namespace reports_menu_entry {
inline constexpr int Message = 12;
}  // namespace reports_menu_entry

class ReportsMenu {
  public:
    ReportsMenu(Screen& screen, const Clock& clock, ReportRunner& reports);

    // Returns on ESC. A report whose output fails is abandoned; the menu comes back with the
    // failure on its message line and a beep.
    void REPORTSMENU();

    const ScreenTable& table() const { return table_; }

  private:
    void runReport(ReportKind kind);

    Screen& screen_;
    ReportRunner& reports_;
    ScreenTable table_;
    ScreenPass pass_;
};

}  // namespace bsk
