/*
 * Builds the services and screens around one shared Screen and Bsktcomm, and links the main menu
 * to them through callbacks.
 */
#include "fullscreen/shell/application.h"

#include <utility>

namespace bsk {

Application::Application(Display& display, const Clock& clock, std::filesystem::path directory)
    : screen_(display),
      dataService_(screen_, clock, std::move(directory)),
      idEntry_(screen_, clock, dataService_),
      playerForm_(screen_, clock, dataService_),
      addScreen_(screen_, dataService_, playerForm_),
      updateScreen_(screen_, dataService_, playerForm_, idEntry_),
      displayScreen_(screen_, playerForm_, idEntry_),
      reportPrinter_(screen_, clock, dataService_.file()),
      reportOptions_(screen_, clock),
      reports_(dataService_, reportPrinter_, [this] { return reportOptions_.REPORTOPTIONS(); }),
      reportsMenu_(screen_, clock, reports_),
      menu_(screen_, clock, dataService_, menuActions()) {}

// Runs inside the constructor's initialiser list, so it only builds callbacks and calls no screen.
// They capture this, so the object must outlive them and stay in place.
MainMenuActions Application::menuActions() {
    MainMenuActions actions;
    actions.addPlayer = [this] { addScreen_.run(); };
    actions.updatePlayer = [this] { updateScreen_.run(); };
    actions.displayPlayer = [this] { displayScreen_.run(); };
    actions.reportsMenu = [this] { reportsMenu_.REPORTSMENU(); };
    return actions;
}

void Application::run() {
    // Must come before the menu: its actions work on the data file that this opens.
    dataService_.openOrCreate();
    menu_.run();
}

}  // namespace bsk
