#pragma once
// The full-screen print run of the reports: the options chosen on the screen, the ReportFile
// and its pages, and the screen steps around a run.

#include <functional>
#include <string_view>

#include "base/clock.h"
#include "base/counted_string.h"
#include "core/data/data_file.h"
#include "core/reports/report_output.h"
#include "core/reports/report_walk.h"
#include "fullscreen/screen/screen.h"

namespace bsk {

// The choice of the Team Selection Screen.
struct ReportOptions {
    CountedString<20> TeamSelection{"ALL"};
    CountedString<20> PrintDestination{"PRN:"};
};

// Runs the Team Selection Screen (REPORTOPTIONS) and gives its choice. Tests pass a function
// that returns one directly.
using ReportOptionsCall = std::function<ReportOptions()>;

// The ReportFile that ReportPrinter owns, constructed before the pages that write to it.
struct OwnedReportFile {
    ReportFile ownedFile_;
};

// Module bsktreps's shared state on the full screen: the options of the run, its ReportFile
// and pages, and the print run's screen steps.
class ReportPrinter : private OwnedReportFile, public ReportPages {
  public:
    // The data file is only compared with destinations, never read here.
    ReportPrinter(Screen& screen, const Clock& clock, const DataFile& dataFile);

    // Set from the options screen's choice.
    CountedString<20> TeamSelection{"ALL"};
    CountedString<20> PrintDestination{"PRN:"};

    // "Printing.." on the screen, PrintDestination opened, page 1 dated by the clock.
    void STARTPRINT();
    // The screen cleared and the run finished.
    void ENDPRINT();
    // Leaves a run that failed on its output: closes what is open, without the final form feed.
    void abandon() noexcept;

    bool selects(std::string_view team) const;  // TeamSelection "ALL" or exactly team

  private:
    Screen& screen_;
    const Clock& clock_;
    const DataFile& dataFile_;
};

// One full-screen print run of body: the options screen, STARTPRINT, the walk, ENDPRINT. A run
// that fails is abandoned and the failure passed on (DataFileError, ReportOutputError).
void printOnScreen(ReportPrinter& printer, DataFile& file, const ReportOptionsCall& reportOptions,
                   ReportBody& body);

}  // namespace bsk
