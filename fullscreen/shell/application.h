#pragma once
// The whole program on a given display, clock and directory: the modules, constructed once in
// their initialisation order, the data file opened or created, then the main menu loop.

#include <filesystem>

#include "base/clock.h"
#include "fullscreen/maintenance/add_screen.h"
#include "fullscreen/maintenance/display_screen.h"
#include "fullscreen/maintenance/player_screen.h"
#include "fullscreen/maintenance/update_screen.h"
#include "fullscreen/reports/report_options_screen.h"
#include "fullscreen/reports/reports_menu.h"
#include "fullscreen/reports/statistics_reports.h"
#include "fullscreen/screen/display.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/service/bsktcomm.h"
#include "fullscreen/service/id_entry_screen.h"
#include "fullscreen/shell/main_menu.h"

namespace bsk {

class Application {
  public:
    Application(Display& display, const Clock& clock, std::filesystem::path directory = ".");
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs until ESC at the main menu. A data file failure ends it with FileErrorExit.
    void run();

    Screen& screen() { return screen_; }
    Bsktcomm& comm() { return dataService_; }

  private:
    MainMenuActions menuActions();

    // Members are constructed in this order, which is the modules' initialisation order.
    Screen screen_;
    Bsktcomm dataService_;
    IdEntryScreen idEntry_;
    PlayerScreen playerForm_;  // the form that the add, update and display screens share
    AddScreen addScreen_;
    UpdateScreen updateScreen_;
    DisplayScreen displayScreen_;
    ReportPrinter reportPrinter_;  // the reports' shared state: ReportFile and the page state
    ReportOptionsScreen reportOptions_;
    StatisticsReports reports_;
    ReportsMenu reportsMenu_;
    MainMenu menu_;
};

}  // namespace bsk
