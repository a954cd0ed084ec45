#include "reports/report_walk.h"

#include <string>

namespace bsk {

namespace {

// Reads the data file in large blocks while a report walks it, and turns that off again on
// every way out.
class SequentialReading {
  public:
    explicit SequentialReading(DataFile& file) : file_(file) { file_.setSequentialReading(true); }
    ~SequentialReading() { file_.setSequentialReading(false); }
    SequentialReading(const SequentialReading&) = delete;
    SequentialReading& operator=(const SequentialReading&) = delete;

  private:
    DataFile& file_;
};

}  // namespace

bool teamSelected(std::string_view teamSelection, std::string_view team) {
    return teamSelection == "ALL" || teamSelection == team;
}

void setHeaderLines(ReportPages& pages, const ReportBody& body, std::string_view teamSelection) {
    std::string title(body.titlePrefix());
    title += teamSelection;
    pages.TitleLine = title;
    pages.GapLine = " ";
    pages.ColumnLine = body.columnLine();
}

void walkPlayers(DataFile& file, std::string_view teamSelection, ReportPages& pages,
                 ReportBody& body) {
    const SequentialReading sequential(file);
    PlayerRecord player(file.buffer());
    for (std::int16_t RecordNumber = kFirstPlayerRecord;; ++RecordNumber) {
        const bool endOfFile = !file.readRecord(RecordNumber, body.stepName());
        if (!endOfFile && teamSelected(teamSelection, player.text(TextField::Team))) {
            pages.countLines(body.writePlayer(pages.out(), RecordNumber, player));
        }
        // RecordNumber is 16-bit: past record 32767 it would wrap to a negative number and
        // the walk would never end on a file that holds more records.
        if (endOfFile || RecordNumber == kLastPossibleRecord) break;
    }
    body.writeClosing(pages.out());
}

void printOnScreen(ReportPrinter& printer, DataFile& file, const ReportOptionsCall& reportOptions,
                   ReportBody& body) {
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
