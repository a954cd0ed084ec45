/*
 * Builds the program's parts around one screen and one bsktcomm_, then opens the data and runs the
 * main menu. The reports and their menu share the printer bsktreps_, so the menu can abandon a run
 * that a report started.
 */
#include "shell/application.h"

#include <utility>

namespace bsk {

Application::Application(Display& display, const Clock& clock, std::filesystem::path directory)
    : screen_(display),
      bsktcomm_(screen_, clock, std::move(directory)),
      idEntry_(bsktcomm_),
      playerForm_(bsktcomm_),
      bsktadd_(bsktcomm_, playerForm_),
      bsktupd_(bsktcomm_, playerForm_, idEntry_),
      bsktdis_(bsktcomm_, playerForm_, idEntry_),
      bsktreps_(screen_, clock, bsktcomm_.file()),
      reportOptions_(screen_, clock),
      reports_(bsktcomm_, bsktreps_, [this] { return reportOptions_.REPORTOPTIONS(); }),
      reportsMenu_(bsktcomm_, bsktreps_,
                   ReportActions{[this] { reports_.OFFENSIVEREPORT(); },
                                 [this] { reports_.DEFENSIVEREPORT(); },
                                 [this] { reports_.PERSONALREPORT(); },
                                 [this] { reports_.IDLISTREPORT(); }}),
      menu_(bsktcomm_, menuActions()) {}

// Runs while menu_ is being constructed, but the lambdas only store this and reach the members
// when a key calls them. They keep this object's address, so it must stay in place.
MainMenuActions Application::menuActions() {
    MainMenuActions actions;
    actions.addPlayer = [this] { bsktadd_.run(); };
    actions.updatePlayer = [this] { bsktupd_.run(); };
    actions.displayPlayer = [this] { bsktdis_.run(); };
    actions.reportsMenu = [this] { reportsMenu_.REPORTSMENU(); };
    return actions;
}

void Application::run() {
    bsktcomm_.openOrCreate();
    menu_.run();
}

}  // namespace bsk
