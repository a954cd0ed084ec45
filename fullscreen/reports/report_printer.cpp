/*
 * Carries one print run from the chosen options to the closed output. The options are copied into
 * the printer first, because opening the output and walking the players both read them there.
 */
#include "fullscreen/reports/report_printer.h"

#include <string>

#include "core/data/team_selection.h"

namespace bsk {

ReportPrinter::ReportPrinter(Screen& screen, const Clock& clock, const DataFile& dataFile)
    : ReportPages(ownedFile_), screen_(screen), clock_(clock), dataFile_(dataFile) {}

void ReportPrinter::STARTPRINT() {
    screen_.CLEARSCREEN();
    screen_.SHOWFIELD(12, 35, 10, 'R', kConstantKind, "Printing..");
    screen_.REFRESHSCREEN();
    // No key is awaited while printing, so without this the notice might not reach the terminal
    // during the run.
    screen_.present();
    const std::string headerDate = dateText(clock_.now());
    out().open(PrintDestination.view(), dataFile_);
    begin(headerDate);
}

void ReportPrinter::ENDPRINT() {
    // Cleared before finish, so the notice is gone even if finishing the output throws.
    screen_.CLEARSCREEN();
    finish();
}

void ReportPrinter::abandon() noexcept {
    out().discard();
}

bool ReportPrinter::selects(std::string_view team) const {
    return teamSelected(TeamSelection.view(), team);
}

void printOnScreen(ReportPrinter& printer, DataFile& file, const ReportOptionsCall& reportOptions,
                   ReportBody& body) {
    // Outside the try: a failure here has no output to abandon.
    const ReportOptions options = reportOptions();
    printer.TeamSelection = options.TeamSelection;
    printer.PrintDestination = options.PrintDestination;
    setHeaderLines(printer, body, printer.TeamSelection.view());
    try {
        printer.STARTPRINT();
        walkPlayers(file, printer.TeamSelection.view(), printer, body);
        printer.ENDPRINT();
    } catch (...) {
        printer.abandon();
        throw;
    }
}

}  // namespace bsk
