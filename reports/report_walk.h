#pragma once
// The pass over the data file that all four reports share: options screen, header texts,
// print run, one record after another through the team filter, closing lines.

#include <cstdint>
#include <functional>
#include <string_view>

#include "common/bsktcomm.h"
#include "reports/report_output.h"

namespace bsk {

// Runs the Team Selection Screen (REPORTOPTIONS): sets TeamSelection and PrintDestination of
// the printer. Tests pass a function that sets them directly.
using ReportOptionsCall = std::function<void()>;

// What one report prints; the walk does the rest.
class ReportBody {
  public:
    virtual ~ReportBody() = default;
    // TitleLine is this text followed by TeamSelection.
    virtual std::string_view titlePrefix() const = 0;
    virtual std::string_view columnLine() const = 0;
    // Step name of the FILE ERROR screen when a read fails.
    virtual std::string_view stepName() const = 0;
    // Writes the lines of the selected player in the record buffer, adds it to the totals and
    // returns the number of lines written.
    virtual int writePlayer(ReportFile& out, std::int16_t recordNumber) = 0;
    // The lines after the last player (none for some reports).
    virtual void writeClosing(ReportFile& out) = 0;
};

// One print run of body. The walk reads records 2, 3, ... until a read finds the end of the
// file, and stops after record 32767 (the last record number there is) even when a file holds
// more. A failing read goes to SHOWFILEERROR with the body's step name.
void REPORTWALK(Bsktcomm& comm, ReportPrinter& printer, const ReportOptionsCall& reportOptions,
                ReportBody& body);

}  // namespace bsk
